#pragma once
// The objects that carry the services for the whole run, built once by the loading scene.
namespace pellux::scenes {
// The services object (bootstrap, ad mediator, the four adapters, community, social network) and
// the bridge. Each keeps itself across scene loads; a second copy destroys itself.
void BuildServicesObjects();
}  // namespace pellux::scenes

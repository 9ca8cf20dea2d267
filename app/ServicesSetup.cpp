/*
 * Turns the run's options into the services' source and the URL opener's mode; a given base wins
 * over headless, which still keeps pages from opening.
 */
#include "app/ServicesSetup.h"

#include "engine/os/UrlOpener.h"
#include "systems/services/ServicesSettings.h"

namespace pellux::app {

void ApplyServicesOptions(const Options& opts) {
    using Pellux::Services::ServicesSettings;
    if (!opts.servicesUrl.empty())
        ServicesSettings::UseBase(opts.servicesUrl);
    else if (opts.headless)
        ServicesSettings::UseNoNetwork();
    else
        ServicesSettings::ResetOverrides();
    engine::UrlOpener::SetRecordOnly(opts.headless);
}

}  // namespace pellux::app

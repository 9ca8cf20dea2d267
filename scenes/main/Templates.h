#pragma once
// The play scene's templates: blocks, slots, floating score texts, the merge effects and the coin.
#include "engine/core/Template.h"

namespace pellux::scenes {

extern const engine::Template kBlockTemplate;
extern const engine::Template kGoldTemplate;
extern const engine::Template kSlotTemplate;
extern const engine::Template kScoreTextTemplate;
extern const engine::Template kImpactTemplate;
extern const engine::Template kShardTemplate;
extern const engine::Template kCoinTemplate;  // the pooled jumping coin

}  // namespace pellux::scenes

// The play scene "main", part by part. Creation order is draw order (later parts draw on top) and
// the order the objects wake in; docs/where-things-go.md says where a new part goes.
#include "scenes/Scenes.h"
#include "scenes/main/MainSceneParts.h"

namespace pellux::scenes {

void BuildMainScene() {
    BuildWholeRunObjects();
    BuildPlayCamera();
    MainSceneParts scene = BuildPlayCanvas();
    BoardFrame frame = BuildCarriers(scene);
    BuildControllers(scene);
    BuildBoard(scene, frame);
    BuildTopBar(scene);
    BuildCoinCounter(scene);
    BuildBottomBar(scene);
    BuildBlockTemplates(scene);
    BuildMergeFeedback(scene);
    BuildDailyCalendar(scene);
    BuildStartOverlay(scene);
    BuildPromotion(scene);
    BuildEndPanel(scene);
    BuildNativeAdPanel(scene);
    BuildPromotionEnd(scene);
    BuildPausePanel(scene);
    BuildSettingsPanel(scene);
    BuildPromotionBanner(scene);
    BuildMilestonePanel(scene);
    BuildThemePanel(scene);
    BuildShopPanel(scene);
    BuildRatePanel(scene);
    BuildHelpPanel(scene);
    BuildDailyPanel(scene);
    BuildKeyboard(scene);
}

}  // namespace pellux::scenes

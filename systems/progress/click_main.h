#pragma once
// Handlers of the menu and panel buttons. Holds no state of its own.
#include "engine/core/Component.h"

class click_main : public engine::Component {
  public:
    static constexpr int kThemeCount = 3;

    // The click sound alone, for buttons whose panel switching is scene wiring.
    void soundclickCode();
    // The pause button and the pause panel's continue and close buttons: hold or release the board.
    void Pausegame();
    void Playgame();
    // 2: replay (a fresh game in a reloaded play scene); 0: logs "can xoa"; others do nothing.
    void click_settingMain(int a);
    // The theme list and the shop open over the board, which waits.
    void OpenThemes();
    void OpenShop();
    // a = 0: the shop's free coins for a rewarded video.
    void click_sHOP(int a);
    // The end panel: its gold doubled for a video, and its share; each pays once per game.
    void viewVideoEndgame();
    void ShareEndgame();
    // a = 0: the store page; the first rating pays its reward. Other values do nothing.
    void Clickrate(int a);
    // The help offer's video: the board pushed up.
    void controllHelp();
    // Hides a panel; the board goes on once no panel that holds it is open.
    void ClosePanel(engine::GameObject* panel);
    // Picks theme a: owned from now on, in use, applied at once (or once its sprites are in).
    void click_Theme(int a);
    // Flips the stored vibration switch and shows it on the vibration button.
    void clickVibratio();

    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "click_main"; }
};

#pragma once
// The play scene's side of the cross-promotion: shows the promoted app's icon and banner, plays
// the start video (once per run) and the end video, and opens the promoted app's store page.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector.h"
#include "engine/render/Image.h"
#include "engine/video/VideoPlayer.h"

class controll_QCCheo : public engine::Component, public engine::Singleton<controll_QCCheo> {
  public:
    // The store page of an app by package id; "{0}" takes the id.
    static constexpr const char* kStoreLink = "market://details?id={0}";

    // The start video has been started in this run.
    static inline bool clgtx = false;

    // 0: the icon on the menu, 1: the banner on the settings panel; the end-of-game panel's
    // own icon (2) and banner (3).
    std::array<engine::Image*, 4> showQuill{};
    engine::GameObject* showvideo = nullptr;
    engine::VideoPlayer* appvideo = nullptr;
    engine::GameObject* showvideoEnd = nullptr;
    engine::VideoPlayer* appvideoEnd = nullptr;

    engine::IEnumerator showQCHome(float seconds);
    // Shows the promotion a second later when it is switched on; bound in the scene.
    void showiconBanner();
    void dcmmvideo();
    void showlink();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "controll_QCCheo"; }

  private:
    uint64_t readyToken_ = 0;  // this scene's hold on CrossPromotionController::OnPromotionReady
    // Each surface's place as the scene laid it out, before a picture was first sized into it.
    std::array<engine::Vector2, 4> places_{};
    std::array<bool, 4> placeKnown_{};
};

// The promotion icon's tap.
class Click_MrQuill : public engine::Component {
  public:
    void buttonIcon();
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "Click_MrQuill"; }
};

#pragma once
// The native ad panel: asks the mediation for a native ad, lays its texts and images out in the
// panel's own UI, and shows or hides itself when game code asks through the bridge. Several panels
// may exist; each answers only to its own number `idNative`.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "systems/services/NativeAdsModel.h"

class UINativeAds : public engine::Component {
  public:
    // The persistent panel, set only by a panel with isDondestroy.
    static inline engine::Ref<UINativeAds> instance;

    bool isBannerShape = false;  // banner layout: no main image
    engine::GameObject* registerIconObject = nullptr;
    engine::GameObject* registerMainImgObject = nullptr;
    engine::GameObject* registerCallActionObject = nullptr;
    engine::GameObject* adsIcon = nullptr;
    engine::GameObject* adsChoice = nullptr;
    engine::Text* header = nullptr;
    engine::Text* body = nullptr;
    engine::Text* txtAction = nullptr;
    engine::RawImage* icon = nullptr;
    engine::RawImage* mainImg = nullptr;
    engine::RawImage* adChoiceRawImg = nullptr;  // optional
    engine::RawImage* actionImg = nullptr;
    engine::GameObject* objectShowWhenFail = nullptr;  // optional
    int idNative = 0;
    float maxWidth = 200;
    float maxHeght = 200;
    bool isDondestroy = false;

    void LoadNative(int id);
    void ShowNative();
    void Hide();
    void OnNativeDone(const Pellux::Services::NativeAdsModel& model);
    void OnNativeFail();

    bool success() const { return success_; }
    bool showing() const { return showing_; }
    // The fallback is up because the last load failed.
    bool fallback() const { return objectShowWhenFail && objectShowWhenFail->activeInHierarchy(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "UINativeAds"; }

  private:
    // The parent that survives scene loads with a persistent panel (its own object at the root).
    engine::GameObject* Holder() const;
    void SizeMainImage(const engine::SpriteRef& picture);

    bool success_ = false;
    bool showing_ = false;
    bool subscribed_ = false;
    uint64_t showToken_ = 0, hideToken_ = 0, loadToken_ = 0;
};

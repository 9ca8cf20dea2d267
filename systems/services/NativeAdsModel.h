#pragma once
// A native ad as the native ad panel shows it. Images are empty when the ad has none.
#include <string>

#include "engine/render/Sprite.h"

namespace Pellux::Services {

struct NativeAdsModel {
    std::string advertiserName;
    std::string body;
    std::string title;
    double star = 0;
    std::string price;
    std::string storeName;
    engine::SpriteRef callToActionButton;
    std::string callToActionText;
    engine::SpriteRef mainImg;
    engine::SpriteRef iconAds;
    engine::SpriteRef adChoice;
};

}  // namespace Pellux::Services

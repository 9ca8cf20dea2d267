#pragma once
// The one list of what a theme re-skins: each image or label the scene's builders registered, with
// the theme sprite it takes and the palette that colours it. UIGame walks it on every application.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Graphic;
}

// Which of the theme's palettes colours a registered graphic.
enum class ThemeColour {
    kNone,               // the colour set in the scene stays
    kLines,              // the board's lines (newcolorBlack)
    kTitle,              // the score labels and titles on a bar (newcolorTxt)
    kAccent,             // highlighted lines on a pop-up (newcolorTxtPuup)
    kShopFree,           // the shop's free-coins label (newcolorTxtShop1)
    kGreenButtonLabel,   // a label on a green or video button (newcolorTxtDaily)
    kYellowButtonLabel,  // a label on a yellow button (newcolorTxtDaily1)
    kPanelInk,           // text on a pop-up's paper (newcolorTxtPanel)
};

class ThemeRegistry {
  public:
    // `sprite` (empty: none) is the theme sprite's name without the folder; it applies to an image
    // only. A graphic registered again keeps every entry, and the later one is applied last.
    void Add(engine::Graphic* graphic, std::string sprite, ThemeColour colour = ThemeColour::kNone);

    // Every registered image takes load(its sprite's name); a missing sprite leaves it empty.
    void SkinImages(const std::function<engine::SpriteRef(const std::string&)>& load) const;
    // Every registered graphic takes its palette's colour; a text that does not parse changes
    // nothing. A label with an outline keeps it dark under a light colour and drops it under a dark one.
    void Paint(const std::function<const std::string&(ThemeColour)>& paletteText) const;

    struct Entry {
        engine::Ref<engine::Graphic> graphic;  // a panel gone from the scene is skipped
        std::string sprite;
        ThemeColour colour;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
};

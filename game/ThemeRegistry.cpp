/*
 * Keeps graphics in the order they were added and re-skins them in two independent passes, sprites
 * and colours. Each pass looks the theme up through the caller's function, so the list holds no
 * theme data.
 */
#include "game/ThemeRegistry.h"

#include <utility>

#include "engine/math/Color.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace {
// The outline every game label wears (scenes' Outlined).
constexpr engine::Color kLabelOutline = engine::Color::FromBytes(0x2b, 0x1a, 0x0e, 0xE0);
}  // namespace

void ThemeRegistry::Add(engine::Graphic* graphic, std::string sprite, ThemeColour colour) {
    if (graphic) entries_.push_back({graphic, std::move(sprite), colour});
}

void ThemeRegistry::SkinImages(const std::function<engine::SpriteRef(const std::string&)>& load) const {
    for (const Entry& e : entries_) {
        if (e.sprite.empty()) continue;
        // A cast from null gives null, so this skips a graphic that is gone as well as one that is
        // no image.
        if (auto* image = dynamic_cast<engine::Image*>(e.graphic.get())) image->sprite = load(e.sprite);
    }
}

void ThemeRegistry::Paint(const std::function<const std::string&(ThemeColour)>& paletteText) const {
    for (const Entry& e : entries_) {
        engine::Graphic* g = e.graphic.get();
        if (!g || e.colour == ThemeColour::kNone) continue;
        engine::Color c;
        if (!engine::ColorUtility::TryParseHtmlString(paletteText(e.colour), c)) continue;
        g->color = c;
        // Pure green weighs 0.7152 and counts as light, pure red 0.2126 and counts as dark.
        const bool light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f;
        // The width is kept, so a later light palette can bring the outline back.
        if (auto* t = dynamic_cast<engine::Text*>(g); t && t->outlineWidth > 0)
            t->outlineColor = light ? kLabelOutline : engine::Color::clear();
    }
}

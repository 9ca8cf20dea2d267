#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

// An orthographic camera: orthographicSize is half the visible height in world units.
class Camera : public Component {
  public:
    float orthographicSize = 9.6f;
    // Width over height of the narrowest view that still shows the whole scene (0: any). A
    // screen narrower than that (a tall phone) shows the view whole, centred between strips of
    // the background, instead of cutting its sides off.
    float narrowestAspect = 0;
    Color backgroundColor = Color::black();
    static Camera* main();  // the first active camera

    // Screen pixels have their origin at the top left of the output.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Output pixels per world unit: the output height spans 2 * orthographicSize.
    float pixelsPerUnit() const;

    // The screen of logic-only runs, which have no renderer: the app's reference resolution.
    static void SetReferenceResolution(int width, int height);
    // The renderer's output size, else the reference resolution (0 x 0 until the app sets one).
    static void ScreenSize(float& w, float& h);

    // Output pixels at the top of the screen kept for something that is not the game (a banner
    // strip): the view is laid out in the rest, scaled uniformly to its height and centred across.
    static void SetTopInset(float pixels);
    static float topInset();
    // The part of a w x h screen the view fills (the whole of it without an inset on a screen no
    // narrower than `narrowest`).
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;
    };
    static Area ViewArea(float w, float h, float narrowest = 0);
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine

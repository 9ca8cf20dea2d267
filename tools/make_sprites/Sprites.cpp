/*
 * Draws the images of one theme on the CPU and returns them as named canvases. Icon functions
 * build signed-distance shapes in a unit box, surface helpers paint bevels, textures and shadows
 * with colours from a Theme, and sprite functions combine the two; MakeTheme calls them in turn
 * and collects the results. Layers are painted back to front, so the order of fills within a
 * function decides what stays visible. The one piece of changing shared state is the bold font
 * path, which has to be set before text is drawn.
 */
#include "Sprites.h"

#include <cmath>
#include <string>

namespace make_sprites {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

// Written at the start of each MakeTheme call and read by Bold, so calls with different font
// directories must not overlap.
std::string gBold;  // bold font path

// ---------------------------------------------------------------------------------------------
// Icon geometry: icons are laid out in a unit box centred on (cx, cy) and `s` pixels wide.

struct Box {
    float cx, cy, s;
    // X and Y map a position, L scales a length without the offset. With cx = 80 and s = 104, u =
    // 0.25 lands at 80 + 26 = 106. v grows downwards, so negative values are above the centre.
    float X(float u) const { return cx + u * s; }
    float Y(float v) const { return cy + v * s; }
    float L(float l) const { return l * s; }
    // (u, v) is the top left corner of the rectangle, not its centre.
    Rect R(float u, float v, float w, float h) const { return {X(u), Y(v), L(w), L(h)}; }
};

// Inside where y is smaller than y0, since the distance is negative there: the counterpart of
// shape::HalfPlaneBelow.
Shape Above(float y0) {
    return [=](float, float y) { return y - y0; };
}

// Takes u and v in turn and maps them with X and Y by position in the list, so the list needs an
// even number of values.
Shape Poly(const Box& b, std::initializer_list<float> uv) {
    std::vector<float> xy;
    bool isX = true;
    for (float v : uv) {
        xy.push_back(isX ? b.X(v) : b.Y(v));
        isX = !isX;
    }
    return shape::Polygon(std::move(xy));
}

Shape Seg(const Box& b, float u0, float v0, float u1, float v1, float hw) {
    return shape::Segment(b.X(u0), b.Y(v0), b.X(u1), b.Y(v1), b.L(hw));
}

// Triangle at the end (ex, ey) of a stroke heading (dx, dy).
Shape ArrowHead(float ex, float ey, float dx, float dy, float length, float halfWidth) {
    // The direction is scaled to length 1 here, so it must not be (0, 0).
    float len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    float nx = -dy, ny = dx;
    // The base sits a quarter of the length behind the stroke's end, which hides the round cap
    // inside the head; the tip lies one full length beyond the end.
    float bx = ex - dx * length * 0.25f, by = ey - dy * length * 0.25f;
    return shape::Polygon({bx + nx * halfWidth, by + ny * halfWidth, ex + dx * length, ey + dy * length,
                           bx - nx * halfWidth, by - ny * halfWidth});
}

// The arc must run from a smaller to a larger angle, because the head follows the tangent (-sin
// a1, cos a1) of growing angles. At a1 = 0 that is (0, 1), straight down, which is clockwise on
// screen. Head size follows the stroke: 3.4 half widths long and 2.6 to each side.
Shape ArcArrow(const Box& b, float cu, float cv, float r, float a0, float a1, float hw) {
    Shape arc = shape::Arc(b.X(cu), b.Y(cv), b.L(r), a0, a1, b.L(hw));
    float ex = b.X(cu) + b.L(r) * std::cos(a1), ey = b.Y(cv) + b.L(r) * std::sin(a1);
    return shape::Union(arc, ArrowHead(ex, ey, -std::sin(a1), std::cos(a1), b.L(hw * 3.4f), b.L(hw * 2.6f)));
}

// Ten corners 36 degrees apart switch between the outer and inner radius. The first is at -90
// degrees, which points up because y grows downwards.
Shape Star(float cx, float cy, float outer, float inner) {
    std::vector<float> xy;
    for (int k = 0; k < 10; ++k) {
        float angle = -kPi / 2 + k * kPi / 5;
        float r = (k % 2 == 0) ? outer : inner;
        xy.push_back(cx + r * std::cos(angle));
        xy.push_back(cy + r * std::sin(angle));
    }
    return shape::Polygon(std::move(xy));
}

// A star reaches its full radius at the top but only about 0.81 of it at the bottom, so its centre
// is moved down by 0.03 to balance it. Grow then rounds the tips.
Shape IconStar(const Box& b) {
    return shape::Grow(Star(b.X(0), b.Y(0.03f), b.L(0.38f), b.L(0.16f)), b.L(0.035f));
}

Shape IconPause(const Box& b) {
    return shape::Union(shape::RoundRect(b.R(-0.27f, -0.3f, 0.19f, 0.6f), b.L(0.05f)),
                        shape::RoundRect(b.R(0.08f, -0.3f, 0.19f, 0.6f), b.L(0.05f)));
}

// The triangle spans -0.17 to 0.29 rather than equal distances, which puts its centre of area
// close to the middle of the box.
Shape IconPlay(const Box& b) {
    return shape::Grow(Poly(b, {-0.17f, -0.26f, 0.29f, 0.f, -0.17f, 0.26f}), b.L(0.05f));
}

Shape IconArrow(const Box& b, bool right) {
    // The coordinates describe an arrow pointing left, with its tip at -0.3; a factor of -1
    // mirrors it so the tip lands at 0.3.
    float k = right ? -1.f : 1.f;
    return shape::Union(Seg(b, -0.28f * k, 0, 0.29f * k, 0, 0.075f),
                        shape::Union(Seg(b, -0.3f * k, 0, -0.05f * k, -0.25f, 0.075f),
                                     Seg(b, -0.3f * k, 0, -0.05f * k, 0.25f, 0.075f)));
}

Shape IconCross(const Box& b) {
    return shape::Union(Seg(b, -0.24f, -0.24f, 0.24f, 0.24f, 0.085f),
                        Seg(b, -0.24f, 0.24f, 0.24f, -0.24f, 0.085f));
}

// The arc starts just right of the top and runs clockwise through about 288 degrees. The gap left
// at the top gives the arrow head room.
Shape IconReplay(const Box& b) {
    return ArcArrow(b, 0, 0.02f, 0.27f, -kPi / 2 + 0.5f, 3 * kPi / 2 - 0.75f, 0.07f);
}

// The second arc has the angles of the first less half a turn, so the two arrows chase each other
// clockwise, one over the top and one under the bottom.
Shape IconSwap(const Box& b) {
    return shape::Union(ArcArrow(b, 0, 0, 0.27f, kPi + 0.5f, 2 * kPi - 0.55f, 0.065f),
                        ArcArrow(b, 0, 0, 0.27f, 0.5f, kPi - 0.55f, 0.065f));
}

Shape IconPush(const Box& b) {
    Shape head = shape::Grow(Poly(b, {0.f, -0.36f, 0.27f, -0.08f, -0.27f, -0.08f}), b.L(0.03f));
    // The shaft overlaps the head, so they read as one arrow, and it ends at 0.14, short of the
    // base at 0.22, which leaves a visible gap.
    Shape shaft = shape::RoundRect(b.R(-0.1f, -0.12f, 0.2f, 0.26f), b.L(0.03f));
    Shape base = shape::RoundRect(b.R(-0.3f, 0.22f, 0.6f, 0.1f), b.L(0.05f));
    return shape::Union(shape::Union(head, shaft), base);
}

Shape IconSpeaker(const Box& b) {
    return shape::Grow(
        Poly(b, {-0.33f, -0.1f, -0.17f, -0.1f, 0.f, -0.27f, 0.f, 0.27f, -0.17f, 0.1f, -0.33f, 0.1f}),
        b.L(0.035f));
}

Shape IconSoundOn(const Box& b) {
    // Both waves share one centre and open 0.85 radians either side of angle 0, which points
    // right. The speaker is moved left by 0.04 to make room for them.
    Shape waves = shape::Union(shape::Arc(b.X(0.02f), b.Y(0), b.L(0.15f), -0.85f, 0.85f, b.L(0.045f)),
                               shape::Arc(b.X(0.02f), b.Y(0), b.L(0.29f), -0.85f, 0.85f, b.L(0.045f)));
    return shape::Union(shape::Move(IconSpeaker(b), -b.L(0.04f), 0), waves);
}

Shape IconSoundOff(const Box& b) {
    Shape cross = shape::Union(Seg(b, 0.12f, -0.12f, 0.34f, 0.12f, 0.055f),
                               Seg(b, 0.12f, 0.12f, 0.34f, -0.12f, 0.055f));
    return shape::Union(shape::Move(IconSpeaker(b), -b.L(0.04f), 0), cross);
}

Shape IconNote(const Box& b) {
    Shape heads = shape::Union(shape::Ellipse(b.X(-0.17f), b.Y(0.23f), b.L(0.12f), b.L(0.09f)),
                               shape::Ellipse(b.X(0.19f), b.Y(0.15f), b.L(0.12f), b.L(0.09f)));
    // Each stem stands 0.1 right of its head's centre, so the stroke stays within the 0.12 wide
    // head and meets its right edge. The slanted beam below covers both stem tops.
    Shape stems = shape::Union(Seg(b, -0.07f, 0.22f, -0.07f, -0.22f, 0.038f),
                               Seg(b, 0.29f, 0.14f, 0.29f, -0.32f, 0.038f));
    Shape beam = Poly(b, {-0.105f, -0.2f, -0.105f, -0.33f, 0.325f, -0.43f, 0.325f, -0.3f});
    return shape::Union(shape::Union(heads, stems), beam);
}

Shape Slashed(const Box& b, Shape icon) {
    // The icon is cut with a band of half width 0.12 before the slash of 0.05 is added, which
    // leaves 0.07 of clear space on either side of the line. Without the cut the slash would merge
    // with the icon.
    Shape gap = Seg(b, -0.33f, -0.33f, 0.33f, 0.33f, 0.12f);
    return shape::Union(shape::Subtract(icon, gap), Seg(b, -0.33f, -0.33f, 0.33f, 0.33f, 0.05f));
}

Shape IconPhone(const Box& b) {
    Shape body = shape::RoundRect(b.R(-0.15f, -0.3f, 0.3f, 0.6f), b.L(0.07f));
    Shape screen = shape::RoundRect(b.R(-0.1f, -0.22f, 0.2f, 0.38f), b.L(0.02f));
    return shape::Union(shape::Subtract(body, screen), shape::Circle(b.X(0), b.Y(0.225f), b.L(0.028f)));
}

// `side` is 1 for the right of the phone and -1 for its mirror image on the left. Neighbouring
// strokes share an end point, and their round caps close the corners.
Shape Zigzag(const Box& b, float side) {
    float xs[5] = {0.25f, 0.33f, 0.25f, 0.33f, 0.25f};
    float ys[5] = {-0.2f, -0.1f, 0.f, 0.1f, 0.2f};
    Shape out = Seg(b, xs[0] * side, ys[0], xs[1] * side, ys[1], 0.032f);
    for (int i = 1; i < 4; ++i)
        out = shape::Union(out, Seg(b, xs[i] * side, ys[i], xs[i + 1] * side, ys[i + 1], 0.032f));
    return out;
}

Shape IconVibration(const Box& b) {
    return shape::Union(IconPhone(b), shape::Union(Zigzag(b, 1), Zigzag(b, -1)));
}

Shape IconCamera(const Box& b) {
    Shape body = shape::RoundRect(b.R(-0.36f, -0.2f, 0.46f, 0.4f), b.L(0.08f));
    Shape lens = shape::Grow(Poly(b, {0.13f, -0.05f, 0.33f, -0.17f, 0.33f, 0.17f, 0.13f, 0.05f}), b.L(0.03f));
    return shape::Union(body, lens);
}

Shape IconShare(const Box& b) {
    Shape dots = shape::Union(shape::Circle(b.X(0.2f), b.Y(-0.22f), b.L(0.105f)),
                              shape::Union(shape::Circle(b.X(-0.21f), b.Y(0), b.L(0.105f)),
                                           shape::Circle(b.X(0.2f), b.Y(0.22f), b.L(0.105f))));
    Shape links =
        shape::Union(Seg(b, -0.21f, 0, 0.2f, -0.22f, 0.042f), Seg(b, -0.21f, 0, 0.2f, 0.22f, 0.042f));
    return shape::Union(dots, links);
}

Shape IconTrophy(const Box& b) {
    Shape rim = shape::RoundRect(b.R(-0.25f, -0.33f, 0.5f, 0.16f), b.L(0.02f));
    // Half a disc: the circle is cut along its own centre line at -0.2. The rim reaches down to
    // -0.17 and so covers the straight cut.
    Shape bowl =
        shape::Intersect(shape::Circle(b.X(0), b.Y(-0.2f), b.L(0.25f)), shape::HalfPlaneBelow(b.Y(-0.2f)));
    // Angles from 90 to 270 degrees trace the left half of a circle, -90 to 90 the right half, so
    // both handles bulge outwards.
    Shape handles =
        shape::Union(shape::Arc(b.X(-0.24f), b.Y(-0.15f), b.L(0.1f), kPi / 2, 3 * kPi / 2, b.L(0.04f)),
                     shape::Arc(b.X(0.24f), b.Y(-0.15f), b.L(0.1f), -kPi / 2, kPi / 2, b.L(0.04f)));
    Shape stem = Poly(b, {-0.05f, 0.02f, 0.05f, 0.02f, 0.08f, 0.2f, -0.08f, 0.2f});
    Shape base = shape::RoundRect(b.R(-0.2f, 0.19f, 0.4f, 0.12f), b.L(0.035f));
    Shape cup = shape::Union(shape::Union(rim, bowl), shape::Union(handles, shape::Union(stem, base)));
    // Subtracted after the parts are joined, so the star is a hole through the whole cup and shows
    // the surface beneath the icon.
    return shape::Subtract(cup, Star(b.X(0), b.Y(-0.15f), b.L(0.11f), b.L(0.048f)));
}

Shape IconBag(const Box& b) {
    Shape body = shape::Grow(Poly(b, {-0.27f, -0.1f, 0.27f, -0.1f, 0.31f, 0.31f, -0.31f, 0.31f}), b.L(0.04f));
    // Angles from pi to 2 pi are the upper half on screen. The arc's ends meet the bag's top edge
    // at -0.1.
    Shape handle = shape::Arc(b.X(0), b.Y(-0.1f), b.L(0.15f), kPi, 2 * kPi, b.L(0.045f));
    Shape holes = shape::Union(shape::Circle(b.X(-0.15f), b.Y(0.02f), b.L(0.035f)),
                               shape::Circle(b.X(0.15f), b.Y(0.02f), b.L(0.035f)));
    return shape::Subtract(shape::Union(body, handle), holes);
}

Shape IconPadlock(const Box& b) {
    // The arc's ends are carried straight down to 0, below the body's top at -0.04, so no gap
    // opens between shackle and body.
    Shape shackle = shape::Union(shape::Arc(b.X(0), b.Y(-0.1f), b.L(0.165f), kPi, 2 * kPi, b.L(0.058f)),
                                 shape::Union(Seg(b, -0.165f, -0.1f, -0.165f, 0.f, 0.058f),
                                              Seg(b, 0.165f, -0.1f, 0.165f, 0.f, 0.058f)));
    Shape body = shape::RoundRect(b.R(-0.28f, -0.04f, 0.56f, 0.4f), b.L(0.08f));
    Shape keyhole = shape::Union(shape::Circle(b.X(0), b.Y(0.12f), b.L(0.06f)),
                                 Poly(b, {-0.03f, 0.12f, 0.03f, 0.12f, 0.05f, 0.25f, -0.05f, 0.25f}));
    // The keyhole is taken from the body before the shackle joins it, so it cannot cut the
    // shackle.
    return shape::Union(shackle, shape::Subtract(body, keyhole));
}

Shape IconTick(const Box& b) {
    return shape::Union(Seg(b, -0.25f, 0.02f, -0.07f, 0.2f, 0.08f),
                        Seg(b, -0.07f, 0.2f, 0.27f, -0.18f, 0.08f));
}

// ---------------------------------------------------------------------------------------------
// Surfaces

Color Overlay(const Theme& t, float x, float y, bool vertical, unsigned seed) {
    // Returns a tint whose alpha carries the pattern. Along u the wood noise changes slowly and
    // along v quickly, which stretches it into grain; swapping the axes turns that grain upright.
    // The seed picks the pattern.
    float u = vertical ? y : x, v = vertical ? x : y;
    switch (t.texture) {
        case Texture::Wood: {
            float n = Fbm(u * 0.0035f, v * 0.022f, seed, 4);
            // Without noise the rings would repeat about every 126 pixels across the grain; the
            // noise term bends them. Cubing below keeps the dark lines narrow, and with noise in
            // 0..1 the alpha stays at or under 0.15.
            float rings = 0.5f + 0.5f * std::sin(v * 0.05f + n * 16.f);
            float a = 0.11f * rings * rings * rings + 0.04f * Fbm(u * 0.02f, v * 0.3f, seed + 7, 2);
            return {0.16f, 0.08f, 0.02f, a};
        }
        case Texture::Paper: {
            float n = Fbm(x * 0.012f, y * 0.012f, seed, 3);
            return {0.45f, 0.38f, 0.28f, 0.05f * n};
        }
        case Texture::Water: {
            float n = Fbm(x * 0.004f, y * 0.004f, seed, 3);
            // Depends on x + y, so the bands run diagonally; the noise makes them waver. The tint
            // is white at no more than 0.035 alpha.
            float w = 0.5f + 0.5f * std::sin((x + y) * 0.035f + n * 9.f);
            return {1, 1, 1, 0.035f * w * w};
        }
    }
    // A texture value without a case above gets a fully transparent tint, which leaves the surface
    // plain.
    return {0, 0, 0, 0};
}

void Textured(Canvas& c, const Shape& s, const Theme& t, bool vertical, unsigned seed, float strength = 1) {
    c.FillFunction(s, [&](int x, int y) {
        // The half pixel moves the sample to the pixel's centre. `strength` scales the alpha
        // alone, so the tint keeps its colour.
        Color o = Overlay(t, x + 0.5f, y + 0.5f, vertical, seed);
        o.a *= strength;
        return o;
    });
}

// Darkens the rim of a shape's inside.
void InnerShadow(Canvas& c, const Shape& s, Color color, float width, float dy = 0) {
    c.Fill(s, [=](float x, float y) {
        // Distances are negative inside, so d is the depth below the edge. With width 18, a point
        // 9 pixels deep gets a quarter of the alpha. A negative dy samples higher up, which makes
        // the shadow thicker along the top; such samples may fall outside the shape, hence the
        // clamp.
        float d = -s(x, y + dy);
        float k = 1 - std::clamp(d / width, 0.f, 1.f);
        return WithAlpha(color, color.a * k * k);
    });
}

// A raised, rounded tile or button: darker lip below, lit face, soft gloss on top.
void Bevel(Canvas& c, Rect r, float radius, float lip, Color base, float gloss = 0.22f) {
    Shape outer = shape::RoundRect(r, radius);
    // The face is shorter than the tile by `lip`, so a strip of the darker outer shape stays
    // visible below it. That is what makes the tile look raised.
    Rect fr{r.x, r.y, r.w, r.h - lip};
    Shape face = shape::RoundRect(fr, radius);
    c.Fill(outer, paint::Vertical(r.y, Darken(base, 0.28f), r.y + r.h, Darken(base, 0.45f)));
    c.Fill(face, paint::Vertical(fr.y, Lighten(base, 0.14f), fr.y + fr.h, Darken(base, 0.04f)));
    // The gloss is inset by 6% of the face's shorter side and covers a little less than its upper
    // half. Its radius shrinks by the same inset, but not below 2.
    float m = std::min(fr.w, fr.h) * 0.06f;
    Rect gr{fr.x + m, fr.y + m * 0.7f, fr.w - 2 * m, fr.h * 0.46f};
    c.Fill(shape::RoundRect(gr, std::max(2.f, radius - m)),
           paint::Vertical(gr.y, WithAlpha(kWhite, gloss), gr.y + gr.h, WithAlpha(kWhite, 0.02f)));
    c.Fill(shape::Outline(outer, 0.9f), Darken(base, 0.6f), 0.45f);
}

// Icon with a drop shadow in a darker tone of the surface under it.
void DrawIcon(Canvas& c, const Shape& icon, Color ink, Color shadow, float offset) {
    // The soft copy goes down first and the sharp icon covers it, so the shadow shows just along
    // the lower edge.
    c.FillSoft(shape::Move(icon, 0, offset), shadow, 1.5f);
    c.Fill(icon, ink);
}

void DrawText(Canvas& c, const std::string& text, const TextStyle& style, float cx, float cy, Color ink,
              Color shadow, int shadowOffset) {
    // One mask serves both passes, so shadow and letters line up exactly. A transparent shadow
    // colour skips the blur altogether.
    Mask m = TextMask(text, style, cx, cy);
    if (shadow.a > 0) c.FillMask(m.Blurred(1), paint::Solid(shadow), 1, 0, shadowOffset);
    c.FillMask(m, paint::Solid(ink));
}

TextStyle Bold(float maxWidth, float maxHeight) {
    return {gBold, maxWidth, maxHeight, 0.8f};
}

void DrawCoin(Canvas& c, float cx, float cy, float r) {
    Color rim = Hex("#B9790A"), face = Hex("#FFD23F");
    // A darker disc set 6% of the radius lower peeks out at the bottom as the coin's thickness. A
    // coin thus needs room for 1.06 r below its centre.
    c.Fill(shape::Circle(cx, cy + r * 0.06f, r), Hex("#8F5A06"));
    c.Fill(shape::Circle(cx, cy, r), paint::Vertical(cy - r, Hex("#FFE680"), cy + r, rim));
    c.Fill(shape::Circle(cx, cy, r * 0.8f), paint::Vertical(cy - r, face, cy + r, Hex("#F2A81C")));
    c.Fill(shape::Outline(shape::Circle(cx, cy, r * 0.8f), r * 0.035f), Hex("#C98A0B"), 0.8f);
    Shape star = shape::Grow(Star(cx, cy + r * 0.03f, r * 0.44f, r * 0.2f), r * 0.02f);
    c.FillSoft(shape::Move(star, 0, r * 0.06f), Hex("#B9790A"), 1.2f, 0.9f);
    c.Fill(star, paint::Vertical(cy - r * 0.45f, Hex("#FFF7C2"), cy + r * 0.45f, Hex("#FFE27A")));
    // One circle moved up and left, less another moved down and right, leaves a crescent along the
    // upper left. The outer circle of 0.92 r keeps it off the coin's rim.
    Shape shine = shape::Intersect(shape::Circle(cx, cy, r * 0.92f),
                                   shape::Subtract(shape::Circle(cx - r * 0.05f, cy - r * 0.05f, r * 0.86f),
                                                   shape::Circle(cx + r * 0.08f, cy + r * 0.1f, r * 0.86f)));
    c.Fill(shine, WithAlpha(kWhite, 0.55f));
}

// ---------------------------------------------------------------------------------------------
// Sprites

Canvas BlockFace(const Theme& t, int index) {
    constexpr int kSize = 160;
    Canvas c(kSize, kSize);
    Color base = t.faces[index];
    Bevel(c, {0, 0, kSize, kSize}, t.tileRadius, t.tileLip, base, t.gloss);
    // One brightness test settles three choices: a bright face gets dark ink, a light shadow and a
    // dark ring, a dark face the opposite. This keeps the number readable on any base colour.
    bool light = Luminance(base) > 0.36f;
    Rect face{0, 0, kSize, kSize - t.tileLip};
    if (index >= kFaceCount - 2) {
        // The last values get a pearly sheen across their faces.
        c.FillClipped(shape::RoundRect({0, 0, 200, 200}, 0), shape::RoundRect(face, t.tileRadius),
                      [](float x, float y) {
                          // k grows along the diagonal, from 0 at the top left to 0.5 at (75, 75).
                          // The first half blends a into b, the second b into d.
                          float k = (x + y) / 300.f;
                          Color a = Hex("#FFC6E5"), b = Hex("#C6F0FF"), d = Hex("#FFF2B8");
                          Color m = k < 0.5f ? Mix(a, b, k * 2) : Mix(b, d, k * 2 - 1);
                          return WithAlpha(m, 0.55f);
                      });
    }
    // From 2048 up the faces earn a fine inner ring, the last few a sparkle: bigger numbers feel rarer.
    if (index >= 10) {
        Shape ring = shape::Outline(
            shape::RoundRect({7, 7, face.w - 14, face.h - 14}, std::max(6.f, t.tileRadius - 6)), 1.6f);
        c.Fill(ring, light ? Darken(base, 0.35f) : Lighten(base, 0.45f), 0.55f);
    }
    if (index >= 15) {
        c.Fill(shape::Grow(Star(130, 24, 11, 4), 0.6f), WithAlpha(kWhite, 0.85f));
        c.Fill(shape::Grow(Star(143, 40, 5.5f, 2), 0.4f), WithAlpha(kWhite, 0.7f));
    }
    // index 0 is the tile 2, index 10 is 2048 and index 15 is 65536.
    long value = 1L << (index + 1);
    std::string text = std::to_string(value);
    // Shorter numbers may stand taller: 70 pixels for one digit, 64 for two and 56 beyond. For
    // long numbers the width limit of 130 takes over and TextMask narrows or shrinks them.
    float maxH = text.size() <= 1 ? 70.f : (text.size() == 2 ? 64.f : 56.f);
    Color ink = light ? Mix(Darken(base, 0.74f), Hex("#2A1E14"), 0.35f) : kWhite;
    Color shadow = light ? WithAlpha(kWhite, 0.45f) : WithAlpha(Darken(base, 0.55f), 0.75f);
    // Centred on the face rather than the whole tile, so the lip at the bottom does not make the
    // number look low.
    DrawText(c, text, Bold(130, maxH), kSize / 2.f, face.h / 2.f + 1, ink, shadow, light ? 2 : 3);
    return c;
}

// The locked tile's plain body: bevel and a fine inset line, no mark yet.
Canvas LockTile(const Theme& t) {
    Canvas c(160, 160);
    Bevel(c, {0, 0, 160, 160}, t.tileRadius, t.tileLip, t.lock, t.gloss * 0.7f);
    // Keeps 14 pixels from each side of the face; the height leaves out the lip as well, so the
    // line does not run onto it.
    Shape inset = shape::RoundRect({14, 14, 132, 160 - t.tileLip - 28}, std::max(6.f, t.tileRadius - 8));
    c.Fill(shape::Outline(inset, 1.2f), Darken(t.lock, 0.25f), 0.5f);
    return c;
}

Canvas LockBlock(const Theme& t) {
    Canvas c = LockTile(t);
    // The icon's centre is at 76 instead of 80 because the lip takes up the bottom of the tile.
    Box b{80, 76, 92};
    DrawIcon(c, IconPadlock(b), t.lockMark, WithAlpha(Darken(t.lock, 0.45f), 0.8f), 3);
    return c;
}

// A launcher waiting for its shot: the locked tile's look without the padlock (it is not
// locked), a double chevron pointing where the block will fly.
Canvas LauncherBlock(const Theme& t) {
    Canvas c = LockTile(t);
    Box b{80, 76, 92};
    // Two upward chevrons, the second being the first moved down by 0.28. Both are joined into one
    // shape, so the translucent ink covers them evenly.
    Shape chevrons = shape::Union(
        shape::Union(Seg(b, -0.26f, -0.02f, 0, -0.28f, 0.07f), Seg(b, 0, -0.28f, 0.26f, -0.02f, 0.07f)),
        shape::Union(Seg(b, -0.26f, 0.26f, 0, 0.0f, 0.07f), Seg(b, 0, 0.0f, 0.26f, 0.26f, 0.07f)));
    DrawIcon(c, chevrons, WithAlpha(t.lockMark, 0.8f), WithAlpha(Darken(t.lock, 0.45f), 0.6f), 3);
    return c;
}

Canvas GoldBlock(const Theme& t) {
    Canvas c(160, 160);
    Color gold = Hex("#F6BE2C");
    // A theme may make gold glossier than 0.22 but not duller.
    Bevel(c, {0, 0, 160, 160}, t.tileRadius, t.tileLip, gold, std::max(0.22f, t.gloss));
    Shape face = shape::RoundRect({0, 0, 160, 160 - t.tileLip}, t.tileRadius);
    // Two parallel streaks of light, each drifting 80 pixels left on the way down. Their corners
    // lie beyond the tile, and clipping to the face trims them to its rounded outline and keeps
    // them off the lip.
    c.FillClipped(shape::Polygon({30, -10, 70, -10, -10, 170, -50, 170}), face,
                  paint::Solid(WithAlpha(kWhite, 0.28f)));
    c.FillClipped(shape::Polygon({84, -10, 98, -10, 18, 170, 4, 170}), face,
                  paint::Solid(WithAlpha(kWhite, 0.2f)));
    c.Fill(
        shape::Outline(shape::RoundRect({7, 7, 146, 146 - t.tileLip}, std::max(6.f, t.tileRadius - 6)), 1.6f),
        Hex("#FFF3B0"), 0.7f);
    DrawCoin(c, 80, 73, 44);
    c.Fill(shape::Grow(Star(132, 26, 12, 4), 0.6f), WithAlpha(kWhite, 0.95f));
    c.Fill(shape::Grow(Star(28, 124, 7, 2.5f), 0.5f), WithAlpha(kWhite, 0.8f));
    return c;
}

Canvas Coin() {
    Canvas c(100, 100);
    DrawCoin(c, 50, 48, 45);
    return c;
}

using IconFn = Shape (*)(const Box&);

float ButtonRadius(const Theme& t, float size) {
    // Tile radii are given for a 160 pixel tile, so they are scaled to the button, and 0.14 is
    // added to make buttons rounder than tiles. A tile radius of 24 gives a 152 pixel button about
    // 44.
    return size * (0.14f + t.tileRadius / 160.f);
}

Canvas IconButton(const Theme& t, Color face, Color ink, IconFn icon, bool dim = false,
                  bool slashed = false) {
    Canvas c(160, 160);
    // A dimmed button is pulled 70% towards grey and its ink half way, so a trace of the theme's
    // colour survives.
    Color base = dim ? Mix(face, Greyscale(face), 0.7f) : face;
    Bevel(c, {4, 4, 152, 152}, ButtonRadius(t, 152), 12, base, t.gloss);
    // The face runs from y = 4 to 4 + 152 - 12 = 144, so its middle is at 74.
    Box b{80, 74, 104};
    Shape s = slashed ? Slashed(b, icon(b)) : icon(b);
    Color shade = WithAlpha(Darken(base, 0.5f), 0.7f);
    // On a very bright face a half-dark shadow would look harsh, so a lighter tone is used at a
    // slightly higher alpha.
    if (Luminance(base) > 0.6f) shade = WithAlpha(Darken(base, 0.25f), 0.8f);
    DrawIcon(c, s, dim ? Mix(ink, Greyscale(ink), 0.5f) : ink, shade, 4);
    return c;
}

Canvas PaletteButton(const Theme& t) {
    Canvas c(160, 160);
    Bevel(c, {4, 4, 152, 152}, ButtonRadius(t, 152), 12, t.iconFace, t.gloss);
    Box b{80, 74, 104};
    // Two circles are cut from the ellipse: one is a hole within it, the other is centred outside
    // the ellipse and bites into its lower right edge.
    Shape pal = shape::Subtract(shape::Ellipse(b.X(0), b.Y(0), b.L(0.4f), b.L(0.33f)),
                                shape::Union(shape::Circle(b.X(0.17f), b.Y(0.13f), b.L(0.075f)),
                                             shape::Circle(b.X(0.36f), b.Y(0.26f), b.L(0.13f))));
    Color shade = WithAlpha(Darken(t.iconFace, Luminance(t.iconFace) > 0.6f ? 0.25f : 0.5f), 0.75f);
    DrawIcon(c, pal, t.iconColor, shade, 4);
    const char* dots[4] = {"#E8483B", "#3B8FE8", "#46B649", "#8E4FD6"};
    // Positions in box units, paired by index with the colours above. A small highlight is placed
    // up and left of each dot's centre.
    float pos[4][2] = {{-0.22f, 0.04f}, {-0.13f, -0.17f}, {0.08f, -0.2f}, {0.24f, -0.07f}};
    for (int i = 0; i < 4; ++i) {
        Shape dot = shape::Circle(b.X(pos[i][0]), b.Y(pos[i][1]), b.L(0.072f));
        c.Fill(dot, Hex(dots[i]));
        c.Fill(shape::Circle(b.X(pos[i][0] - 0.02f), b.Y(pos[i][1] - 0.025f), b.L(0.025f)),
               WithAlpha(kWhite, 0.6f));
    }
    return c;
}

Canvas CoinShopButton(const Theme& t) {
    Canvas c(160, 160);
    Bevel(c, {4, 4, 152, 152}, ButtonRadius(t, 152), 12, t.iconFace, t.gloss);
    DrawCoin(c, 64, 90, 26);
    DrawCoin(c, 96, 88, 26);
    // Drawn last and slightly larger, so this coin overlaps the two behind it.
    DrawCoin(c, 78, 62, 30);
    Shape plus = shape::Union(shape::Segment(118, 40, 138, 40, 5), shape::Segment(128, 30, 128, 50, 5));
    c.Fill(shape::Circle(128, 40, 17), Hex("#3FA34D"));
    c.Fill(shape::Outline(shape::Circle(128, 40, 17), 1.5f), kWhite, 0.9f);
    c.Fill(plus, kWhite);
    return c;
}

// Wide pill buttons; an optional icon sits in a round well on the left.
Canvas PillButton(const Theme& t, int w, int h, Color base, IconFn icon = nullptr,
                  const char* label = nullptr) {
    Canvas c(w, h);
    float lip = h * 0.085f;
    float radius = (h - 4) * (t.texture == Texture::Paper ? 0.3f : 0.46f);
    Bevel(c, {2, 2, w - 4.f, h - 4.f}, radius, lip, base, t.gloss + 0.04f);
    // Height of the lit face without margins and lip; icon and label are sized from it. A pill 170
    // high has a lip of 14.45, a face of 151.55 and so an icon well of radius about 55.
    float faceH = h - 4 - lip;
    Color shade = WithAlpha(Darken(base, 0.5f), 0.6f);
    if (icon != nullptr) {
        float r = faceH * 0.36f;
        float cx = 2 + faceH * 0.52f, cy = 2 + faceH / 2;
        c.Fill(shape::Circle(cx, cy, r), Darken(base, 0.16f));
        InnerShadow(c, shape::Circle(cx, cy, r), WithAlpha(Darken(base, 0.5f), 0.5f), r * 0.25f, -2);
        Box b{cx, cy, r * 1.55f};
        DrawIcon(c, icon(b), kWhite, shade, 2);
    }
    if (label != nullptr) {
        // With an icon, the text area starts just past the well, whose right edge is at 2 + 0.88
        // faceH. Without one, both sides keep the same margin of 0.3 h and the label is centred.
        float left = icon != nullptr ? faceH * 0.95f : h * 0.3f;
        float right = w - h * 0.3f;
        DrawText(c, label, Bold(right - left, faceH * 0.38f), (left + right) / 2, 2 + faceH / 2, kWhite,
                 WithAlpha(Darken(base, 0.5f), 0.7f), 3);
    }
    return c;
}

Canvas Booster(Color base, IconFn icon, bool locked) {
    Canvas c(200, 200);
    // A locked booster loses its own hue and leans towards a warm grey, yet keeps its brightness
    // relation to the unlocked one.
    Color face = locked ? Mix(Greyscale(base), Hex("#8C857C"), 0.4f) : base;
    Bevel(c, {6, 6, 188, 188}, 52, 15, face, 0.26f);
    Shape well = shape::Circle(100, 92, 66);
    c.Fill(well, Darken(face, 0.14f));
    InnerShadow(c, well, WithAlpha(Darken(face, 0.55f), 0.55f), 14, -3);
    Box b{100, 92, 112};
    DrawIcon(c, icon(b), locked ? Hex("#E4E0DA") : kWhite, WithAlpha(Darken(face, 0.55f), 0.75f), 4);
    if (locked) {
        // The padlock badge has a dark disc, slightly larger and 2 pixels lower, beneath a lighter
        // one, which repeats the raised look of the button in small.
        c.Fill(shape::Circle(156, 152, 33), Hex("#4B4741"));
        c.Fill(shape::Circle(156, 150, 31), paint::Vertical(120, Hex("#7A746C"), 180, Hex("#5B5650")));
        DrawIcon(c, IconPadlock({156, 151, 44}), Hex("#F3EFE8"), WithAlpha(kBlack, 0.45f), 2);
    }
    return c;
}

// A framed panel: a textured frame with a lip, an inset inner area and a fine trim line.
void Panel(Canvas& c, const Theme& t, Rect r, float radius, float border, bool header = false) {
    Shape outer = shape::RoundRect(r, radius);
    // The lip grows with the border but never falls below 8: a border of 30 gives 13.5, one of 12
    // gives 8.
    float lip = std::max(8.f, border * 0.45f);
    Shape top = shape::RoundRect({r.x, r.y, r.w, r.h - lip}, radius);
    c.Fill(outer, t.frameDark);
    c.Fill(top, paint::Vertical(r.y, Lighten(t.frame, 0.12f), r.y + r.h, Darken(t.frame, 0.08f)));
    Textured(c, top, t, false, 11);
    c.Fill(shape::Outline(outer, 1), Darken(t.frameDark, 0.4f), 0.6f);
    // Inset by the border on each side, and by half a lip more at the bottom, so the frame's
    // visible lower edge stays balanced. `border` must leave a positive width and height.
    Rect in{r.x + border, r.y + border, r.w - 2 * border, r.h - 2 * border - lip * 0.5f};
    Shape inner = shape::RoundRect(in, std::max(8.f, radius - border * 0.7f));
    c.Fill(shape::Grow(inner, 3), Lighten(t.frame, 0.3f), 0.6f);
    c.Fill(inner, paint::Vertical(in.y, t.inner, in.y + in.h, t.innerDark));
    if (t.texture != Texture::Water)
        Textured(c, inner, t, false, 23, t.texture == Texture::Wood ? 0.6f : 1.f);
    if (header) {
        // The header takes 14% of the inner height, up to 170. A slot 280 high with a border of 12
        // has an inner height of 252 and so a header of about 35.
        float hh = std::min(170.f, in.h * 0.14f);
        // Cutting the band out of the inner shape makes its upper corners follow the panel's
        // rounding.
        Shape band = shape::Intersect(inner, Above(in.y + hh));
        c.Fill(band, paint::Vertical(in.y, Darken(t.frame, 0.05f), in.y + hh, Darken(t.frame, 0.2f)));
        Textured(c, band, t, false, 31);
        c.Fill(shape::Segment(in.x + 10, in.y + hh, in.x + in.w - 10, in.y + hh, 1.5f), t.trim, 0.8f);
    }
    // Comes after the header, so the frame appears to cast its shadow over the band and the area
    // below alike.
    InnerShadow(c, inner, WithAlpha(kBlack, t.texture == Texture::Paper ? 0.12f : 0.3f), 18, -4);
    c.Fill(shape::Outline(shape::Grow(inner, -8), 1.3f), t.trim, t.texture == Texture::Paper ? 0.5f : 0.55f);
}

Canvas PopUp(const Theme& t, int w, int h, bool header) {
    Canvas c(w, h);
    Panel(c, t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 56, 30, header);
    return c;
}

Canvas PauseBase(const Theme& t) {
    Canvas c(820, 560);
    Shape plate = shape::RoundRect({0, 0, 820, 560}, 48);
    // Paper and water use fixed tints; otherwise the plate is a darker version of the theme's
    // inner colour.
    Color base = t.texture == Texture::Paper ? Hex("#F2EDE4") : Darken(t.inner, 0.12f);
    if (t.texture == Texture::Water) base = Hex("#D5EEE7");
    c.Fill(plate, paint::Vertical(0, base, 560, Darken(base, 0.06f)));
    InnerShadow(c, plate, WithAlpha(kBlack, 0.35f), 26, -6);
    c.Fill(shape::Outline(plate, 1.2f), Lighten(t.frame, 0.25f), 0.8f);
    c.Fill(shape::Outline(shape::RoundRect({14, 14, 792, 532}, 36), 1.2f), t.trim, 0.35f);
    return c;
}

Canvas Ribbon(const Theme& t) {
    Canvas c(860, 210);
    Color base = t.ribbon, dark = Darken(t.ribbon, 0.35f);
    // The band's upper edge is a parabola: 8 at the middle, x = 430, and 30 at both ends, x = 120
    // and x = 740. Band, gloss, folds and trim all use it, so they stay parallel when it changes.
    auto topY = [](float x) {
        float u = (x - 430) / 310;
        return 8 + 22 * u * u;
    };
    const float bandH = 150;
    // Tails behind the band, each with a V notch, and the folds that join them to it.
    Shape leftTail = shape::Polygon({8, 62, 172, 62, 172, 205, 8, 205, 62, 133});
    Shape rightTail = shape::Polygon({852, 62, 688, 62, 688, 205, 852, 205, 798, 133});
    c.Fill(leftTail, paint::Vertical(62, Darken(base, 0.12f), 205, Darken(base, 0.3f)));
    c.Fill(rightTail, paint::Vertical(62, Darken(base, 0.12f), 205, Darken(base, 0.3f)));
    c.Fill(shape::Outline(leftTail, 0.8f), dark, 0.6f);
    c.Fill(shape::Outline(rightTail, 0.8f), dark, 0.6f);
    // Each fold is a dark triangle between the band's lower edge and its tail. Its top edge starts
    // up to 2 pixels higher, so the band, painted afterwards, covers the seam.
    c.Fill(shape::Polygon({120, topY(120) + bandH, 172, 205, 172, topY(172) + bandH - 2}),
           Darken(base, 0.55f));
    c.Fill(shape::Polygon({740, topY(740) + bandH, 688, 205, 688, topY(688) + bandH - 2}),
           Darken(base, 0.55f));
    // The arched band itself.
    std::vector<float> band, gloss;
    constexpr int kSteps = 40;
    // The outline goes left to right along the top and back along the bottom, so the polygon does
    // not cross itself. The gloss shares the top edge but returns just 46 pixels below it.
    for (int i = 0; i <= kSteps; ++i) {
        float x = 120 + 620.f * i / kSteps;
        band.insert(band.end(), {x, topY(x)});
        gloss.insert(gloss.end(), {x, topY(x)});
    }
    for (int i = kSteps; i >= 0; --i) {
        float x = 120 + 620.f * i / kSteps;
        band.insert(band.end(), {x, topY(x) + bandH});
        gloss.insert(gloss.end(), {x, topY(x) + 46});
    }
    Shape bandShape = shape::Polygon(band);
    c.Fill(bandShape, paint::Vertical(8, Lighten(base, 0.12f), 30 + bandH, Darken(base, 0.1f)));
    c.FillClipped(shape::Polygon(gloss), bandShape, paint::Solid(WithAlpha(kWhite, 0.15f)));
    // Starts as an empty std::function; the test inside the loop uses that to take the first piece
    // as it is, since an empty shape cannot be called.
    Shape trim;
    for (int i = 0; i < kSteps; ++i) {
        // The trim runs from 136 to 724, which keeps it 16 pixels inside the band's ends, the same
        // distance as from its edges.
        float x0 = 136 + 588.f * i / kSteps, x1 = 136 + 588.f * (i + 1) / kSteps;
        Shape top = shape::Segment(x0, topY(x0) + 16, x1, topY(x1) + 16, 1.8f);
        Shape bottom = shape::Segment(x0, topY(x0) + bandH - 16, x1, topY(x1) + bandH - 16, 1.8f);
        Shape both = shape::Union(top, bottom);
        trim = trim ? shape::Union(trim, both) : both;
    }
    // Filled as one shape: separate fills at 0.85 opacity would show darker spots where the round
    // caps of neighbouring segments overlap.
    c.Fill(trim, t.trim, 0.85f);
    c.Fill(shape::Outline(bandShape, 1), dark, 0.7f);
    return c;
}

void Bar(Canvas& c, const Theme& t, bool atTop) {
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    float shadowH = 22, lip = 10;
    // 22 pixels of the canvas height are kept free for the shadow, below a top bar and above a
    // bottom one.
    Rect body = atTop ? Rect{0, 0, w, h - shadowH} : Rect{0, shadowH, w, h - shadowH};
    // Soft shadow cast on the board side.
    float edge = atTop ? body.y + body.h : body.y;
    c.Fill(shape::RoundRect({0, 0, w, h}, 0), [=](float, float y) {
        // d is the distance from the bar's edge out towards the board. The alpha starts at 0.32
        // and falls to a quarter of that half way, 11 pixels out. Behind the bar k is 0.
        float d = atTop ? (y - edge) : (edge - y);
        float k = d < 0 ? 0 : std::max(0.f, 1 - d / shadowH);
        return WithAlpha(kBlack, 0.32f * k * k);
    });
    Shape bodyShape = shape::RoundRect(body, 0);
    // The two colours swap places with the side, so the darker one borders the board in both bars.
    c.Fill(bodyShape,
           paint::Vertical(body.y, atTop ? t.bar : t.barDark, body.y + body.h, atTop ? t.barDark : t.bar));
    Textured(c, bodyShape, t, false, atTop ? 41u : 43u);
    Rect lipR = atTop ? Rect{0, body.y + body.h - lip, w, lip} : Rect{0, body.y, w, lip};
    c.Fill(shape::RoundRect(lipR, 0), Darken(t.barDark, 0.3f));
    float trimY = atTop ? lipR.y - 5 : lipR.y + lip + 5;
    // The line runs 10 pixels past both ends, which puts its round caps outside the canvas.
    c.Fill(shape::Segment(-10, trimY, w + 10, trimY, 1.6f), t.barTrim, 0.85f);
    Rect shine = atTop ? Rect{0, 0, w, 3} : Rect{0, body.y + lip + 12, w, 2};
    c.Fill(shape::RoundRect(shine, 0), WithAlpha(kWhite, 0.12f));
}

Canvas TopBar(const Theme& t, int h) {
    Canvas c(1080, h);
    Bar(c, t, true);
    return c;
}

Canvas BottomBar(const Theme& t) {
    Canvas c(1080, 300);
    Bar(c, t, false);
    return c;
}

Canvas BestBar(const Theme& t) {
    Canvas c = TopBar(t, 219);
    // The well spans y = 40 to 152, so its middle is 96, the height at which the trophy is
    // centred. The trophy sits in the rounded left end and leaves the rest of the well empty.
    Shape well = shape::RoundRect({250, 40, 580, 112}, 56);
    Color base = Darken(t.barDark, 0.25f);
    c.Fill(well, WithAlpha(base, 0.85f));
    InnerShadow(c, well, WithAlpha(kBlack, 0.45f), 14, -3);
    c.Fill(shape::Outline(well, 1.2f), Lighten(t.bar, 0.35f), 0.6f);
    Box b{308, 96, 74};
    DrawIcon(c, IconTrophy(b), t.scoreText, WithAlpha(kBlack, 0.4f), 3);
    return c;
}

void ScreenBackground(Canvas& c, const Theme& t, Color top, Color bottom, unsigned seed, bool planks) {
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    Shape all = shape::RoundRect({0, 0, w, h}, 0);
    c.Fill(all, paint::Vertical(0, top, h, bottom));
    if (t.texture == Texture::Wood && planks) {
        // Six boards, 180 pixels each on a 1080 wide screen. They are lightened and darkened in
        // turn, and each has its own seed, so the grain breaks at the joints.
        float plank = w / 6;
        for (int i = 0; i < 6; ++i) {
            Shape p = shape::RoundRect({i * plank, 0, plank, h}, 0);
            c.Fill(p, WithAlpha(i % 2 ? kBlack : kWhite, 0.03f));
            Textured(c, p, t, true, seed + i * 17u);
            // The joint lies on this board's left edge and is drawn after the boards on both sides
            // of it, so neither covers it. A faint light line to its right gives the gap depth.
            c.Fill(shape::RoundRect({i * plank - 1.5f, 0, 3, h}, 0), WithAlpha(kBlack, 0.35f));
            c.Fill(shape::RoundRect({i * plank + 1.5f, 0, 1.5f, h}, 0), WithAlpha(kWhite, 0.05f));
        }
    } else {
        Textured(c, all, t, true, seed);
    }
    if (t.texture == Texture::Water) {
        // A few faint bubbles drifting up.
        float bubbles[7][3] = {{0.12f, 0.18f, 46}, {0.84f, 0.3f, 30},  {0.7f, 0.62f, 58}, {0.2f, 0.74f, 36},
                               {0.46f, 0.9f, 24},  {0.92f, 0.86f, 40}, {0.36f, 0.42f, 18}};
        // Positions are fractions of the canvas, so the bubbles keep their places at any size. A
        // radius of 46 becomes 69 on a 1080 wide screen.
        for (auto& bb : bubbles) {
            float r = bb[2] * w / 720;  // radii are given for a 720 px wide screen
            Shape s = shape::Circle(bb[0] * w, bb[1] * h, r);
            c.Fill(s, WithAlpha(kWhite, 0.035f));
            c.Fill(shape::Outline(s, 1.5f), WithAlpha(kWhite, 0.08f));
        }
    }
    // Vignette pulls the eye to the middle of the screen.
    c.Fill(all, [=](float x, float y) {
        // The distance is about 0.67 at the middle of each side and 0.94 in the corners. Darkening
        // starts at 0.35, so a corner gets about 0.59 x 0.45 = 0.27 alpha and the centre none.
        float dx = (x - w / 2) / (w * 0.75f), dy = (y - h / 2) / (h * 0.75f);
        float d = std::sqrt(dx * dx + dy * dy);
        return WithAlpha(kBlack,
                         std::clamp(d - 0.35f, 0.f, 1.f) * (t.texture == Texture::Paper ? 0.12f : 0.45f));
    });
}

constexpr int kScreenW = 1080, kScreenH = 1920;

Canvas BgIngame(const Theme& t) {
    Canvas c(kScreenW, kScreenH);
    ScreenBackground(c, t, t.screenTop, t.screenBottom, 5, true);
    return c;
}

Canvas ShopBg(const Theme& t) {
    Canvas c(kScreenW, kScreenH);
    ScreenBackground(c, t, Darken(t.screenTop, 0.1f), Darken(t.screenBottom, 0.1f), 9, false);
    // A light diamond pattern, so the shop reads as a room of its own.
    const float cell = 135;
    c.Fill(shape::RoundRect({0, 0, kScreenW, kScreenH}, 0), [&](float x, float y) {
        // Measures along both diagonals to form the diamonds. x - y can be as low as -1920, and
        // fmod keeps the sign of its input, so 40 cells (5400) are added to keep v from going
        // negative.
        float u = std::fmod(x + y, cell), v = std::fmod(x - y + 40 * cell, cell);
        float line = std::min(std::min(u, cell - u), std::min(v, cell - v));
        float k = std::max(0.f, 1 - line / 2.f);
        return WithAlpha(t.texture == Texture::Paper ? t.line : kWhite, 0.06f * k);
    });
    return c;
}

Canvas PaperBg(const Theme& t) {
    const float w = kScreenW, h = kScreenH;
    Canvas c(kScreenW, kScreenH);
    Color top = t.texture == Texture::Wood ? Hex("#F3E2BE")
                                           : (t.texture == Texture::Paper ? Hex("#FFFDF9") : Hex("#EDF8F4"));
    Color bottom = t.texture == Texture::Wood
                       ? Hex("#E5CC9C")
                       : (t.texture == Texture::Paper ? Hex("#F1ECE3") : Hex("#D3EEE6"));
    Shape all = shape::RoundRect({0, 0, w, h}, 0);
    c.Fill(all, paint::Vertical(0, top, h, bottom));
    c.FillFunction(all, [&](int x, int y) {
        float n = Fbm(x * 0.007f, y * 0.007f, 77, 4);
        return Color{0.45f, 0.32f, 0.16f, 0.07f * n};
    });
    // Ruled like a notebook page, with a margin line.
    Color rule = t.texture == Texture::Wood ? Hex("#C9A46A") : t.line;
    const float first = 180, gap = 96;
    c.Fill(all, [&](float, float y) {
        // Gives the distance to the nearest ruled line. The first is at y = 180: (180 - 132) mod
        // 96 is 48, less 48 is 0; the next is at 276. Above y = 132 the distance is made huge, so
        // the page's head stays unruled.
        float d = y < first - gap / 2 ? 1e9f : std::fabs(std::fmod(y - first + gap / 2, gap) - gap / 2);
        // Full strength up to 0.9 pixels from the line, then fading to nothing at 1.9, which gives
        // smooth edges.
        return WithAlpha(rule, 0.35f * std::clamp(1.9f - d, 0.f, 1.f));
    });
    c.Fill(shape::Segment(144, -5, 144, h + 5, 1.6f), t.texture == Texture::Paper ? Hex("#E8A39A") : t.trim,
           0.45f);
    c.Fill(all, [=](float x, float y) {
        float dx = (x - w / 2) / (w * 0.75f), dy = (y - h / 2) / (h * 0.75f);
        return WithAlpha(Hex("#6B4A22"), std::clamp(std::sqrt(dx * dx + dy * dy) - 0.45f, 0.f, 1.f) * 0.25f);
    });
    return c;
}

// The board: the area the five columns hang in.
Canvas Board(const Theme& t) {
    const float w = 920, h = 1320;
    Canvas c(920, 1320);
    Shape outer = shape::RoundRect({0, 0, w, h}, 44);
    c.Fill(outer, paint::Vertical(0, Lighten(t.board, 0.04f), h, t.board));
    // 10 pixels stay free on each side, so a lane is 900 / 5 = 180 wide.
    float lane = (w - 20) / 5;
    for (int i = 0; i < 5; ++i) {
        // Just the second and fourth lanes are tinted, which keeps the board symmetric. Clipping
        // to the outer shape keeps tint out of the rounded corners.
        if (i % 2 == 0) continue;
        c.FillClipped(shape::RoundRect({10 + i * lane, 0, lane, h}, 0), outer, paint::Solid(t.boardLane));
    }
    if (t.texture != Texture::Paper) Textured(c, outer, t, true, 61, 0.5f);
    InnerShadow(c, outer, WithAlpha(kBlack, t.texture == Texture::Paper ? 0.16f : 0.45f), 30, -8);
    // The shape is shrunk by the stroke's half width, so the frame covers the outermost 5 pixels
    // and none of it is cut off by the canvas edge.
    c.Fill(shape::Outline(shape::Grow(outer, -2.5f), 2.5f), t.boardFrame, 0.9f);
    return c;
}

Canvas ShopSlot(const Theme& t) {
    Canvas c(300, 380);
    Panel(c, t, {0, 0, 300, 380}, 34, 14);
    Rect strip{22, 282, 256, 66};
    Shape s = shape::RoundRect(strip, 33);
    c.Fill(s, Darken(t.frame, 0.22f));
    InnerShadow(c, s, WithAlpha(kBlack, 0.4f), 10, -2);
    Shape glow = shape::Circle(150, 140, 100);
    // Added last, over the panel. The paint's alpha reaches 0 at radius 100, the edge of the
    // circle, so no outline of the glow shows.
    c.FillSoft(glow,
               paint::Radial(150, 140, 100, WithAlpha(Hex("#FFF4B8"), 0.35f), WithAlpha(Hex("#FFF4B8"), 0)),
               4);
    return c;
}

Canvas DaySlot(const Theme& t) {
    Canvas c(220, 280);
    Panel(c, t, {0, 0, 220, 280}, 30, 12, true);
    return c;
}

Canvas CheckMark(const Theme& t) {
    Canvas c(120, 120);
    // This disc is 5 pixels lower and slightly larger than the bright one, which leaves a dark lip
    // below. It ends at y = 119, just within the canvas.
    c.Fill(shape::Circle(60, 63, 56), Darken(t.green, 0.45f));
    c.Fill(shape::Circle(60, 58, 55),
           paint::Vertical(3, Lighten(t.green, 0.2f), 113, Darken(t.green, 0.05f)));
    c.Fill(shape::Outline(shape::Circle(60, 58, 49), 2), WithAlpha(kWhite, 0.6f));
    Box b{60, 58, 96};
    DrawIcon(c, IconTick(b), kWhite, WithAlpha(Darken(t.green, 0.5f), 0.8f), 3);
    return c;
}

Canvas Glow() {
    Canvas c(320, 320);
    Shape all = shape::RoundRect({0, 0, 320, 320}, 0);
    c.Fill(all, [](float x, float y) {
        float dx = x - 160, dy = y - 160;
        float d = std::sqrt(dx * dx + dy * dy) / 160;
        float angle = std::atan2(dy, dx);
        // The cosine peaks 12 times per turn, which gives 12 rays; cubing narrows them.
        float rays = std::pow(0.5f + 0.5f * std::cos(angle * 12), 3.f);
        float fall = std::max(0.f, 1 - d);
        // A glow that falls to 0 at the canvas edge, with at least 55% of its strength between
        // rays, plus a bright core that ends about 73 pixels out. The sum exceeds 1 at the centre,
        // hence the cap below.
        float a = fall * fall * (0.55f + 0.45f * rays) + std::max(0.f, 1 - d * 2.2f) * 0.5f;
        return Color{1, 0.97f, 0.82f, std::min(1.f, a)};
    });
    return c;
}

Color Dimmed(Color c) {
    // Keeps 15% of the hue, so grey buttons still match their theme.
    return Mix(c, Greyscale(c), 0.85f);
}

}  // namespace

std::vector<Sprite> MakeTheme(int index, const std::string& fontDir) {
    // Has to come before the first sprite with text, since Bold copies this path into each text
    // style.
    gBold = fontDir + "/DejaVuSans-Bold.ttf";
    const Theme& t = ThemeFor(index);
    std::vector<Sprite> out;
    auto add = [&](const std::string& name, Canvas image) { out.push_back({name, std::move(image)}); };

    // Faces are named by index, not by the number on them: "0" shows 2 and "10" shows 2048.
    for (int i = 0; i < kFaceCount; ++i) add(std::to_string(i), BlockFace(t, i));
    add("Lock Block", LockBlock(t));
    add("Launcher Block", LauncherBlock(t));
    add("Gold Block", GoldBlock(t));
    add("Coin", Coin());

    add("BG Ingame", BgIngame(t));
    add("BG Top", Board(t));
    add("Top BG", TopBar(t, 260));
    add("Bottom BG", BottomBar(t));
    add("BG Top 219", BestBar(t));
    add("Shop BG", ShopBg(t));
    add("BG Paper Theme", PaperBg(t));

    add("Pop up", PopUp(t, 900, 1000, false));
    // Same picture as the entry above under a name that differs in case alone; PopUp gets equal
    // arguments both times.
    add("Pop Up", PopUp(t, 900, 1000, false));
    add("Setting Pop Up", PopUp(t, 900, 1240, true));
    add("Pause Base", PauseBase(t));
    add("Ribbon", Ribbon(t));
    add("Shop Slot", ShopSlot(t));
    add("Day Slot", DaySlot(t));
    add("Check Mark", CheckMark(t));
    add("Glow", Glow());

    add("Pause Button", IconButton(t, t.iconFace, t.iconColor, IconPause));
    add("Rank Icon", IconButton(t, t.iconFace, t.iconColor, IconTrophy));
    // IconArrow takes a direction as well, so a lambda adapts it to IconFn. It must not capture
    // anything, or it would not convert to a plain function pointer.
    add("Back Button",
        IconButton(t, t.iconFace, t.iconColor, [](const Box& b) { return IconArrow(b, false); }));
    add("Next Button", IconButton(t, t.green, kWhite, [](const Box& b) { return IconArrow(b, true); }));
    add("X Button", IconButton(t, t.red, kWhite, IconCross));
    add("Replay Button", IconButton(t, t.yellow, kWhite, IconReplay));
    add("Continue Button", IconButton(t, t.green, kWhite, IconPlay));
    add("Shop Button", IconButton(t, t.blue, kWhite, IconBag));
    add("Rate Button", IconButton(t, t.ribbon, kWhite, IconStar));
    add("Sound On Button", IconButton(t, t.iconFace, t.iconColor, IconSoundOn));
    // The muted speaker has its own cross, so this button is dimmed but not slashed. Music and
    // vibration reuse their normal icon and need both flags.
    add("Sound Off Button", IconButton(t, t.iconFace, t.iconColor, IconSoundOff, true));
    add("Music On Button", IconButton(t, t.iconFace, t.iconColor, IconNote));
    add("Music Off Button", IconButton(t, t.iconFace, t.iconColor, IconNote, true, true));
    add("Vibration On Button", IconButton(t, t.iconFace, t.iconColor, IconVibration));
    add("Vibration Off Button", IconButton(t, t.iconFace, t.iconColor, IconVibration, true, true));
    add("Theme Shop Button", PaletteButton(t));
    add("Coin Shop Button", CoinShopButton(t));

    add("01Big Yellow ButtonBIG", PillButton(t, 480, 170, t.yellow));
    add("01Big Green ButtonBIG", PillButton(t, 480, 170, t.green));
    add("01Green Video ButtonBIG", PillButton(t, 480, 170, t.green, IconCamera));
    add("01Blue Video ButtonBIG", PillButton(t, 480, 170, t.blue, IconCamera));
    add("01Share ButtonBIG", PillButton(t, 480, 170, t.blue, IconShare));
    add("01Grey ButtonBIG", PillButton(t, 480, 170, Dimmed(t.grey)));
    add("01Grey Video ButtonBIG", PillButton(t, 480, 170, Dimmed(t.grey), IconCamera));
    add("Green Button", PillButton(t, 300, 120, t.green));
    add("Yellow Button", PillButton(t, 300, 120, t.yellow));
    add("Grey Button", PillButton(t, 300, 120, Dimmed(t.grey)));
    // This label is part of the picture, so changing its wording means generating the image again.
    add("Free Button", PillButton(t, 260, 110, t.green, IconCamera, "FREE"));
    add("Blue Free Button", PillButton(t, 420, 150, t.blue, IconCamera));

    // The boosters wear each theme's own colours (violet and orange on wood).
    const Color switchColors[] = {Hex("#8E5BD8"), Hex("#9486C2"), Hex("#4E7FD0")};
    const Color pushColors[] = {Hex("#F08A2C"), Hex("#D48F5C"), Hex("#F0AE3A")};
    // The remainder wraps larger indexes round the three entries, so index 4 takes the second
    // colour. `index` must not be negative, as that would read before the arrays.
    const Color switchColor = switchColors[index % 3], pushColor = pushColors[index % 3];
    add("Switch Booster", Booster(switchColor, IconSwap, false));
    add("Switch Booster Lock", Booster(switchColor, IconSwap, true));
    add("Push Booster", Booster(pushColor, IconPush, false));
    add("Push  Booster Lock", Booster(pushColor, IconPush, true));
    return out;
}

}  // namespace make_sprites

#pragma once

// A small software rasteriser for the sprite generator: signed-distance shapes with analytic
// anti-aliasing, gradient paints, soft shadows and text masks. Everything is plain float maths on
// the CPU, so the same inputs give the same bytes on every run.

#include <functional>
#include <string>
#include <vector>

namespace make_sprites {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // sRGB, straight alpha, 0..1
};

Color Hex(const char* text);  // "#RRGGBB" or "#RRGGBBAA"
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float t);  // towards white
Color Darken(Color c, float t);   // towards black
Color WithAlpha(Color c, float a);
Color Greyscale(Color c);
float Luminance(Color c);  // relative luminance, 0..1

// A shape is a signed distance in pixels (negative inside) at a point of the canvas.
using Shape = std::function<float(float x, float y)>;
// A paint gives the colour at a point of the canvas.
using Paint = std::function<Color(float x, float y)>;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

namespace shape {
Shape RoundRect(Rect r, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);                   // approximate distance, fine for AA
Shape Segment(float ax, float ay, float bx, float by, float halfWidth);  // round-capped stroke
Shape Polygon(std::vector<float> xy);                                    // x0, y0, x1, y1, ...
// A stroke along a circular arc from angle a0 to a1 (radians, clockwise on screen), round caps.
Shape Arc(float cx, float cy, float radius, float a0, float a1, float halfWidth);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape a, float by);  // positive grows, negative shrinks; rounds corners
Shape Outline(Shape a, float halfWidth);
Shape Move(Shape a, float dx, float dy);
Shape HalfPlaneBelow(float y);  // inside where the point's y is greater than y
}  // namespace shape

namespace paint {
Paint Solid(Color c);
Paint Linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint Vertical(float y0, Color c0, float y1, Color c1);
Paint Radial(float cx, float cy, float radius, Color inner, Color outer);
}  // namespace paint

// A coverage mask placed at an integer offset of a canvas.
struct Mask {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<float> a;
    float At(int px, int py) const;  // canvas coordinates; 0 outside
    Mask Dilated(float radius) const;
    Mask Blurred(int radius) const;  // three box passes
};

struct TextStyle {
    std::string font;    // path of a TrueType font
    float maxWidth = 0;  // ink box limits in pixels
    float maxHeight = 0;
    float minSqueeze = 0.8f;  // how far long texts may be narrowed before they shrink
};

// Renders text so that its ink box is centred on (cx, cy) and fits the limits.
Mask TextMask(const std::string& text, const TextStyle& style, float cx, float cy);

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return w_; }
    int Height() const { return h_; }

    void Fill(const Shape& s, const Paint& p, float opacity = 1);
    void Fill(const Shape& s, Color c, float opacity = 1) { Fill(s, paint::Solid(c), opacity); }
    // Coverage falls off over `softness` pixels on each side of the edge: soft shadows and glows.
    void FillSoft(const Shape& s, const Paint& p, float softness, float opacity = 1);
    void FillSoft(const Shape& s, Color c, float softness, float opacity = 1) {
        FillSoft(s, paint::Solid(c), softness, opacity);
    }
    void FillMask(const Mask& m, const Paint& p, float opacity = 1, int dx = 0, int dy = 0);
    // Paints only where the shape is inside: `clip` limits an otherwise unbounded paint.
    void FillClipped(const Shape& s, const Shape& clip, const Paint& p, float opacity = 1);
    // Per-pixel colour and alpha from a function (textures, noise); composited over the canvas.
    void FillFunction(const Shape& clip, const std::function<Color(int x, int y)>& f);
    // Area-averaged scaled copy of another canvas.
    void Draw(const Canvas& src, Rect dst);

    // Straight-alpha 8-bit RGBA, row by row.
    std::vector<unsigned char> Rgba8() const;
    bool SavePng(const std::string& path, std::string& error) const;

  private:
    void Blend(int x, int y, Color c, float coverage);
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

// Deterministic value noise in 0..1.
float Noise(float x, float y, unsigned seed);
float Fbm(float x, float y, unsigned seed, int octaves);

}  // namespace make_sprites

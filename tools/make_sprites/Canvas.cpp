/*
 * Rasterises shapes, text and other canvases into a float RGBA buffer and exports it as 8-bit
 * pixels or a PNG. A Shape closure returns a signed distance and a Paint closure a colour; the
 * fill methods evaluate both at pixel centres, turn the distance into coverage and pass the result
 * to Blend, which stores premultiplied colour. Text and scaled canvases go through ResampleAxis
 * twice, first along rows and then along columns. New paint lands over what is already there, so
 * call order is layer order. Rgba8 divides the alpha back out at the end.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace make_sprites {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Rises from 0 at e0 to 1 at e1 with a flat slope at both ends. e0 and e1 must differ, because
// their distance is a divisor.
float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Other characters count as 0, so a malformed colour still gives a value and no error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Undoes the sRGB transfer curve for one channel, because the weights in Luminance apply to linear
// light.
float Linearise(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Box-filtered resampling along one axis. Destination sample i averages the source over
// [origin + i * step, origin + (i + 1) * step]; the source is zero outside [0, n).
void ResampleAxis(const std::vector<float>& src, int n, int lines, int channels, float origin, float step,
                  int outN, std::vector<float>& dst, bool alongRows) {
    dst.assign(static_cast<size_t>(outN) * lines * channels, 0.f);
    for (int i = 0; i < outN; ++i) {
        float u0 = origin + i * step;
        float u1 = u0 + step;
        int first = std::max(0, static_cast<int>(std::floor(u0)));
        // The last source cell the interval touches: an end at 4.0 gives cell 3, an end at 4.2
        // gives cell 4.
        int last = std::min(n - 1, static_cast<int>(std::ceil(u1)) - 1);
        for (int s = first; s <= last; ++s) {
            // The part of the interval that falls on cell s. With origin 0 and step 2.5, the first
            // output sample weighs cells 0, 1 and 2 by 0.4, 0.4 and 0.2.
            float weight = (std::min(u1, s + 1.f) - std::max(u0, static_cast<float>(s))) / step;
            if (weight <= 0) continue;
            for (int line = 0; line < lines; ++line) {
                // Along rows the source is n wide and `lines` high; otherwise it is `lines` wide
                // and n high. The second pass therefore takes the output width of the first one as
                // its `lines`.
                size_t from =
                    alongRows ? (static_cast<size_t>(line) * n + s) : (static_cast<size_t>(s) * lines + line);
                size_t to = alongRows ? (static_cast<size_t>(line) * outN + i)
                                      : (static_cast<size_t>(i) * lines + line);
                for (int c = 0; c < channels; ++c)
                    dst[to * channels + c] += src[from * channels + c] * weight;
            }
        }
    }
}

// Holds opened fonts until the process ends. By then SDL_ttf may already be shut down, and closing
// a font would be invalid, hence the TTF_WasInit test.
struct FontCache {
    std::map<std::string, TTF_Font*> fonts;
    ~FontCache() {
        if (TTF_WasInit() == 0) return;
        for (auto& [path, font] : fonts) TTF_CloseFont(font);
    }
};

// Text is rendered large and filtered down, which also allows narrowing long numbers cleanly.
constexpr int kTextRenderSize = 240;

// The cache owns the returned font, so callers must not close it. A failed open is logged but not
// cached, so the next call tries again.
TTF_Font* OpenFont(const std::string& path) {
    static FontCache cache;
    auto found = cache.fonts.find(path);
    if (found != cache.fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), kTextRenderSize);
    if (font == nullptr) {
        SDL_Log("make_sprites: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // Hinting would shift outlines to the pixel grid of the large rendering, which has no meaning
    // after scaling down.
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    cache.fonts[path] = font;
    return font;
}

}  // namespace

// text must not be null; the '#' is optional. Fewer than six digits leave the default black, and
// alpha is read from the eighth digit on. "#FF8000" gives r = 1, g = 128 / 255 = 0.502, b = 0 and
// a = 1.
Color Hex(const char* text) {
    Color c;
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    auto byte = [&](size_t i) { return (HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.f; };
    if (s.size() >= 6) {
        c.r = byte(0);
        c.g = byte(2);
        c.b = byte(4);
    }
    c.a = s.size() >= 8 ? byte(6) : 1.f;
    return c;
}

// t is not clamped here, so a value outside 0..1 extrapolates; the gradients below clamp it first.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The target colour carries c's own alpha, so the mix leaves transparency unchanged.
Color Lighten(Color c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
Color Darken(Color c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
Color Greyscale(Color c) {
    float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {y, y, y, c.a};
}
float Luminance(Color c) {
    return 0.2126f * Linearise(c.r) + 0.7152f * Linearise(c.g) + 0.0722f * Linearise(c.b);
}

namespace shape {

// Folds the point into one quadrant and measures it against the rectangle left after taking the
// radius off each side. The radius is capped at half the shorter side: 100 x 40 with radius 56
// uses 20 and becomes a capsule.
Shape RoundRect(Rect r, float radius) {
    float hw = r.w / 2, hh = r.h / 2, cx = r.x + hw, cy = r.y + hh;
    radius = std::min({radius, hw, hh});
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - (hw - radius);
        float qy = std::fabs(y - cy) - (hh - radius);
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = std::sqrt(nx * nx + ny * ny);
        // Distance estimate: value over gradient length.
        float gx = nx / rx, gy = ny / ry;
        float g = std::sqrt(gx * gx + gy * gy);
        // At the centre the gradient vanishes and the quotient below would be 0 / 0; the shorter
        // radius is the true depth there.
        if (g < 1e-6f) return -std::min(rx, ry);
        // The gradient of k has length g / k. With rx = 40 and a point 44 to the right of the
        // centre, k = 1.1 and g = 0.0275, which gives 4 pixels.
        return (k - 1) * k / g;
    };
}

Shape Segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float len2 = dx * dx + dy * dy;
        // The projection is clamped to the segment, which rounds the caps; a segment of zero
        // length becomes a dot.
        float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
        return std::hypot(px - dx * t, py - dy * t) - halfWidth;
    };
}

// The nearest edge gives the distance and an even-odd count of crossings to the right gives the
// sign, so winding order does not matter. The last point joins the first by itself, and an empty
// list covers nothing.
Shape Polygon(std::vector<float> xy) {
    return [xy = std::move(xy)](float x, float y) {
        size_t n = xy.size() / 2;
        float best = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            float len2 = ex * ex + ey * ey;
            float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // The first test fails for horizontal edges, so yj - yi is not zero in the division.
            // Its half-open form also counts a vertex once where the outline passes through it.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        float d = std::sqrt(best);
        return inside ? -d : d;
    };
}

// a1 must not be below a0, since the sweep is their plain difference.
Shape Arc(float cx, float cy, float radius, float a0, float a1, float halfWidth) {
    constexpr float kTwoPi = 6.2831853f;
    float span = a1 - a0;
    float ex0 = cx + radius * std::cos(a0), ey0 = cy + radius * std::sin(a0);
    float ex1 = cx + radius * std::cos(a1), ey1 = cy + radius * std::sin(a1);
    return [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx);
        // atan2 returns -pi to pi, so the angle is taken relative to a0 and wrapped. For a0 = 3.5
        // and angle = -2, fmod gives -5.5 and the wrap 0.78.
        float rel = std::fmod(angle - a0, kTwoPi);
        if (rel < 0) rel += kTwoPi;
        if (rel <= span) return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
        // Outside the sweep the nearer end point counts, which draws the round caps.
        return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - halfWidth;
    };
}

// Operands are captured by value, so the result stays valid after the arguments are gone. The
// larger of two distances means inside both, the smaller means inside either.
Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Grow(Shape a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
// The band is centred on the edge, so half of its 2 * halfWidth lies outside the shape.
Shape Outline(Shape a, float halfWidth) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - halfWidth; };
}
Shape Move(Shape a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
Shape HalfPlaneBelow(float y0) {
    return [=](float, float y) { return y0 - y; };
}

}  // namespace shape

namespace paint {

Paint Solid(Color c) {
    return [=](float, float) { return c; };
}

// Projects the point onto the line between the two ends. Beyond them the end colours continue, and
// coinciding ends give c0.
Paint Linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        float t = len2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0.f;
        return Mix(c0, c1, t);
    };
}

Paint Vertical(float y0, Color c0, float y1, Color c1) {
    return Linear(0, y0, c0, 0, y1, c1);
}

// radius is a divisor and must be positive.
Paint Radial(float cx, float cy, float radius, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / radius)); };
}

}  // namespace paint

float Mask::At(int px, int py) const {
    int lx = px - x, ly = py - y;
    if (lx < 0 || ly < 0 || lx >= w || ly >= h) return 0;
    return a[static_cast<size_t>(ly) * w + lx];
}

Mask Mask::Dilated(float radius) const {
    // Leaves room for the radius and the half pixel of soft edge: radius 2 gives r = 3.
    int r = static_cast<int>(std::ceil(radius + 0.5f));
    Mask out;
    out.x = x - r;
    out.y = y - r;
    out.w = w + 2 * r;
    out.h = h + 2 * r;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0.f);
    for (int oy = 0; oy < out.h; ++oy) {
        for (int ox = 0; ox < out.w; ++ox) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    // The disc weight drops from 1 to 0 over its last pixel, which keeps the grown
                    // edge smooth. For radius 2, an offset of 2 weighs 0.5 and one of 3 weighs 0.
                    float weight =
                        Clamp01(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
                    if (weight <= 0) continue;
                    best = std::max(best, At(out.x + ox + dx, out.y + oy + dy) * weight);
                }
            }
            out.a[static_cast<size_t>(oy) * out.w + ox] = best;
        }
    }
    return out;
}

Mask Mask::Blurred(int radius) const {
    if (radius <= 0) return *this;
    // Three passes spread the coverage by radius each, so this margin holds the full blur.
    int grow = 3 * radius;
    Mask out;
    out.x = x - grow;
    out.y = y - grow;
    out.w = w + 2 * grow;
    out.h = h + 2 * grow;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0.f);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            out.a[static_cast<size_t>(yy + grow) * out.w + xx + grow] = a[static_cast<size_t>(yy) * w + xx];
    std::vector<float> tmp(out.a.size());
    float norm = 1.f / (2 * radius + 1);
    // Three box filters in a row come close to a Gaussian. Rows go from out to tmp and columns
    // back, so a pass ends in out; cells beyond the border count as zero.
    for (int pass = 0; pass < 3; ++pass) {
        for (int yy = 0; yy < out.h; ++yy) {
            for (int xx = 0; xx < out.w; ++xx) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int sx = xx + k;
                    if (sx >= 0 && sx < out.w) sum += out.a[static_cast<size_t>(yy) * out.w + sx];
                }
                tmp[static_cast<size_t>(yy) * out.w + xx] = sum * norm;
            }
        }
        for (int yy = 0; yy < out.h; ++yy) {
            for (int xx = 0; xx < out.w; ++xx) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int sy = yy + k;
                    if (sy >= 0 && sy < out.h) sum += tmp[static_cast<size_t>(sy) * out.w + xx];
                }
                out.a[static_cast<size_t>(yy) * out.w + xx] = sum * norm;
            }
        }
    }
    return out;
}

// Renders large, finds the box of visible pixels and scales that box, so font margins do not
// affect centring. Without a font, text or visible ink the mask stays empty, and FillMask then
// draws nothing.
Mask TextMask(const std::string& text, const TextStyle& style, float cx, float cy) {
    Mask out;
    TTF_Font* font = OpenFont(style.font);
    if (font == nullptr || text.empty()) return out;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        SDL_Log("make_sprites: cannot render text '%s': %s", text.c_str(), TTF_GetError());
        return out;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return out;

    int sw = argb->w, sh = argb->h;
    std::vector<float> alpha(static_cast<size_t>(sw) * sh);
    // The inverted start values make the first inked pixel set all four limits; maxX stays -1 if
    // there is none.
    int minX = sw, minY = sh, maxX = -1, maxY = -1;
    SDL_LockSurface(argb);
    for (int y = 0; y < sh; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < sw; ++x) {
            float v = (row[x] >> 24) / 255.f;
            alpha[static_cast<size_t>(y) * sw + x] = v;
            if (v > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    if (maxX < 0) return out;

    float inkW = static_cast<float>(maxX - minX + 1), inkH = static_cast<float>(maxY - minY + 1);
    // Height sets the scale. If the text is then too wide, sx shrinks to fit, and sy follows once
    // sx / sy would fall below minSqueeze. For ink of 400 x 100 and limits of 130 x 56 with 0.8,
    // sx = 0.325 and sy = 0.406.
    float sy = style.maxHeight / inkH;
    float sx = sy;
    if (inkW * sx > style.maxWidth) {
        sx = style.maxWidth / inkW;
        sy = std::min(sy, sx / style.minSqueeze);
    }
    float dstX = cx - inkW * sx / 2, dstY = cy - inkH * sy / 2;
    out.x = static_cast<int>(std::floor(dstX));
    out.y = static_cast<int>(std::floor(dstY));
    out.w = static_cast<int>(std::ceil(dstX + inkW * sx)) - out.x;
    out.h = static_cast<int>(std::ceil(dstY + inkH * sy)) - out.y;
    std::vector<float> rows;
    // The mask starts on a whole pixel while dstX is fractional; the difference, in source pixels,
    // keeps the text centred exactly.
    ResampleAxis(alpha, sw, sh, 1, minX + (out.x - dstX) / sx, 1 / sx, out.w, rows, true);
    ResampleAxis(rows, sh, out.w, 1, minY + (out.y - dstY) / sy, 1 / sy, out.h, out.a, false);
    for (float& v : out.a) v = Clamp01(v);
    return out;
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

// Source-over on premultiplied pixels. x and y must lie inside the canvas; the callers' loops
// ensure that.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Canvas::Fill(const Shape& s, const Paint& p, float opacity) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // Makes a one-pixel ramp across the edge: distance 0 covers half, -0.5 fully, 0.5 not
            // at all.
            float cov = Clamp01(0.5f - s(fx, fy));
            if (cov > 0) Blend(x, y, p(fx, fy), cov * opacity);
        }
    }
}

void Canvas::FillSoft(const Shape& s, const Paint& p, float softness, float opacity) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // softness must be positive, since twice its value is the divisor in Smoothstep.
            float cov = 1 - Smoothstep(-softness, softness, s(fx, fy));
            if (cov > 0) Blend(x, y, p(fx, fy), cov * opacity);
        }
    }
}

void Canvas::FillMask(const Mask& m, const Paint& p, float opacity, int dx, int dy) {
    for (int my = 0; my < m.h; ++my) {
        int y = m.y + my + dy;
        if (y < 0 || y >= h_) continue;
        for (int mx = 0; mx < m.w; ++mx) {
            int x = m.x + mx + dx;
            if (x < 0 || x >= w_) continue;
            // Coverage comes from the mask's own cell, but the paint is evaluated at the shifted
            // canvas position.
            float cov = m.a[static_cast<size_t>(my) * m.w + mx];
            if (cov > 0) Blend(x, y, p(x + 0.5f, y + 0.5f), cov * opacity);
        }
    }
}

void Canvas::FillClipped(const Shape& s, const Shape& clip, const Paint& p, float opacity) {
    Fill(shape::Intersect(s, clip), p, opacity);
}

void Canvas::FillFunction(const Shape& clip, const std::function<Color(int x, int y)>& f) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float cov = Clamp01(0.5f - clip(x + 0.5f, y + 0.5f));
            if (cov > 0) Blend(x, y, f(x, y), cov);
        }
    }
}

void Canvas::Draw(const Canvas& src, Rect dst) {
    int x0 = static_cast<int>(std::floor(dst.x)), y0 = static_cast<int>(std::floor(dst.y));
    int outW = static_cast<int>(std::ceil(dst.x + dst.w)) - x0;
    int outH = static_cast<int>(std::ceil(dst.y + dst.h)) - y0;
    if (outW <= 0 || outH <= 0 || src.w_ == 0 || src.h_ == 0) return;
    float sx = dst.w / src.w_, sy = dst.h / src.h_;
    std::vector<float> rows, out;
    // Filtering premultiplied values keeps the colour of transparent pixels from bleeding into the
    // edges.
    ResampleAxis(src.px_, src.w_, src.h_, 4, (x0 - dst.x) / sx, 1 / sx, outW, rows, true);
    ResampleAxis(rows, src.h_, outW, 4, (y0 - dst.y) / sy, 1 / sy, outH, out, false);
    for (int y = 0; y < outH; ++y) {
        int cy = y0 + y;
        if (cy < 0 || cy >= h_) continue;
        for (int x = 0; x < outW; ++x) {
            int cx = x0 + x;
            if (cx < 0 || cx >= w_) continue;
            const float* s = &out[(static_cast<size_t>(y) * outW + x) * 4];
            float* p = &px_[(static_cast<size_t>(cy) * w_ + cx) * 4];
            float k = 1 - Clamp01(s[3]);
            // The source already contains its alpha, so it is added without another
            // multiplication.
            for (int c = 0; c < 4; ++c) p[c] = s[c] + p[c] * k;
        }
    }
}

std::vector<unsigned char> Canvas::Rgba8() const {
    std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4);
    auto to8 = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
        const float* p = &px_[i * 4];
        float a = Clamp01(p[3]);
        unsigned char a8 = to8(a);
        // Alpha that rounds to zero becomes transparent black, which also avoids the division by a
        // zero alpha below.
        if (a8 == 0) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
            continue;
        }
        out[i * 4 + 0] = to8(p[0] / a);
        out[i * 4 + 1] = to8(p[1] / a);
        out[i * 4 + 2] = to8(p[2] / a);
        out[i * 4 + 3] = a8;
    }
    return out;
}

bool Canvas::SavePng(const std::string& path, std::string& error) const {
    std::vector<unsigned char> bytes = Rgba8();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    // Copied row by row, because the surface may pad its rows; RGBA32 has the same byte order as
    // Rgba8.
    for (int y = 0; y < h_; ++y)
        std::copy_n(&bytes[static_cast<size_t>(y) * w_ * 4], static_cast<size_t>(w_) * 4,
                    static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    SDL_UnlockSurface(surface);
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

namespace {

// Unsigned arithmetic wraps, so negative coordinates work too. The low 24 bits fit a float exactly
// and map to 0..1.
float Hash(int x, int y, unsigned seed) {
    unsigned h =
        static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.f;
}

}  // namespace

float Noise(float x, float y, unsigned seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothed weights have zero slope at the lattice lines, which hides the grid.
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

// Dividing by the summed amplitudes keeps the result in 0..1; three octaves add up to 0.875.
// octaves must be at least 1, or this is 0 / 0.
float Fbm(float x, float y, unsigned seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + i * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace make_sprites

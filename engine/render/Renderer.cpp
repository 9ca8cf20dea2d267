#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextRaster.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPressedTint = 0.78f;  // a held button's graphic darkens to this

Renderer* currentRenderer = nullptr;

std::vector<std::string>& Layers() {
    static auto* layers = new std::vector<std::string>{"Default"};
    return *layers;
}

// Where world units land on the output.
struct View {
    float cx = 0, cy = 0, ppu = 100, w = 1080, h = 1920;
    SDL_FPoint ToScreen(Vector3 p) const { return {(p.x - cx) * ppu + w / 2, h / 2 - (p.y - cy) * ppu}; }
    // Visible world rectangle.
    float left() const { return cx - w / 2 / ppu; }
    float right() const { return cx + w / 2 / ppu; }
    float bottom() const { return cy - h / 2 / ppu; }
    float top() const { return cy + h / 2 / ppu; }
};

bool MakeView(Camera* cam, int w, int h, View& v) {
    if (!cam || w <= 0 || h <= 0 || cam->orthographicSize <= 0) return false;
    Vector3 c = cam->transform()->position();
    v.cx = c.x;
    v.cy = c.y;
    v.w = static_cast<float>(w);
    v.h = static_cast<float>(h);
    v.ppu = v.h / (2 * cam->orthographicSize);
    return true;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Texture coordinates of a quad: u0 at its left edge, v0 at its top edge.
struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool whole() const { return u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1; }
};

#if defined(__GNUC__) && !defined(__clang__)
#define PELLUX_VECTORISE __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define PELLUX_VECTORISE
#endif

// SDL's blended fill of an ARGB8888 surface, the same arithmetic to the bit, two channels per
// word and vectorised: SDL's own takes about 5 ns a pixel, and the board's column tints cover a
// quarter of the screen. v / 255 == (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255.
PELLUX_VECTORISE void BlendFillArgb(SDL_Surface* s, const SDL_Rect rc, SDL_Color c) {
    const Uint32 a = c.a, inva = 255 - a;
    const Uint32 r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    const Uint32 addRB = (r << 16) | b, addAG = (a << 16) | g;
    const int w = rc.w;
    for (int y = rc.y; y < rc.y + rc.h; ++y) {
        Uint32* __restrict p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + rc.x;
        for (int x = 0; x < w; ++x) {
            Uint32 px = p[x];
            Uint32 rb = (px & 0x00FF00FFu) * inva, ag = ((px >> 8) & 0x00FF00FFu) * inva;
            rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            p[x] = (rb + addRB) | ((ag + addAG) << 8);
        }
    }
}

class Painter {
public:
    // `direct`: the offscreen renderer's own surface, which blended fills write straight into.
    // A dry painter draws nothing: walking the frame with it only fetches the textures.
    Painter(SDL_Renderer* r, const View& v, SDL_Surface* direct = nullptr, bool dry = false) : r_(r), v_(v), dry_(dry) {
        SDL_RendererInfo info{};
        soft_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (direct && direct->format->format == SDL_PIXELFORMAT_ARGB8888) direct_ = direct;
    }
    int drawCalls = 0;

    const View& view() const { return v_; }

    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left of the source.
    // `bake`: where copies of `tex` scaled and tinted for a software renderer are kept.
    void Quad(SDL_Texture* tex, const SDL_FPoint p[4], UV uv, SDL_Color col, bool snap = false,
              BakedCopies* bake = nullptr) {
        if (col.a == 0 || dry_) return;
        constexpr float e = 0.01f;
        bool aligned = std::fabs(p[0].y - p[1].y) < e && std::fabs(p[3].y - p[2].y) < e &&
                       std::fabs(p[0].x - p[3].x) < e && std::fabs(p[1].x - p[2].x) < e;
        if (aligned) {
            SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                          std::fabs(p[0].y - p[3].y)};
            if (snap) {
                dst.x = std::round(dst.x);
                dst.y = std::round(dst.y);
            }
            if (dst.w <= 0 || dst.h <= 0) return;
            ++drawCalls;
            if (!tex && direct_) {
                BlendFill(dst, col);
                return;
            }
            if (!tex) {
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r_, &dst);
                return;
            }
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0, 0};
            src.w = static_cast<int>(std::lround(uv.u1 * tw)) - src.x;
            src.h = static_cast<int>(std::lround(uv.v1 * th)) - src.y;
            if (src.w <= 0 || src.h <= 0) return;
            int flip = SDL_FLIP_NONE;
            if (p[1].x < p[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (p[0].y < p[3].y) flip |= SDL_FLIP_VERTICAL;
            // The software renderer truncates the rectangle to these pixels before it scales.
            const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
            const bool plain = w == tw && h == th && col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
            if (bake && soft_ && flip == SDL_FLIP_NONE && uv.whole() && !plain)
                if (SDL_Texture* baked = bake->Get(r_, tex, w, h, col, Time::frameCount)) {
                    SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
                    SDL_RenderCopy(r_, baked, nullptr, &at);
                    return;
                }
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        SDL_Vertex vs[4];
        const SDL_FPoint tc[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
        for (int i = 0; i < 4; ++i) vs[i] = {p[i], col, tc[i]};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        Geometry(tex, vs, 4, idx, 6);
    }

    void Geometry(SDL_Texture* tex, const SDL_Vertex* vs, int n, const int* idx, int ni) {
        if (dry_) return;
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        }
        ++drawCalls;
        SDL_RenderGeometry(r_, tex, vs, n, idx, ni);
    }

    SDL_Renderer* sdl() const { return r_; }
    bool dry() const { return dry_; }

    // Holds what follows inside a world rectangle (RectMask2D), or lets it draw anywhere. False
    // when the rectangle covers no pixel: SDL would take an empty clip for no clip at all.
    bool SetClip(const draworder::ClipRect& c) {
        if (!c.on && !clipOn_) return true;
        SDL_Rect rc{0, 0, 0, 0};
        if (c.on) {
            SDL_FPoint a = v_.ToScreen({c.x0, c.y1, 0}), b = v_.ToScreen({c.x1, c.y0, 0});
            rc.x = static_cast<int>(std::lround(a.x));
            rc.y = static_cast<int>(std::lround(a.y));
            rc.w = std::max(0, static_cast<int>(std::lround(b.x)) - rc.x);
            rc.h = std::max(0, static_cast<int>(std::lround(b.y)) - rc.y);
            if (rc.w == 0 || rc.h == 0) return false;
            if (clipOn_ && SDL_RectEquals(&rc, &clip_)) return true;
        }
        SDL_RenderFlush(r_);
        clipOn_ = c.on;
        clip_ = rc;
        SDL_RenderSetClipRect(r_, c.on ? &clip_ : nullptr);
        return true;
    }

private:
    // As the software renderer's own blended fill: the rectangle truncated, at least a pixel.
    void BlendFill(const SDL_FRect& f, SDL_Color col) {
        SDL_Rect rc{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                    std::max(static_cast<int>(f.h), 1)};
        SDL_Rect all{0, 0, direct_->w, direct_->h}, clipped;
        if (!SDL_IntersectRect(&rc, &all, &clipped)) return;
        if (clipOn_ && !SDL_IntersectRect(&clipped, &clip_, &clipped)) return;
        SDL_RenderFlush(r_);  // what was drawn before lands first
        BlendFillArgb(direct_, clipped, col);
    }

    SDL_Renderer* r_;
    View v_;
    bool soft_ = false;
    bool dry_ = false;
    SDL_Surface* direct_ = nullptr;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
};

// Maps a point of a transform's local plane to the screen.
struct LocalToScreen {
    const Transform& t;
    const View& v;
    SDL_FPoint operator()(float x, float y) const { return v.ToScreen(t.TransformPoint({x, y, 0})); }
};

SDL_Color GraphicColor(const Graphic& g, float groupAlpha) {
    Color c = g.color;
    c.a *= groupAlpha;
    if (Input::Get().PressedGraphic() == &g) {
        c.r *= kPressedTint;
        c.g *= kPressedTint;
        c.b *= kPressedTint;
    }
    return ToSdl(c);
}

void RectQuad(Painter& p, const Transform& t, float l, float b, float r, float top, SDL_Texture* tex, UV uv,
              SDL_Color col, BakedCopies* bake = nullptr) {
    LocalToScreen m{t, p.view()};
    SDL_FPoint q[4] = {m(l, b), m(r, b), m(r, top), m(l, top)};
    p.Quad(tex, q, uv, col, false, bake);
}

// The corner directions of a radial fill in the unit square [-1, 1]^2.
Vector2 RadialPoint(float degrees) {
    float a = degrees * kPi / 180.f;
    float c = std::cos(a), s = std::sin(a);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

void DrawRadial(Painter& p, const Image& img, const Transform& t, draworder::LocalRect rc, SDL_Texture* tex,
                UV uv, SDL_Color col) {
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (fill <= 0) return;
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float a0 = kStart[std::clamp(img.fillOrigin, 0, 3)];
    float sweep = fill * 360.f;
    float dir = img.fillClockwise ? -1.f : 1.f;
    // Fan points: the start, every square corner passed, the end; edges between them are straight.
    std::vector<float> steps{0};
    float firstCorner = img.fillClockwise ? std::fmod(a0 - 45.f + 720.f, 90.f) : std::fmod(45.f - a0 + 720.f, 90.f);
    for (float s = firstCorner; s < sweep; s += 90.f)
        if (s > 0) steps.push_back(s);
    steps.push_back(sweep);
    LocalToScreen m{t, p.view()};
    auto vertex = [&](Vector2 n) {
        float fx = (n.x + 1) / 2, fy = (n.y + 1) / 2;
        SDL_Vertex v;
        v.position = m(rc.l + fx * (rc.r - rc.l), rc.b + fy * (rc.t - rc.b));
        v.color = col;
        v.tex_coord = {uv.u0 + fx * (uv.u1 - uv.u0), uv.v0 + (1 - fy) * (uv.v1 - uv.v0)};
        return v;
    };
    std::vector<SDL_Vertex> vs;
    vs.push_back(vertex({0, 0}));
    for (float s : steps) vs.push_back(vertex(RadialPoint(a0 + dir * s)));
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < vs.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    p.Geometry(tex, vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawImage(Painter& p, const Image& img, float groupAlpha) {
    const Transform& t = *img.transform();
    SDL_Color col = GraphicColor(img, groupAlpha);
    if (col.a == 0) return;
    draworder::LocalRect rc = draworder::RectOf(t);
    SDL_Texture* tex = img.sprite ? img.sprite->Texture(p.sdl()) : nullptr;
    if (img.sprite && !tex) return;  // a sprite that cannot be shown draws nothing rather than a block
    if (img.preserveAspect && img.sprite && img.sprite->width() > 0 && img.sprite->height() > 0) {
        float w = rc.r - rc.l, h = rc.t - rc.b;
        float aspect = static_cast<float>(img.sprite->width()) / static_cast<float>(img.sprite->height());
        if (w / h > aspect) {
            float nw = h * aspect;
            rc.l += (w - nw) * t.pivot.x;
            rc.r = rc.l + nw;
        } else {
            float nh = w / aspect;
            rc.b += (h - nh) * t.pivot.y;
            rc.t = rc.b + nh;
        }
    }
    UV uv;
    if (img.type == Image::Type::Filled) {
        float f = std::clamp(img.fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        switch (img.fillMethod) {
            case Image::FillMethod::Horizontal:
                if (img.fillOrigin == 1) {
                    rc.l = rc.r - (rc.r - rc.l) * f;
                    uv.u0 = 1 - f;
                } else {
                    rc.r = rc.l + (rc.r - rc.l) * f;
                    uv.u1 = f;
                }
                break;
            case Image::FillMethod::Vertical:
                if (img.fillOrigin == 1) {
                    rc.b = rc.t - (rc.t - rc.b) * f;
                    uv.v1 = f;
                } else {
                    rc.t = rc.b + (rc.t - rc.b) * f;
                    uv.v0 = 1 - f;
                }
                break;
            case Image::FillMethod::Radial360:
                if (f < 1) {
                    DrawRadial(p, img, t, rc, tex, uv, col);
                    return;
                }
                break;
        }
    }
    RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, uv, col, img.sprite ? &img.sprite->baked() : nullptr);
}

void DrawRawImage(Painter& p, const RawImage& img, float groupAlpha) {
    const Transform& t = *img.transform();
    SDL_Color col = GraphicColor(img, groupAlpha);
    if (img.live) {
        SDL_Texture* tex = img.live->Texture(p.sdl());
        if (!tex) return;
        draworder::LocalRect rc = draworder::RectOf(t);
        RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, {}, col);  // no baked copy: it changes
        return;
    }
    SDL_Texture* tex = img.texture ? img.texture->Texture(p.sdl()) : nullptr;
    if (img.texture && !tex) return;
    draworder::LocalRect rc = draworder::RectOf(t);
    RectQuad(p, t, rc.l, rc.b, rc.r, rc.t, tex, {}, col, img.texture ? &img.texture->baked() : nullptr);
}

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

void DrawText(Painter& p, const Text& txt, float groupAlpha) {
    if (txt.text.empty() || p.dry()) return;
    const Transform& t = *txt.transform();
    SDL_Color col = GraphicColor(txt, groupAlpha);
    if (col.a == 0) return;
    TextRaster& raster = TextRaster::Get();
    if (!raster.Available(txt.bold)) return;
    Vector3 scale = t.lossyScale();
    // Pixels per local unit: the text is rasterised at the size it covers on the output, so it is
    // crisp at any window size.
    float pxX = std::fabs(scale.x) * p.view().ppu, pxY = std::fabs(scale.y) * p.view().ppu;
    if (pxX < 1e-6f || pxY < 1e-6f) return;
    int size = std::max(1, static_cast<int>(std::lround(txt.fontSize * pxY)));
    if (size < 2) return;  // under two pixels nothing legible would show
    std::vector<std::string> lines = SplitLines(txt.text);
    draworder::LocalRect rc = draworder::RectOf(t);
    auto widest = [&](int s) {
        int best = 0;
        for (auto& l : lines) {
            int w = 0, h = 0;
            raster.Measure(l, s, txt.bold, w, h);
            best = std::max(best, w);
        }
        return best;
    };
    if (txt.bestFit) {
        float room = (rc.r - rc.l) * pxX;
        int w = widest(size);
        for (int guard = 0; w > room && size > 2 && guard < 8; ++guard) {
            int next = static_cast<int>(std::floor(size * room / std::max(w, 1)));
            size = std::max(2, std::min(size - 1, next));
            w = widest(size);
        }
    }
    int outline = 0;
    if (txt.outlineColor.a > 0 && txt.outlineWidth > 0)
        outline = std::max(1, static_cast<int>(std::lround(txt.outlineWidth * pxY)));
    SDL_Color outCol = ToSdl({txt.outlineColor.r, txt.outlineColor.g, txt.outlineColor.b,
                              txt.outlineColor.a * txt.color.a * groupAlpha});

    const int skip = raster.LineSkip(size, txt.bold);
    const float lineH = skip / pxY;
    const float blockH = lineH * static_cast<float>(lines.size());
    int a = static_cast<int>(txt.alignment);
    int col3 = a % 3, row3 = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row3 == 0 ? rc.t : row3 == 1 ? (rc.t + rc.b) / 2 + blockH / 2 : rc.b + blockH;
    LocalToScreen m{t, p.view()};
    for (size_t i = 0; i < lines.size(); ++i, top -= lineH) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        TextRaster::Line tex = raster.Render(p.sdl(), line, size, txt.bold, 0);
        if (!tex.texture) continue;
        float w = tex.w / pxX, h = tex.h / pxY;
        float left = col3 == 0 ? rc.l : col3 == 1 ? (rc.l + rc.r) / 2 - w / 2 : rc.r - w;
        // Centre the glyph box on the line box.
        float lineTop = top - (lineH - h) / 2;
        if (outline > 0) {
            TextRaster::Line o = raster.Render(p.sdl(), line, size, txt.bold, outline);
            if (o.texture) {
                float ol = left - outline / pxX, ot = lineTop + outline / pxY;
                float ow = o.w / pxX, oh = o.h / pxY;
                SDL_FPoint q[4] = {m(ol, ot - oh), m(ol + ow, ot - oh), m(ol + ow, ot), m(ol, ot)};
                p.Quad(o.texture, q, {}, outCol, true, o.baked);
            }
        }
        SDL_FPoint q[4] = {m(left, lineTop - h), m(left + w, lineTop - h), m(left + w, lineTop), m(left, lineTop)};
        p.Quad(tex.texture, q, {}, col, true, tex.baked);
    }
}

void DrawCanvas(Painter& p, const Canvas& canvas) {
    draworder::WalkCanvas(canvas, [&](const draworder::CanvasVisit& v) {
        if (v.alpha <= 0 || v.clip.Empty() || !p.SetClip(v.clip)) return;
        for (auto& cp : v.obj->components()) {
            Component* c = cp.get();
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c))
                DrawImage(p, *img, v.alpha);
            else if (auto* raw = dynamic_cast<RawImage*>(c))
                DrawRawImage(p, *raw, v.alpha);
            else if (auto* txt = dynamic_cast<Text*>(c))
                DrawText(p, *txt, v.alpha);
        }
    });
    p.SetClip({});
}

// A SpriteRenderer's rectangle in its local units.
bool SpriteRect(const SpriteRenderer& s, draworder::LocalRect& rc) {
    if (!s.sprite || s.sprite->pixelsPerUnit <= 0) return false;
    float w = s.sprite->width() / s.sprite->pixelsPerUnit, h = s.sprite->height() / s.sprite->pixelsPerUnit;
    rc.l = -s.sprite->pivot.x * w;
    rc.b = -s.sprite->pivot.y * h;
    rc.r = rc.l + w;
    rc.t = rc.b + h;
    return true;
}

void DrawSprite(Painter& p, const SpriteRenderer& s) {
    draworder::LocalRect rc;
    if (!SpriteRect(s, rc)) return;
    SDL_Texture* tex = s.sprite->Texture(p.sdl());
    if (!tex) return;
    // A flip swaps the corners the texture's edges go to.
    LocalToScreen m{*s.transform(), p.view()};
    SDL_FPoint q[4] = {m(rc.l, rc.b), m(rc.r, rc.b), m(rc.r, rc.t), m(rc.l, rc.t)};
    if (s.flipX) std::swap(q[0], q[1]), std::swap(q[3], q[2]);
    if (s.flipY) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    p.Quad(tex, q, {}, ToSdl(s.color), false, &s.sprite->baked());
}

void DrawTrail(Painter& p, const TrailRenderer& trail) {
    struct Pt {
        Vector3 pos;
        float age;  // 0 newest .. 1 oldest
    };
    std::vector<Pt> pts;
    const double now = Time::time;
    const float life = std::max(trail.time, 1e-4f);
    for (auto& q : trail.points())
        pts.push_back({q.position, std::clamp(static_cast<float>((now - q.born) / life), 0.f, 1.f)});
    if (trail.emitting && trail.transform()) {
        Vector3 head = trail.transform()->position();
        if (pts.empty() || (pts.back().pos - head).sqrMagnitude() > 1e-8f) pts.push_back({head, 0});
    }
    if (pts.size() < 2) return;
    std::vector<SDL_Vertex> vs;
    std::vector<int> idx;
    const View& v = p.view();
    for (size_t i = 0; i < pts.size(); ++i) {
        SDL_FPoint s = v.ToScreen(pts[i].pos);
        SDL_FPoint a = v.ToScreen(pts[i > 0 ? i - 1 : i].pos);
        SDL_FPoint b = v.ToScreen(pts[i + 1 < pts.size() ? i + 1 : i].pos);
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        float nx = len > 1e-5f ? -dy / len : 0, ny = len > 1e-5f ? dx / len : 1;
        float half = (trail.startWidth + (trail.endWidth - trail.startWidth) * pts[i].age) * v.ppu / 2;
        SDL_Color c = ToSdl(LerpColor(trail.startColor, trail.endColor, pts[i].age));
        vs.push_back({{s.x + nx * half, s.y + ny * half}, c, {0, 0}});
        vs.push_back({{s.x - nx * half, s.y - ny * half}, c, {0, 0}});
        if (i > 0) {
            int k = static_cast<int>(i) * 2;
            for (int j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    p.Geometry(nullptr, vs.data(), static_cast<int>(vs.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawParticles(Painter& p, const ParticleSystem& ps) {
    if (ps.particles().empty()) return;
    SDL_Texture* tex = ps.texture ? ps.texture->Texture(p.sdl()) : nullptr;
    const View& v = p.view();
    for (auto& q : ps.particles()) {
        float k = q.life > 0 ? std::clamp(q.age / q.life, 0.f, 1.f) : 1.f;
        float half = ps.startSize * (1 - 0.5f * k) * v.ppu / 2;
        Color c = ps.startColor;
        c.a *= 1 - k;
        SDL_FPoint s = v.ToScreen(q.position);
        SDL_FPoint quad[4] = {{s.x - half, s.y + half}, {s.x + half, s.y + half}, {s.x + half, s.y - half},
                              {s.x - half, s.y - half}};
        p.Quad(tex, quad, {}, ToSdl(c), false, ps.texture ? &ps.texture->baked() : nullptr);
    }
}

void DrawSlots(Painter& painter) {
    for (const draworder::Slot& s : draworder::CollectSlots()) {
        switch (s.kind) {
            case draworder::Slot::Kind::Canvas: DrawCanvas(painter, *static_cast<Canvas*>(s.comp)); break;
            case draworder::Slot::Kind::Sprite: DrawSprite(painter, *static_cast<SpriteRenderer*>(s.comp)); break;
            case draworder::Slot::Kind::Trail: DrawTrail(painter, *static_cast<TrailRenderer*>(s.comp)); break;
            case draworder::Slot::Kind::Particles: DrawParticles(painter, *static_cast<ParticleSystem*>(s.comp)); break;
            case draworder::Slot::Kind::Loose: break;
        }
    }
}

// Visibility of world renderers, for OnBecameVisible / OnBecameInvisible.
std::unordered_map<int64_t, bool>& Visibility() {
    static auto* m = new std::unordered_map<int64_t, bool>();
    return *m;
}

bool WorldBounds(const Transform& t, draworder::LocalRect rc, float& x0, float& y0, float& x1, float& y1) {
    Vector3 c[4] = {t.TransformPoint({rc.l, rc.b, 0}), t.TransformPoint({rc.r, rc.b, 0}),
                    t.TransformPoint({rc.r, rc.t, 0}), t.TransformPoint({rc.l, rc.t, 0})};
    x0 = x1 = c[0].x;
    y0 = y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return true;
}

}  // namespace

// ---- the renderer ----------------------------------------------------------------------------

Renderer::~Renderer() { Shutdown(); }

Renderer& Renderer::Get() {
    static auto* r = new Renderer();
    return *r;
}

Renderer* Renderer::current() { return currentRenderer; }

bool Renderer::CreateOffscreen(int width, int height) {
    Renderer& self = Get();
    self.Shutdown();
    if (width <= 0 || height <= 0) {
        Log::Error("Renderer: bad offscreen size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error(std::string("Renderer: cannot make an offscreen surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return false;
    }
    self.surface_ = s;
    self.ownsRenderer_ = true;
    return self.Init(r, width, height);
}

bool Renderer::Init(SDL_Renderer* r, int width, int height) {
    if (r_ && r_ != r) {
        // A different renderer replaces ours (an owned offscreen one goes with it).
        Shutdown();
    }
    if (!r) {
        Log::Error("Renderer: no SDL renderer given; nothing will be drawn");
        return false;
    }
    r_ = r;
    width_ = width;
    height_ = height;
    currentRenderer = this;
    if (!surface_ && !CreateTarget())
        Log::Warning("Renderer: no render target texture; screenshots read the window's back buffer");
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    return true;
}

bool Renderer::CreateTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (!r_ || !SDL_RenderTargetSupported(r_) || width_ <= 0 || height_ <= 0) return false;
    target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    return target_ != nullptr;
}

void Renderer::Shutdown() {
    if (!r_) return;
    Sprite::ReleaseTextures(r_);
    LiveTexture::ReleaseTextures(r_);
    TextRaster::Get().Release(r_);
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (ownsRenderer_) {
        SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    surface_ = nullptr;
    ownsRenderer_ = false;
    r_ = nullptr;
    width_ = height_ = 0;
    if (currentRenderer == this) currentRenderer = nullptr;
}

void Renderer::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    if (surface_) {
        if (this == &Get()) {
            CreateOffscreen(width, height);
            return;
        }
    }
    width_ = width;
    height_ = height;
    if (r_ && !surface_) CreateTarget();
}

void Renderer::Present() {
    if (r_ && !surface_) SDL_RenderPresent(r_);
}

void Renderer::SetSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& Renderer::SortingLayers() { return Layers(); }

int Renderer::SortingLayerIndex(const std::string& name) {
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    // Unknown layers draw as Default, as the engines do.
    it = std::find(l.begin(), l.end(), "Default");
    return it != l.end() ? static_cast<int>(it - l.begin()) : 0;
}

void Renderer::OnWorldReset() { Visibility().clear(); }

// A scene was built at the end of the last frame: the sprites its first frame shows start
// decoding now, beside the scene's Start and Update rather than after them.
void Renderer::OnInput() {
    const int scene = World::Get().activeSceneHandle;
    if (scene == preparedScene_) return;
    preparedScene_ = scene;
    View v;
    if (!renderEnabled || !r_ || !MakeView(Camera::main(), width_, height_, v)) return;
    Painter dry(r_, v, nullptr, true);
    Sprite::SetDecodeAhead(true);
    DrawSlots(dry);
    Sprite::SetDecodeAhead(false);
}

void Renderer::OnRender() {
    UpdateVisibility();
    if (!renderEnabled || !r_) return;
    DrawFrame();
    ++framesRendered_;
    TextRaster::Get().EndFrame(Time::frameCount);
}

void Renderer::UpdateVisibility() {
    Camera* cam = Camera::main();
    View v;
    int w = width_ > 0 ? width_ : 1080, h = height_ > 0 ? height_ : 1920;
    if (!MakeView(cam, w, h, v)) return;
    auto& vis = Visibility();
    std::unordered_map<int64_t, bool> seen;
    std::vector<std::pair<Ref<GameObject>, bool>> changes;
    for (const draworder::Slot& s : draworder::CollectSlots()) {
        draworder::LocalRect rc;
        if (s.kind == draworder::Slot::Kind::Sprite) {
            if (!SpriteRect(*static_cast<SpriteRenderer*>(s.comp), rc)) continue;
        } else if (s.kind == draworder::Slot::Kind::Canvas) {
            rc = draworder::RectOf(s.obj->transform());
        } else {
            continue;
        }
        float x0, y0, x1, y1;
        WorldBounds(s.obj->transform(), rc, x0, y0, x1, y1);
        bool now = x1 >= v.left() && x0 <= v.right() && y1 >= v.bottom() && y0 <= v.top();
        int64_t id = s.comp->GetInstanceID();
        auto it = vis.find(id);
        if (it == vis.end()) {
            if (now) changes.emplace_back(s.obj, true);  // first seen: only a visible one reports
        } else if (it->second != now) {
            changes.emplace_back(s.obj, now);
        }
        seen[id] = now;
    }
    vis = std::move(seen);
    for (auto& [obj, visible] : changes) {
        if (!obj) continue;
        std::vector<Ref<Component>> cs;
        for (auto& c : obj->components()) cs.emplace_back(c.get());
        for (auto& c : cs) {
            if (!c || !obj || !obj->activeInHierarchy()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
}

void Renderer::DrawFrame() {
    if (target_) SDL_SetRenderTarget(r_, target_);
    // The first pass has the sprites it meets still undecoded decoded side by side on worker
    // threads; when there were any, the frame is drawn again with them in.
    for (int pass = 0; pass < 2; ++pass) {
        Sprite::SetDecodeAhead(pass == 0);
        Camera* cam = Camera::main();
        View v;
        bool haveView = MakeView(cam, width_, height_, v);
        SDL_Color bg = haveView ? ToSdl(cam->backgroundColor) : SDL_Color{0, 0, 0, 255};
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r_);
        Painter painter(r_, v, target_ ? nullptr : surface_);
        if (haveView) DrawSlots(painter);
        drawCalls_ = painter.drawCalls;
        Sprite::SetDecodeAhead(false);
        if (Sprite::DecodesPending() == 0) break;
        Sprite::UploadPending(r_);
    }
    if (target_) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        SDL_RenderCopy(r_, target_, nullptr, nullptr);
    }
}

SDL_Surface* Renderer::CaptureSurface() {
    if (!r_ || width_ <= 0 || height_ <= 0) {
        Log::Error("Renderer: no frame to read back (no renderer)");
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        Log::Error(std::string("Renderer: cannot make the read-back surface: ") + SDL_GetError());
        return nullptr;
    }
    if (target_) SDL_SetRenderTarget(r_, target_);
    int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    if (target_) SDL_SetRenderTarget(r_, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Renderer: reading the frame back failed: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    SDL_Surface* s = CaptureSurface();
    if (!s) return false;
    int rc = IMG_SavePNG(s, pngPath.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Renderer: cannot write screenshot " + pngPath + ": " + IMG_GetError());
        return false;
    }
    return true;
}

SpriteRef Renderer::CaptureSprite(const std::string& name) {
    SDL_Surface* s = CaptureSurface();
    if (!s) return nullptr;
    return std::make_shared<Sprite>(name, s);
}

}  // namespace engine

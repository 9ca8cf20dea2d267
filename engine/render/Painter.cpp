#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BakedCopies.h"
#include "engine/render/Camera.h"
#include "engine/render/LiveTexture.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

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
        Uint32* __restrict p =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + rc.x;
        for (int x = 0; x < w; ++x) {
            Uint32 px = p[x];
            Uint32 rb = (px & 0x00FF00FFu) * inva, ag = ((px >> 8) & 0x00FF00FFu) * inva;
            rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            p[x] = (rb + addRB) | ((ag + addAG) << 8);
        }
    }
}

}  // namespace

bool MakeView(const Camera* cam, int w, int h, View& v) {
    if (!cam || w <= 0 || h <= 0 || cam->orthographicSize <= 0) return false;
    Vector3 c = cam->transform()->position();
    const Camera::Area area =
        Camera::ViewArea(static_cast<float>(w), static_cast<float>(h), cam->narrowestAspect);
    v.cx = c.x;
    v.cy = c.y;
    v.x = area.x;
    v.y = area.y;
    v.w = area.w;
    v.h = area.h;
    v.ppu = v.h / (2 * cam->orthographicSize);
    return true;
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Painter::Painter(SDL_Renderer* r, const View& v, Mode mode, SDL_Surface* direct) : r_(r), v_(v), mode_(mode) {
    SDL_RendererInfo info{};
    soft_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Blended fills written straight into the pixels; the alpha byte of RGB888 is left unused.
    if (direct && (direct->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                   direct->format->format == SDL_PIXELFORMAT_RGB888))
        direct_ = direct;
    if (signing()) {
        // Where the camera looks shows in every piece's pixels; its scale and the output size are
        // the frame's, not its first piece's.
        MixFloat(v.ppu), MixFloat(v.w), MixFloat(v.h), MixFloat(v.x), MixFloat(v.y);
        piece_ = kSeed;
    }
    KeepInsideView();
}

Painter::~Painter() {
    if (clipOn_) ApplyClip(false, {0, 0, 0, 0});
}

void Painter::KeepInsideView() {
    if (!v_.inset()) return;
    // Nothing of the scene lands in the strips beside or above an inset view.
    const int x0 = static_cast<int>(std::lround(v_.x)), y0 = static_cast<int>(std::lround(v_.y));
    area_ = SDL_Rect{x0, y0, static_cast<int>(std::lround(v_.x + v_.w)) - x0,
                     static_cast<int>(std::lround(v_.y + v_.h)) - y0};
    limit_ = area_;
    ApplyClip(true, *area_);
}

void Painter::MixFloat(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(bits);
}

void Painter::MixString(const std::string& s) {
    Mix(s.size());
    for (unsigned char ch : s) hash_ = (hash_ ^ ch) * 0x100000001b3ull;
}

SDL_Texture* Painter::TextureOf(Sprite* s) {
    if (!s) return nullptr;
    if (signing()) {
        Mix(s->serial());
        Mix(s->revision());
        // Never dereferenced: signing paints nothing.
        return reinterpret_cast<SDL_Texture*>(s);
    }
    return s->Texture(r_);
}

SDL_Texture* Painter::TextureOf(LiveTexture* t) {
    if (!t) return nullptr;
    if (signing()) {
        Mix(t->serial());
        Mix(t->revision());
        return reinterpret_cast<SDL_Texture*>(t);
    }
    return t->Texture(r_);
}

bool Painter::SetClip(const draworder::ClipRect& c) {
    SDL_Rect rc = limit_.value_or(SDL_Rect{0, 0, 0, 0});
    if (c.on) {
        SDL_FPoint a = v_.ToScreen({c.x0, c.y1, 0}), b = v_.ToScreen({c.x1, c.y0, 0});
        SDL_Rect mask{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
        mask.w = std::max(0, static_cast<int>(std::lround(b.x)) - mask.x);
        mask.h = std::max(0, static_cast<int>(std::lround(b.y)) - mask.y);
        if (mask.w == 0 || mask.h == 0) return false;
        if (limit_ && !SDL_IntersectRect(&mask, &*limit_, &mask)) return false;
        rc = mask;
    }
    const bool on = c.on || limit_.has_value();
    if (on == clipOn_ && (!on || SDL_RectEquals(&rc, &clip_))) return true;
    ApplyClip(on, rc);
    return true;
}

void Painter::Limit(const SDL_Rect& r) {
    SDL_Rect rc = r;
    // A part wholly outside the view paints nothing: SDL would take an empty clip for no clip.
    outsideView_ = area_ && !SDL_IntersectRect(&r, &*area_, &rc);
    limit_ = rc;
    ApplyClip(true, rc);
}

void Painter::ApplyClip(bool on, const SDL_Rect& rc) {
    clipOn_ = on;
    clip_ = rc;
    if (mode_ != Mode::Draw) return;
    SDL_RenderFlush(r_);
    SDL_RenderSetClipRect(r_, on ? &clip_ : nullptr);
}

void Painter::EndPiece(SDL_Rect box) {
    if (clipOn_) {
        // What a mask hides is not part of the piece, and a moved mask changes it.
        for (int v : {clip_.x, clip_.y, clip_.w, clip_.h}) Mix(static_cast<uint32_t>(v));
        if (!SDL_IntersectRect(&box, &clip_, &box)) box = {0, 0, 0, 0};
    }
    if (marks_) marks_->push_back({piece_, box});
    piece_ = kSeed;
}

namespace {
// The pixels around points, with a pixel to spare for filtering and rounding.
SDL_Rect BoxAround(const SDL_FPoint* p, int n, size_t stride = sizeof(SDL_FPoint)) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < n; ++i) {
        auto* q = reinterpret_cast<const SDL_FPoint*>(reinterpret_cast<const char*>(p) + i * stride);
        x0 = std::min(x0, q->x), y0 = std::min(y0, q->y), x1 = std::max(x1, q->x), y1 = std::max(y1, q->y);
    }
    x0 = std::clamp(x0, -1e6f, 1e6f), y0 = std::clamp(y0, -1e6f, 1e6f);
    x1 = std::clamp(x1, -1e6f, 1e6f), y1 = std::clamp(y1, -1e6f, 1e6f);
    const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}
}  // namespace

void Painter::Quad(SDL_Texture* tex, const SDL_FPoint p[4], UV uv, SDL_Color col, bool snap,
                   BakedCopies* bake) {
    if (col.a == 0 || mode_ == Mode::Dry || outsideView_) return;
    constexpr float e = 0.01f;
    bool aligned = std::fabs(p[0].y - p[1].y) < e && std::fabs(p[3].y - p[2].y) < e &&
                   std::fabs(p[0].x - p[3].x) < e && std::fabs(p[1].x - p[2].x) < e;
    SDL_FRect dst{};
    if (aligned) {
        dst = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
               std::fabs(p[0].y - p[3].y)};
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
    }
    // The software renderer lands an unturned quad on whole pixels: a move within a pixel shows
    // nothing, so it signs nothing.
    const bool onPixels = aligned && soft_;
    const int px = static_cast<int>(dst.x), py = static_cast<int>(dst.y);
    const int pw = std::max(static_cast<int>(dst.w), 1), ph = std::max(static_cast<int>(dst.h), 1);
    const SDL_Rect box = onPixels ? SDL_Rect{px - 1, py - 1, pw + 2, ph + 2} : BoxAround(p, 4);
    if (signing()) {
        Mix(reinterpret_cast<uintptr_t>(tex));
        if (onPixels) {
            for (int v : {px, py, pw, ph}) Mix(static_cast<uint32_t>(v));
            Mix((p[1].x < p[0].x) | (p[0].y < p[3].y) << 1);
        } else {
            for (int i = 0; i < 4; ++i) MixPoint(p[i]);
        }
        MixFloat(uv.u0), MixFloat(uv.v0), MixFloat(uv.u1), MixFloat(uv.v1);
        MixColor(col);
        EndPiece(box);
        return;
    }
    if (Skipping()) return;
    // A partial redraw: a quad whose pixels lie outside the part is not handed to SDL at all
    // (its box is the one the part was found with).
    const bool outsidePart = limit_ && !SDL_HasIntersection(&box, &*limit_);
    if (outsidePart && !(aligned && bake && soft_)) return;
    if (aligned) {
        if (dst.w <= 0 || dst.h <= 0) return;
        if (outsidePart && !tex) return;
        if (!outsidePart) ++drawCalls;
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
        SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0,
                     0};
        src.w = static_cast<int>(std::lround(uv.u1 * tw)) - src.x;
        src.h = static_cast<int>(std::lround(uv.v1 * th)) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        int flip = SDL_FLIP_NONE;
        if (p[1].x < p[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (p[0].y < p[3].y) flip |= SDL_FLIP_VERTICAL;
        // The software renderer truncates the rectangle to these pixels before it scales.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        const bool plain = w == tw && h == th && col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
        const bool bakes = bake && soft_ && flip == SDL_FLIP_NONE && uv.whole() && !plain;
        if (outsidePart) {
            // Still seen this frame: its baked copy is made and kept as if it had been drawn.
            if (bakes) bake->Get(r_, tex, w, h, col, Time::frameCount, false);
            return;
        }
        if (bakes)
            if (const BakedCopies::Baked baked = bake->Get(r_, tex, w, h, col, Time::frameCount, !direct_)) {
                SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
                if (direct_ && baked.pixels) {
                    BlitBaked(baked.pixels, {at.x, at.y}, !baked.opaque);
                    return;
                }
                if (baked.texture) {
                    SDL_RenderCopy(r_, baked.texture, nullptr, &at);
                    return;
                }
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

void Painter::Geometry(SDL_Texture* tex, const SDL_Vertex* vs, int n, const int* idx, int ni) {
    if (mode_ == Mode::Dry || outsideView_) return;
    if (signing()) {
        Mix(reinterpret_cast<uintptr_t>(tex));
        for (int i = 0; i < n; ++i) {
            MixPoint(vs[i].position);
            MixColor(vs[i].color);
            MixPoint(vs[i].tex_coord);
        }
        for (int i = 0; i < ni; ++i) Mix(static_cast<uint64_t>(idx[i]));
        EndPiece(BoxAround(&vs[0].position, n, sizeof(SDL_Vertex)));
        return;
    }
    if (Skipping()) return;
    if (limit_) {
        const SDL_Rect box = BoxAround(&vs[0].position, n, sizeof(SDL_Vertex));
        if (!SDL_HasIntersection(&box, &*limit_)) return;  // outside the part being drawn again
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    ++drawCalls;
    SDL_RenderGeometry(r_, tex, vs, n, idx, ni);
}

void Painter::Fill(const SDL_Rect& r, SDL_Color col) {
    if (mode_ != Mode::Draw) return;
    if (!direct_) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, 255);
        SDL_RenderFillRect(r_, &r);
        return;
    }
    // As SDL's fill, without its streaming stores: the frame's drawing reads these pixels next.
    SDL_Rect rc{0, 0, direct_->w, direct_->h};
    // An empty clip is no clip to SDL.
    const bool clipped = clipOn_ && clip_.w > 0 && clip_.h > 0;
    if (!SDL_IntersectRect(&rc, &r, &rc) || (clipped && !SDL_IntersectRect(&rc, &clip_, &rc))) return;
    SDL_RenderFlush(r_);
    const Uint32 px = SDL_MapRGBA(direct_->format, col.r, col.g, col.b, 255);
    for (int y = rc.y; y < rc.y + rc.h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch) + rc.x;
        std::fill(row, row + rc.w, px);
    }
}

// As the software renderer's blit of the baked copy's texture, with the same clip.
void Painter::BlitBaked(const SDL_Surface* pixels, SDL_Point at, bool blend) {
    SDL_Rect clip{0, 0, direct_->w, direct_->h};
    if (clipOn_ && !SDL_IntersectRect(&clip, &clip_, &clip)) return;
    SDL_RenderFlush(r_);  // what was drawn before lands first
    BlitArgb(pixels, direct_, at, clip, blend);
}

// As the software renderer's own blended fill: the rectangle truncated, at least a pixel.
// The first play frame scaled every sprite and fill of the board from its source once for
// nothing (15 ms under load) before it waited for its decodes.
bool Painter::Skipping() const {
    return skipOncePending_ && Sprite::DecodesPending() > 0;
}

void Painter::BlendFill(const SDL_FRect& f, SDL_Color col) {
    SDL_Rect rc{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                std::max(static_cast<int>(f.h), 1)};
    SDL_Rect all{0, 0, direct_->w, direct_->h}, clipped;
    if (!SDL_IntersectRect(&rc, &all, &clipped)) return;
    if (clipOn_ && !SDL_IntersectRect(&clipped, &clip_, &clipped)) return;
    SDL_RenderFlush(r_);  // what was drawn before lands first
    BlendFillArgb(direct_, clipped, col);
}

}  // namespace engine

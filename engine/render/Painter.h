#pragma once
// Puts quads and triangle lists on an SDL renderer for the drawers. Three modes:
//   Draw  paints;
//   Dry   paints nothing, but fetches textures (the sprites a frame needs start decoding);
//   Sign  paints nothing and fetches nothing: it hashes every call into a signature of the frame,
//         so the renderer can tell whether a frame would look like the one on screen.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawOrder.h"

namespace engine {

class BakedCopies;
class Camera;
class LiveTexture;
class Sprite;

// Where world units land on the output: a w x h area of it whose top left is at (x, y).
struct View {
    float cx = 0, cy = 0, ppu = 100, w = 0, h = 0, x = 0, y = 0;
    SDL_FPoint ToScreen(Vector3 p) const {
        return {x + (p.x - cx) * ppu + w / 2, y + h / 2 - (p.y - cy) * ppu};
    }
    // Whether the view leaves part of the output to something else (the camera's top inset).
    bool inset() const { return x != 0 || y != 0; }
    // Visible world rectangle.
    float left() const { return cx - w / 2 / ppu; }
    float right() const { return cx + w / 2 / ppu; }
    float bottom() const { return cy - h / 2 / ppu; }
    float top() const { return cy + h / 2 / ppu; }
};
// False without a camera or an output. The camera's top inset moves the view below it.
bool MakeView(const Camera* cam, int w, int h, View& v);

SDL_Color ToSdl(Color c);
Color LerpColor(Color a, Color b, float t);

// Texture coordinates of a quad: u0 at its left edge, v0 at its top edge.
struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool whole() const { return u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1; }
};

// One signed piece of a frame (a quad, a triangle list, a text line) and the pixels it can touch.
struct Mark {
    uint64_t hash;
    SDL_Rect box;
};

class Painter {
  public:
    enum class Mode { Draw, Dry, Sign };
    // `direct`: the offscreen renderer's own surface, which blended fills write straight into.
    Painter(SDL_Renderer* r, const View& v, Mode mode, SDL_Surface* direct = nullptr);
    // What is drawn after the scene (the app's overlays) is not held to its clip.
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    int drawCalls = 0;

    const View& view() const { return v_; }
    SDL_Renderer* sdl() const { return r_; }
    Mode mode() const { return mode_; }
    bool painting() const { return mode_ == Mode::Draw; }
    bool signing() const { return mode_ == Mode::Sign; }

    // The sprite's texture for this renderer; null when it cannot be shown (yet). Signing, a
    // stand-in that only names the sprite and its pixels' revision.
    SDL_Texture* TextureOf(Sprite* s);
    SDL_Texture* TextureOf(LiveTexture* t);

    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left of the source.
    // `bake`: where copies of `tex` scaled and tinted for a software renderer are kept.
    void Quad(SDL_Texture* tex, const SDL_FPoint p[4], UV uv, SDL_Color col, bool snap = false,
              BakedCopies* bake = nullptr);
    void Geometry(SDL_Texture* tex, const SDL_Vertex* vs, int n, const int* idx, int ni);

    // Holds what follows inside a world rectangle (RectMask2D), or lets it draw anywhere. False
    // when the rectangle covers no pixel: SDL would take an empty clip for no clip at all.
    bool SetClip(const draworder::ClipRect& c);
    // Drawing: nothing lands outside this rectangle of the output (a partial redraw), nor outside
    // an inset view.
    void Limit(const SDL_Rect& r);
    // Drawing: `r` (inside the clip) set to the opaque colour `col`, nothing blended.
    void Fill(const SDL_Rect& r, SDL_Color col);
    // Drawing a pass that is drawn again whole once the sprites it met are decoded: from the
    // first sprite still decoding on, it only fetches textures and rasterises texts.
    void SkipPaintOncePending() { skipOncePending_ = true; }
    // Signing: every piece is also kept here, with its pixels, so a frame can be compared with
    // the last one piece by piece.
    void KeepMarks(std::vector<Mark>* out) { marks_ = out; }

    // Signing: what a drawer paints by other means (text rasterised from its string).
    void Mix(uint64_t v) {
        hash_ = (hash_ ^ v) * 0x100000001b3ull;
        piece_ = (piece_ ^ v) * 0x100000001b3ull;
    }
    void MixFloat(float f);
    void MixColor(SDL_Color c) {
        Mix(static_cast<uint64_t>(c.r) | c.g << 8 | c.b << 16 | static_cast<uint64_t>(c.a) << 24);
    }
    void MixPoint(SDL_FPoint p) { MixFloat(p.x), MixFloat(p.y); }
    void MixString(const std::string& s);
    uint64_t signature() const { return hash_; }

  private:
    bool Skipping() const;
    void BlendFill(const SDL_FRect& f, SDL_Color col);
    void BlitBaked(const SDL_Surface* pixels, SDL_Point at, bool blend);
    void ApplyClip(bool on, const SDL_Rect& rc);
    // Signing: closes the piece mixed since the last one, touching `box`.
    void EndPiece(SDL_Rect box);
    // An inset view clips everything to its own area.
    void KeepInsideView();

    SDL_Renderer* r_;
    View v_;
    Mode mode_;
    bool soft_ = false;
    SDL_Surface* direct_ = nullptr;
    bool clipOn_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    std::optional<SDL_Rect> limit_;
    std::optional<SDL_Rect> area_;  // an inset view's pixels
    bool outsideView_ = false;
    bool skipOncePending_ = false;
    std::vector<Mark>* marks_ = nullptr;
    static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;
    uint64_t hash_ = kSeed;
    uint64_t piece_ = kSeed;
};

}  // namespace engine

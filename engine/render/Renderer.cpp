/*
 * Owns or borrows an SDL renderer and puts the scene on it, redrawing as little as it can. For a
 * frame, OnRender collects the draw slots, signs them, and compares the signature with that of the
 * last drawn frame: equal means no drawing, otherwise FindChanges decides between DrawParts and a
 * whole DrawFrame. The drawn signature, marks and background are kept from one frame to the next,
 * and dirty_ tells Present which areas changed, empty standing for all of them. Output goes to a
 * target texture, a window's surface or an offscreen surface, depending on the setup call.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawers.h"
#include "engine/render/LiveTexture.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRaster.h"
#include "engine/render/WindowPresent.h"

namespace engine {
namespace {
// The renderer whose Init last succeeded; its own Shutdown clears it.
Renderer* currentRenderer = nullptr;
}  // namespace

Renderer::~Renderer() {
    Shutdown();
}

Renderer& Renderer::Get() {
    // Never deleted, so the destructor does not run for this instance at exit; its resources go
    // with an explicit Shutdown.
    static auto* r = new Renderer();
    return *r;
}

Renderer* Renderer::current() {
    return currentRenderer;
}

bool Renderer::CreateOffscreen(int width, int height) {
    Renderer& self = Get();
    // Runs before the size is checked: a failed call leaves no renderer behind, not the earlier
    // one.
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
    // Set before Init, which makes a target texture when there is no surface.
    self.surface_ = s;
    self.ownsRenderer_ = true;
    return self.Init(r, width, height);
}

bool Renderer::InitWindowSurface(SDL_Window* window) {
    Shutdown();
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s) {
        Log::Error(std::string("Renderer: no window surface to draw into: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
        return false;
    }
    surface_ = s;
    window_ = window;
    ownsRenderer_ = true;
    return Init(r, s->w, s->h);
}

// Common end of the setup paths, also for a renderer made elsewhere, which stays the caller's
// since ownsRenderer_ is false. A null `r` still shuts down the renderer in use.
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
    Invalidate();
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

// Releases in order of dependence: textures while their renderer exists, then the renderer, then
// the surface it draws into. Without a renderer it returns at once, so a repeated call does
// nothing.
void Renderer::Shutdown() {
    if (!r_) return;
    Sprite::ReleaseTextures(r_);
    LiveTexture::ReleaseTextures(r_);
    TextRaster::Get().Release(r_);
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (ownsRenderer_) {
        SDL_DestroyRenderer(r_);
        if (surface_ && !window_) SDL_FreeSurface(surface_);  // a window's surface is the window's
    }
    surface_ = nullptr;
    window_ = nullptr;
    ownsRenderer_ = false;
    r_ = nullptr;
    width_ = height_ = 0;
    Invalidate();
    if (currentRenderer == this) currentRenderer = nullptr;
}

void Renderer::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    if (window_) {
        InitWindowSurface(window_);  // the old surface went with the resize
        return;
    }
    if (surface_) {
        // CreateOffscreen is static and rebuilds the shared instance, so another instance must not
        // go through it.
        if (this == &Get()) {
            CreateOffscreen(width, height);
            return;
        }
    }
    width_ = width;
    height_ = height;
    Invalidate();
    if (r_ && !surface_) CreateTarget();
}

// Copies the kept frame to the output, which stays the render target for whatever is drawn next.
// Since the texture outlives the frame, this also works when OnRender drew nothing.
void Renderer::Compose() {
    if (!r_ || !target_) return;
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderCopy(r_, target_, nullptr, nullptr);
}

void Renderer::Present(bool whole) {
    if (!r_) return;
    if (window_) {
        // SDL queues its draws; they must reach the surface before its pixels are shown.
        SDL_RenderFlush(r_);
        const bool all = whole || dirty_.empty();
        PresentWindowPixels(window_, surface_, all ? nullptr : dirty_.data(),
                            static_cast<int>(dirty_.size()));
    } else if (!surface_) {
        SDL_RenderPresent(r_);
    }
}

void Renderer::OnWorldReset() {
    visibility_.Clear();
    Invalidate();
}

// A scene was built at the end of the last frame: the sprites its first frame shows start
// decoding now, beside the scene's Start and Update rather than after them.
void Renderer::OnInput() {
    const int scene = World::Get().activeSceneHandle;
    // One attempt per scene handle: it is recorded before the view is checked, so later frames of
    // the same scene do not try again.
    if (scene == preparedScene_) return;
    preparedScene_ = scene;
    View v;
    if (!renderEnabled || !r_ || !MakeView(Camera::main(), width_, height_, v)) return;
    Painter dry(r_, v, Painter::Mode::Dry);
    Sprite::SetDecodeAhead(true);
    DrawSlots(dry, draworder::CollectSlots());
    Sprite::SetDecodeAhead(false);
}

void Renderer::OnRender() {
    frameChanged_ = false;
    View seen;
    float sw = 0, sh = 0;
    Camera::ScreenSize(sw, sh);
    // One walk of the scene for the frame: visibility, signing and drawing share it, unless a
    // visibility report changed the scene.
    std::vector<draworder::Slot> slots = draworder::CollectSlots();
    // Visibility runs even with rendering off or no renderer, which is why it uses the camera's
    // screen size and comes before the check below. When Update returns true the slots are stale
    // and are collected again.
    if (MakeView(Camera::main(), static_cast<int>(sw), static_cast<int>(sh), seen) &&
        visibility_.Update(seen, slots))
        slots = draworder::CollectSlots();
    if (!renderEnabled || !r_) return;
    std::vector<Mark> marks;
    const uint64_t signature = SignFrame(slots, &marks);
    // Nothing is drawn and the kept state stays as it is: the output already shows this frame.
    if (drawnSignature_ == signature) {
        ++framesUnchanged_;
        return;
    }
    // Needs an earlier drawn frame to compare with and an output that still holds its pixels.
    const bool parts = drawnSignature_ && drawsInPlace() && FindChanges(marks);
    if (parts) {
        DrawParts(slots);
    } else {
        // Empty means the whole output to Present and lastFrameDrewOver.
        dirty_.clear();
        DrawFrame(slots);
        drawnPixels_ = static_cast<int64_t>(width_) * height_;
    }
    drawnSignature_ = signature;
    drawnMarks_ = std::move(marks);
    frameChanged_ = true;
    ++framesRendered_;
    TextRaster::Get().EndFrame(Time::frameCount);
}

namespace {
// Folds the box into the hash, so a piece with other bounds counts as another piece. The cast
// keeps a negative coordinate to 32 bits: -1 goes in as 4294967295.
uint64_t MarkKey(const Mark& m) {
    uint64_t k = m.hash;
    for (int v : {m.box.x, m.box.y, m.box.w, m.box.h}) k = (k ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    return k;
}

// Shared edges count: spans 0 to 10 and 10 to 20 touch, while one starting at 11 does not.
bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

// Compares the marks of the last drawn frame with the new ones and fills dirty_ with the areas to
// redraw. False asks the caller for a whole draw, and leaves dirty_ and drawnPixels_ for it to
// set.
bool Renderer::FindChanges(const std::vector<Mark>& now) {
    Camera* cam = Camera::main();
    View v;
    if (!MakeView(cam, width_, height_, v)) return false;
    Painter base(r_, v, Painter::Mode::Sign);
    base.MixColor(ToSdl(cam->backgroundColor));
    const bool sameBase = base.signature() == drawnBase_;
    // Stored even when the answer is false, since the whole draw that follows uses this
    // background.
    drawnBase_ = base.signature();
    if (!sameBase) return false;
    // Pieces that left or came, each with the pixels it covered or covers. The same pieces in
    // another order (a changed overlap) are drawn whole: they may cover each other differently.
    std::unordered_map<uint64_t, int> count;
    // Old pieces count up, new ones down: above 0 has left, below 0 has come, 0 is in both. A
    // piece drawn twice before and once now ends at 1, and its area is redrawn.
    for (const Mark& m : drawnMarks_) ++count[MarkKey(m)];
    for (const Mark& m : now) --count[MarkKey(m)];
    std::vector<SDL_Rect> rects;
    const SDL_Rect all{0, 0, width_, height_};
    auto add = [&](const Mark& m) {
        SDL_Rect r;
        if (m.box.w > 0 && m.box.h > 0 && SDL_IntersectRect(&m.box, &all, &r)) rects.push_back(r);
    };
    for (const Mark& m : drawnMarks_)
        if (count[MarkKey(m)] > 0) add(m);
    for (const Mark& m : now)
        if (count[MarkKey(m)] < 0) add(m);
    // The signature differs but no visible area explains it, as with a pure change of order.
    if (rects.empty()) return false;
    // The pieces in both frames must also keep their order: drawn only in the changed parts, a
    // reordered overlap elsewhere would keep its old look.
    std::vector<uint64_t> kept;
    kept.reserve(now.size());
    for (const Mark& m : drawnMarks_)
        if (count[MarkKey(m)] == 0) kept.push_back(MarkKey(m));
    size_t next = 0;
    for (const Mark& m : now) {
        const uint64_t k = MarkKey(m);
        if (count[k] != 0) continue;
        // With A, B before and B, A, C now, kept is A, B; the first piece now is B, so the frame
        // is drawn whole.
        if (next >= kept.size() || kept[next] != k) return false;
        ++next;
    }
    // Rectangles that touch become one, until none do.
    for (bool merged = true; merged;) {
        // The search starts over after each union, because the grown rectangle may touch one
        // already passed. At the end no two overlap, so the area below counts no pixel twice.
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (Touch(rects[i], rects[j])) {
                    SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    int64_t area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<int64_t>(r.w) * r.h;
    // Parts are worth it up to 16 rectangles and half the output: at 800 x 600, 240000 pixels are
    // still drawn in parts, 240001 are not.
    if (rects.size() > 16 || area * 2 > static_cast<int64_t>(width_) * height_) return false;
    dirty_ = std::move(rects);
    drawnPixels_ = area;
    return true;
}

// Call after FindChanges returned true: that proves there is a camera and a view, which are not
// checked again here.
void Renderer::DrawParts(const std::vector<draworder::Slot>& slots) {
    Camera* cam = Camera::main();
    View v;
    MakeView(cam, width_, height_, v);
    const SDL_Color bg = ToSdl(cam->backgroundColor);
    // Adds up over parts and passes, whereas DrawFrame keeps the count of its last pass.
    drawCalls_ = 0;
    for (const SDL_Rect& part : dirty_) {
        for (int pass = 0; pass < 2; ++pass) {
            Sprite::SetDecodeAhead(pass == 0);
            Painter painter(r_, v, Painter::Mode::Draw, surface_);
            if (pass == 0) painter.SkipPaintOncePending();
            painter.Limit(part);
            // The part still holds the last frame's pixels; without this, blended pieces would mix
            // with them.
            painter.Fill(part, bg);
            DrawSlots(painter, slots);
            drawCalls_ += painter.drawCalls;
            Sprite::SetDecodeAhead(false);
            SDL_RenderFlush(r_);
            SDL_RenderSetClipRect(r_, nullptr);
            // With nothing left to decode the first pass painted everything; otherwise the part is
            // filled and drawn again after the upload.
            if (Sprite::DecodesPending() == 0) break;
            Sprite::UploadPending(r_);
        }
    }
}

// Here a shared edge is not enough: a part ending at x 10 does not meet a rectangle starting
// there.
bool Renderer::lastFrameDrewOver(const SDL_Rect& r) const {
    if (dirty_.empty()) return true;
    for (const SDL_Rect& part : dirty_)
        if (SDL_HasIntersection(&part, &r)) return true;
    return false;
}

// Signs the current scene without painting or touching the kept state; false until a frame has
// been drawn.
bool Renderer::ShowsTheSceneAsItIs() {
    if (!r_ || !drawnSignature_) return false;
    return SignFrame(draworder::CollectSlots(), nullptr) == *drawnSignature_;
}

// Without a view it returns 0 and adds no marks, so frames without a camera compare equal and the
// black one is drawn once. The background is mixed in first, as no slot stands for it.
uint64_t Renderer::SignFrame(const std::vector<draworder::Slot>& slots, std::vector<Mark>* marks) {
    Camera* cam = Camera::main();
    View v;
    if (!MakeView(cam, width_, height_, v)) return 0;
    Painter signer(r_, v, Painter::Mode::Sign);
    signer.MixColor(ToSdl(cam->backgroundColor));
    signer.KeepMarks(marks);
    DrawSlots(signer, slots);
    return signer.signature();
}

void Renderer::DrawFrame(const std::vector<draworder::Slot>& slots) {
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
        // Direct writes go to the surface, so they are allowed just when no target texture
        // receives the frame.
        Painter painter(r_, v, Painter::Mode::Draw, target_ ? nullptr : surface_);
        if (pass == 0) painter.SkipPaintOncePending();
        if (haveView) DrawSlots(painter, slots);
        drawCalls_ = painter.drawCalls;
        Sprite::SetDecodeAhead(false);
        if (Sprite::DecodesPending() == 0) break;
        Sprite::UploadPending(r_);
    }
    // Later draws, Compose among them, go to the real output again.
    if (target_) SDL_SetRenderTarget(r_, nullptr);
}

}  // namespace engine

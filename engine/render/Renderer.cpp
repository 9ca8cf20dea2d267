#include "engine/render/Renderer.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawers.h"
#include "engine/render/LiveTexture.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRaster.h"

namespace engine {
namespace {
Renderer* currentRenderer = nullptr;
}  // namespace

Renderer::~Renderer() {
    Shutdown();
}

Renderer& Renderer::Get() {
    static auto* r = new Renderer();
    return *r;
}

Renderer* Renderer::current() {
    return currentRenderer;
}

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

void Renderer::Compose() {
    if (!r_ || !target_) return;
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderCopy(r_, target_, nullptr, nullptr);
}

void Renderer::Present() {
    if (!r_) return;
    if (window_) {
        SDL_RenderFlush(r_);
        SDL_UpdateWindowSurface(window_);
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
    if (scene == preparedScene_) return;
    preparedScene_ = scene;
    View v;
    if (!renderEnabled || !r_ || !MakeView(Camera::main(), width_, height_, v)) return;
    Painter dry(r_, v, Painter::Mode::Dry);
    Sprite::SetDecodeAhead(true);
    DrawSlots(dry);
    Sprite::SetDecodeAhead(false);
}

void Renderer::OnRender() {
    frameChanged_ = false;
    View seen;
    float sw = 0, sh = 0;
    Camera::ScreenSize(sw, sh);
    if (MakeView(Camera::main(), static_cast<int>(sw), static_cast<int>(sh), seen)) visibility_.Update(seen);
    if (!renderEnabled || !r_) return;
    const uint64_t signature = SignFrame();
    if (drawnSignature_ == signature) {
        ++framesUnchanged_;
        return;
    }
    DrawFrame();
    drawnSignature_ = signature;
    frameChanged_ = true;
    ++framesRendered_;
    TextRaster::Get().EndFrame(Time::frameCount);
}

uint64_t Renderer::SignFrame() {
    Camera* cam = Camera::main();
    View v;
    if (!MakeView(cam, width_, height_, v)) return 0;
    Painter signer(r_, v, Painter::Mode::Sign);
    signer.MixColor(ToSdl(cam->backgroundColor));
    DrawSlots(signer);
    return signer.signature();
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
        Painter painter(r_, v, Painter::Mode::Draw, target_ ? nullptr : surface_);
        if (haveView) DrawSlots(painter);
        drawCalls_ = painter.drawCalls;
        Sprite::SetDecodeAhead(false);
        if (Sprite::DecodesPending() == 0) break;
        Sprite::UploadPending(r_);
    }
    if (target_) SDL_SetRenderTarget(r_, nullptr);
}

}  // namespace engine

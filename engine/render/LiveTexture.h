#pragma once
// A picture whose pixels change while it is shown (a playing video). A RawImage draws it in place
// of its texture; it is never baked for the software renderer, whose copies would go stale.
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class LiveTexture {
  public:
    LiveTexture();
    virtual ~LiveTexture();
    LiveTexture(const LiveTexture&) = delete;
    LiveTexture& operator=(const LiveTexture&) = delete;

    // The texture for this renderer with the newest pixels uploaded; null while there is nothing
    // to show. Called by the renderer on the main thread while it draws.
    virtual SDL_Texture* Texture(SDL_Renderer* r) = 0;
    // Drops what was made for a renderer that is going away.
    virtual void Release(SDL_Renderer* r) = 0;

    // Unique per picture for the whole run, and bumped whenever its pixels change: frames that
    // show it are drawn again only then.
    uint64_t serial() const { return serial_; }
    uint64_t revision() const { return revision_; }

    // Every live texture's share of a renderer's textures; the renderer calls it before it goes.
    static void ReleaseTextures(SDL_Renderer* r);

  protected:
    // Who sets new pixels calls this.
    void PixelsChanged() { ++revision_; }

  private:
    uint64_t serial_;
    uint64_t revision_ = 0;
};

}  // namespace engine

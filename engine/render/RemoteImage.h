#pragma once
// Images that come from outside (downloads), made into sprites. Their bytes are decoded within the
// limits of RemoteImageDecode, in a background job: the game keeps its frames while one decodes.
#include <string>
#include <string_view>

#include "engine/core/BackgroundJob.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/RemoteImageDecode.h"
#include "engine/render/Sprite.h"

namespace engine {

class RemoteImage {
  public:
    static constexpr int kMaxSide = RemoteImageLimits::kMaxSide;
    static constexpr long long kMaxPixels = RemoteImageLimits::kMaxPixels;

    // The kind and size the bytes declare; kind None with `error` set when they are not a PNG or
    // JPEG whose header can be read.
    static ImageHeader Inspect(std::string_view bytes, std::string& error) {
        return InspectImageHeader(bytes, error);
    }
    // A sprite from the bytes, decoded here and now, or null with `error` saying why in one line.
    // A box given (sides above 0) keeps the picture at most that size, in its proportions: the
    // memory it takes is then that of the place it is drawn in.
    static SpriteRef Decode(const std::string& name, const std::string& bytes, std::string& error,
                            int maxWidth = 0, int maxHeight = 0);

    // A decode running in a background job. Made and taken on the main thread; dropped before it
    // is taken, it waits for the job and frees what it made.
    class Decoding {
      public:
        Decoding(std::string name, std::string bytes, int maxWidth = 0, int maxHeight = 0);
        ~Decoding();
        Decoding(Decoding&&) = default;
        Decoding& operator=(Decoding&&) = delete;

        bool Ready() const { return job_.Ready(); }
        // The sprite (waiting for the job if it is not ready), or null with `error`; once.
        SpriteRef Take(std::string& error);
        // Decodings made and not yet taken or dropped (for tests and the developer).
        static int Untaken() { return untaken_; }

      private:
        struct Result {
            SDL_Surface* pixels = nullptr;
            std::string error;
        };
        std::string name_;
        Background<Result> job_;
        static inline int untaken_ = 0;  // main thread only
    };

    // On: a caller takes each decode in the frame it starts it (headless runs, so that a run
    // repeats to the frame). Off (a window): it polls Ready each frame.
    static void SetLockstep(bool on) { lockstep_ = on; }
    static bool lockstep() { return lockstep_; }

  private:
    static inline bool lockstep_ = false;
};

}  // namespace engine

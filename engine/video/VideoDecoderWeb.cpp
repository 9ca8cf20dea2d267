// The browser's own decoder: the bytes become a muted <video> element of the page, which plays on
// its own clock; each frame the newest picture it shows is drawn into a canvas, read back and
// queued as a YUV frame, due at once. Only the containers the desktop opens are handed over (MP4
// and its kin, Matroska and WebM), and a picture larger than the desktop allows fails the same way.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, VideoOpen, (const uint8_t* data, int size, int loop), {
    const videos = Module.pelluxVideos || (Module.pelluxVideos = {next: 1, all: new Map()});
    const id = videos.next++;
    const v = document.createElement("video");
    const rec = {v: v, url: URL.createObjectURL(new Blob([HEAPU8.slice(data, data + size)])),
                 canvas: null, error: "", fresh: false, ended: false, shown: -1};
    v.muted = true;
    v.loop = !!loop;
    v.playsInline = true;
    v.preload = "auto";
    v.onerror = function() {
        const e = v.error;
        rec.error = "the browser cannot play the video" + (e ? " (" + e.code + (e.message ? ": " + e.message : "") + ")" : "");
    };
    v.onended = function() { rec.ended = true; };
    const watch = function() {
        rec.fresh = true;
        if (videos.all.has(id)) v.requestVideoFrameCallback(watch);
    };
    if (v.requestVideoFrameCallback) v.requestVideoFrameCallback(watch);
    v.src = rec.url;
    v.play().catch(function(e) { if (!rec.error) rec.error = "the video does not start: " + e; });
    videos.all.set(id, rec);
    return id;
});

// 0 opening, 1 a picture not taken yet, 2 nothing new, 3 ended, 4 failed.
EM_JS(int, VideoState, (int id), {
    const rec = Module.pelluxVideos.all.get(id);
    if (rec.error) return 4;
    const v = rec.v;
    if (v.readyState < 2 || !v.videoWidth) return 0;
    const fresh = v.requestVideoFrameCallback ? rec.fresh : v.currentTime !== rec.shown;
    if (fresh) return 1;
    return rec.ended ? 3 : 2;
});

EM_JS(int, VideoWidth, (int id), { return Module.pelluxVideos.all.get(id).v.videoWidth; });
EM_JS(int, VideoHeight, (int id), { return Module.pelluxVideos.all.get(id).v.videoHeight; });

// The picture shown now, as RGBA into `out` (width x height x 4 bytes).
EM_JS(void, VideoGrab, (int id, uint8_t* out, int width, int height), {
    const rec = Module.pelluxVideos.all.get(id);
    if (!rec.canvas || rec.canvas.width !== width || rec.canvas.height !== height) {
        rec.canvas = document.createElement("canvas");
        rec.canvas.width = width;
        rec.canvas.height = height;
        rec.ctx = rec.canvas.getContext("2d", {willReadFrequently: true});
    }
    rec.ctx.drawImage(rec.v, 0, 0, width, height);
    HEAPU8.set(rec.ctx.getImageData(0, 0, width, height).data, out);
    rec.fresh = false;
    rec.shown = rec.v.currentTime;
});

EM_JS(int, VideoErrorBytes, (int id), {
    return lengthBytesUTF8(Module.pelluxVideos.all.get(id).error) + 1;
});
EM_JS(void, VideoErrorText, (int id, char* out, int size), {
    stringToUTF8(Module.pelluxVideos.all.get(id).error, out, size);
});

EM_JS(void, VideoClose, (int id), {
    const videos = Module.pelluxVideos;
    const rec = videos.all.get(id);
    if (!rec) return;
    videos.all.delete(id);
    rec.v.pause();
    rec.v.removeAttribute("src");
    rec.v.load();
    URL.revokeObjectURL(rec.url);
});
// clang-format on

// The containers the desktop's decoder accepts, by their first bytes.
bool KnownContainer(const std::vector<uint8_t>& b) {
    const bool isoMedia = b.size() >= 12 && std::memcmp(b.data() + 4, "ftyp", 4) == 0;
    const bool matroska = b.size() >= 4 && b[0] == 0x1A && b[1] == 0x45 && b[2] == 0xDF && b[3] == 0xA3;
    return isoMedia || matroska;
}

uint8_t Clamp(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// RGBA to the planes VideoTexture uploads (BT.601, video range), chroma from each 2 x 2 block.
void ToYuv(const std::vector<uint8_t>& rgba, VideoFrame& f) {
    const int w = f.width, h = f.height, cw = f.chromaWidth(), ch = f.chromaHeight();
    f.y.resize(static_cast<size_t>(w) * h);
    f.u.assign(static_cast<size_t>(cw) * ch, 128);
    f.v.assign(static_cast<size_t>(cw) * ch, 128);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = &rgba[(static_cast<size_t>(row) * w + col) * 4];
            f.y[static_cast<size_t>(row) * w + col] =
                Clamp(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    for (int row = 0; row < ch; ++row)
        for (int col = 0; col < cw; ++col) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int y = row * 2 + dy, x = col * 2 + dx;
                    if (y >= h || x >= w) continue;
                    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            r /= n;
            g /= n;
            b /= n;
            const size_t at = static_cast<size_t>(row) * cw + col;
            f.u[at] = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            f.v[at] = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
}

// Every live decoder takes the newest picture before the frame's Update looks for it.
class VideoPump : public EngineSystem {
  public:
    static VideoPump& Get() {
        static auto* pump = [] {
            auto* p = new VideoPump();
            World::Get().AddSystem(p);
            return p;
        }();
        return *pump;
    }
    std::vector<std::pair<const void*, std::function<void()>>> decoders;
    void OnInput() override {
        auto now = decoders;
        for (auto& [who, pull] : now) pull();
    }
};

}  // namespace

VideoDecoder::VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes, Options options)
    : bytes_(std::move(bytes)), options_(options) {
    options_.queueCapacity = std::max<size_t>(1, options_.queueCapacity);
    if (!bytes_ || bytes_->empty()) {
        Fail("the video is empty");
        return;
    }
    if (!KnownContainer(*bytes_)) {
        Fail("the video is not a playable container: neither MP4 nor Matroska/WebM");
        return;
    }
    const int id = VideoOpen(bytes_->data(), static_cast<int>(bytes_->size()), options_.loop ? 1 : 0);
    VideoPump::Get().decoders.emplace_back(this, [this, id] {
        if (state_ == State::Failed || state_ == State::Ended) return;
        switch (VideoState(id)) {
            case 4: {
                const int n = VideoErrorBytes(id);
                std::string why(static_cast<size_t>(n), '\0');
                VideoErrorText(id, why.data(), n);
                why.resize(static_cast<size_t>(n - 1));
                Fail(why);
                return;
            }
            case 1:
                break;
            case 3:
                state_ = State::Ended;
                return;
            default:
                return;
        }
        const int w = VideoWidth(id), h = VideoHeight(id);
        if (w > options_.maxWidth || h > options_.maxHeight) {
            Fail("the video's size " + std::to_string(w) + " x " + std::to_string(h) + " is not allowed");
            return;
        }
        state_ = State::Playing;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        VideoGrab(id, rgba.data(), w, h);
        auto frame = FreeFrame();
        frame->width = w;
        frame->height = h;
        frame->time = 0;  // the element keeps the clip's time: its newest picture is always due
        ToYuv(rgba, *frame);
        std::lock_guard lock(mutex_);
        // The queue holds what the game has not taken yet; the oldest goes first.
        while (queue_.size() >= options_.queueCapacity) {
            free_.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        queue_.push_back(std::move(frame));
        ++decoded_;
    });
    elementId_ = id;
}

VideoDecoder::~VideoDecoder() {
    auto& all = VideoPump::Get().decoders;
    std::erase_if(all, [this](const auto& d) { return d.first == this; });
    if (elementId_) VideoClose(elementId_);
}

}  // namespace engine

// Makes the cross-promotion test media of our own: the promoted app's icon and banner (PNG) and a
// short looping clip in which tiles slide over a shifting background and a bar fills with time, so
// every frame differs from the one before: MPEG-4 part 2 in an MP4 container, and the same clip
// as VP8 in WebM, which browsers play as well as the desktop's decoder.
//   make_promo_media [OUTPUT_DIR]     (default: assets/promo)
//   make_promo_media --clip FILE --codec NAME --pix-fmt FORMAT --size WxH --frames N [--rotate DEG]
//                                     one clip of that kind, for test fixtures and fuzz seeds;
//                                     the container by the file's extension (.mp4 .mov .mkv .webm);
//                                     --rotate tags it to be shown turned DEG clockwise
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Also the encoder's time base, so a timestamp is simply a frame number and the default 60 frames
// last two seconds.
constexpr int kFps = 30;

// The defaults describe the promotion clip itself; the WebM one changes only the codec. The
// container is not kept here, since it follows from the file name.
struct ClipSpec {
    std::string codec = "mpeg4";
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
    int width = 320, height = 180, frames = 60;
    int rotate = 0;  // degrees clockwise the player is to turn it, as a phone's camera tags it
};
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Channels run from 0 to 1 and are scaled to bytes only when a pixel is written.
struct Rgb {
    double r, g, b;
};

// Gives a at t = 0 and b at t = 1. t is not clamped, so callers keep it within that range.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A small RGBA painter over an SDL surface.
class Paint {
  public:
    explicit Paint(SDL_Surface* s) : s_(s) {}
    void Pixel(int x, int y, Rgb c, double a = 1) {
        // Clipping happens here, so the shapes may reach over the edges of the surface without
        // checks of their own.
        if (x < 0 || y < 0 || x >= s_->w || y >= s_->h || a <= 0) return;
        auto* px = reinterpret_cast<Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
        // Blends towards the colour by k: a channel at 0 with a target of 200 and k = 0.5 becomes
        // 100.
        const double k = std::min(a, 1.0);
        px[0] = static_cast<Uint8>(px[0] + (c.r * 255 - px[0]) * k);
        px[1] = static_cast<Uint8>(px[1] + (c.g * 255 - px[1]) * k);
        px[2] = static_cast<Uint8>(px[2] + (c.b * 255 - px[2]) * k);
        // Alpha keeps the larger of old and new, so a soft edge drawn over an opaque pixel leaves
        // it opaque.
        px[3] = static_cast<Uint8>(std::max<double>(px[3], 255 * k));
    }
    void Gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < s_->h; ++y)
            for (int x = 0; x < s_->w; ++x) Pixel(x, y, Mix(top, bottom, static_cast<double>(y) / s_->h));
    }
    // A rounded tile with soft edges, centred on (cx, cy).
    void Tile(double cx, double cy, double half, double radius, Rgb c, double a = 1) {
        // One pixel wider than the tile on each side, to take in the soft edge.
        for (int y = static_cast<int>(cy - half - 1); y <= static_cast<int>(cy + half + 1); ++y)
            for (int x = static_cast<int>(cx - half - 1); x <= static_cast<int>(cx + half + 1); ++x) {
                // Distance from the pixel's centre to an inner square of half - radius, zero
                // inside it. With half 30 and radius 10 that square reaches 20 from the centre,
                // and only the band beyond it is rounded.
                double dx = std::max(std::fabs(x + 0.5 - cx) - (half - radius), 0.0);
                double dy = std::max(std::fabs(y + 0.5 - cy) - (half - radius), 0.0);
                // Negative inside the tile, zero on its outline, positive outside. When half
                // equals radius the inner square shrinks to a point and the tile is a circle.
                double d = std::sqrt(dx * dx + dy * dy) - radius;
                // Coverage falls from 1 to 0 over one pixel across the outline: d = -0.5 gives 1,
                // d = 0 gives 0.5 and d = 0.5 gives 0.
                Pixel(x, y, c, a * std::clamp(0.5 - d, 0.0, 1.0));
            }
    }
    void Bar(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Pixel(i, j, c);
    }
    // Centres the text on (cx, cy). If the font cannot be opened the label is left out and drawing
    // goes on.
    void Label(const std::string& text, int size, int cx, int cy, Rgb c) {
        TTF_Font* f = TTF_OpenFont(kFont, size);
        if (!f) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(
            f, text.c_str(), SDL_Color{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255});
        if (t) {
            SDL_Rect dst{cx - t->w / 2, cy - t->h / 2, t->w, t->h};
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(t, nullptr, s_, &dst);
            SDL_FreeSurface(t);
        }
        TTF_CloseFont(f);
    }

  private:
    SDL_Surface* s_;
};

// Shared by icon, banner and clip, so the tiles have the same colours in the same order in all
// three.
const Rgb kTiles[4] = {{0.98, 0.74, 0.22}, {0.36, 0.78, 0.45}, {0.35, 0.62, 0.98}, {0.93, 0.36, 0.42}};

SDL_Surface* NewSurface(int w, int h) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine. Both Pixel and the
    // AV_PIX_FMT_RGBA input of the scaler depend on it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Takes over the surface and frees it whether or not the write succeeds, so the caller must not
// touch it afterwards.
bool SavePng(SDL_Surface* s, const std::filesystem::path& path) {
    bool ok = s && IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "make_promo_media: cannot write %s\n", path.string().c_str());
    SDL_FreeSurface(s);
    return ok;
}

bool MakeIcon(const std::filesystem::path& path) {
    SDL_Surface* s = NewSurface(192, 192);
    Paint p(s);
    p.Tile(96, 96, 94, 34, {0.20, 0.16, 0.38});
    // Two by two: i % 2 picks the column and i / 2 the row, giving centres at 60 and 132 and a gap
    // of 12 pixels between tiles 60 wide.
    for (int i = 0; i < 4; ++i) p.Tile(60 + (i % 2) * 72, 60 + (i / 2) * 72, 30, 10, kTiles[i]);
    return SavePng(s, path);
}

bool MakeBanner(const std::filesystem::path& path) {
    SDL_Surface* s = NewSurface(640, 160);
    Paint p(s);
    p.Gradient({0.26, 0.20, 0.48}, {0.12, 0.09, 0.26});
    // Even tiles sit at y = 102 and odd ones at 58, which makes a zigzag around the middle line at
    // 80.
    for (int i = 0; i < 4; ++i) p.Tile(52 + i * 30, 80 + (i % 2 ? -22 : 22), 22, 7, kTiles[i]);
    p.Label("NEW PUZZLE", 46, 390, 58, {1, 1, 1});
    // The button is a bar with a circle of radius 14 at each end. The bar spans x 314 to 466 and y
    // 104 to 132, so it meets both circles at their centres, and its middle, (390, 118), is where
    // the label goes.
    p.Tile(314, 118, 14, 14, {0.98, 0.74, 0.22});
    p.Tile(466, 118, 14, 14, {0.98, 0.74, 0.22});
    p.Bar(314, 104, 152, 28, {0.98, 0.74, 0.22});
    p.Label("PLAY FREE", 22, 390, 118, {0.2, 0.12, 0.05});
    return SavePng(s, path);
}

// The picture depends only on n, frames and the surface size, so frames can be drawn in any order.
// frames must be above zero because it is a divisor.
void DrawClipFrame(SDL_Surface* s, int n, int frames) {
    SDL_FillRect(s, nullptr, 0);
    Paint p(s);
    // Never reaches 1: frame number `frames` would equal frame 0, so the background and tiles run
    // on smoothly when the clip repeats.
    const double t = static_cast<double>(n) / frames;  // 0..1 over the loop
    // The layout is made for a width of 320, and everything scales with the width alone; at 640
    // wide k is 2.
    const double k = s->w / 320.0;
    const double wave = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    p.Gradient(Mix({0.28, 0.18, 0.50}, {0.12, 0.32, 0.52}, wave), {0.08, 0.06, 0.16});
    for (int i = 0; i < 4; ++i) {
        // Each tile is a quarter turn ahead of the one before, so they rise and fall as a wave.
        const double phase = t * 2 * M_PI + i * M_PI / 2;
        p.Tile(k * (60 + i * 66), k * (86 + 34 * std::sin(phase)), k * 24, k * 8, kTiles[i]);
    }
    const int bar = std::max(2, static_cast<int>(10 * k));
    p.Bar(0, s->h - bar, s->w, bar, {0.1, 0.08, 0.2});
    // n + 1 fills the whole width on the last frame and shows a little on the first: 320 * 1 / 60
    // = 5 pixels. Multiplying before dividing keeps the integer result from being zero.
    p.Bar(0, s->h - bar, s->w * (n + 1) / frames, bar, {0.98, 0.74, 0.22});
}

// Always false, so that a check can be written as `condition || Fail(...)` or returned directly.
bool Fail(const char* what) {
    std::fprintf(stderr, "make_promo_media: %s\n", what);
    return false;
}

// Sends one frame and writes out all packets that are ready, which may be none. A null frame tells
// the encoder that no more will come, and the loop then drains what it still holds.
bool Encode(AVCodecContext* enc, AVFrame* frame, AVPacket* pkt, AVFormatContext* out, AVStream* st) {
    if (avcodec_send_frame(enc, frame) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(enc, pkt);
        // EAGAIN means the encoder wants another frame and EOF that it is drained; both are normal
        // ends.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // Without a duration the last frame falls outside the clip's edit list.
        if (pkt->duration <= 0) pkt->duration = 1;
        // The muxer may choose its own time base when it writes the header. In WebM's milliseconds
        // frame 3 becomes 100. The duration above is set first because it too is counted in frames
        // here.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        if (av_interleaved_write_frame(out, pkt) < 0) return false;
    }
}

bool MakeClip(const std::filesystem::path& path, const ClipSpec& spec) {
    const AVCodec* codec = avcodec_find_encoder_by_name(spec.codec.c_str());
    if (!codec) return Fail(("no encoder " + spec.codec + " in this libavcodec").c_str());
    const int kClipW = spec.width, kClipH = spec.height;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, path.string().c_str()) < 0 || !out)
        return Fail("no muxer for that file name");
    // The same bytes on every run: a Matroska or WebM header otherwise gets a random segment id.
    if (std::string(out->oformat->name) == "webm" || std::string(out->oformat->name) == "matroska")
        out->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* st = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = kClipW;
    enc->height = kClipH;
    enc->time_base = {1, kFps};
    enc->framerate = {kFps, 1};
    enc->pix_fmt = spec.format;
    enc->gop_size = 15;
    // Without B-frames, packets leave the encoder in the order in which they are shown.
    enc->max_b_frames = 0;
    enc->bit_rate = 200000;
    enc->thread_count = 1;
    // Has to be set before the encoder is opened, as that is when it produces its header data;
    // copying the parameters then hands that data to the stream.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok =
        avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, enc) >= 0;
    st->time_base = enc->time_base;
    if (ok && spec.rotate) {
        // Nine 32-bit values, attached before the header is written so that the muxer can store
        // them. A rotation of 0 adds no matrix.
        auto* matrix =
            reinterpret_cast<int32_t*>(av_stream_new_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, 9 * 4));
        ok = matrix != nullptr;
        if (ok) av_display_rotation_set(matrix, -spec.rotate);
    }
    // From here on each step runs only if all earlier ones succeeded, and a failure falls through
    // to the cleanup at the end instead of returning early.
    ok = ok && avio_open(&out->pb, path.string().c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    SDL_Surface* rgba = NewSurface(kClipW, kClipH);
    SwsContext* sws = sws_getContext(kClipW, kClipH, AV_PIX_FMT_RGBA, kClipW, kClipH, spec.format,
                                     SWS_BICUBIC, nullptr, nullptr, nullptr);
    // Format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame->format = enc->pix_fmt;
    frame->width = kClipW;
    frame->height = kClipH;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0 && sws && rgba;
    for (int n = 0; ok && n < spec.frames; ++n) {
        DrawClipFrame(rgba, n, spec.frames);
        // The encoder may still hold a reference to the previous picture. This gives the frame a
        // buffer of its own before the scaler overwrites it.
        ok = av_frame_make_writable(frame) >= 0;
        const uint8_t* src[1] = {static_cast<uint8_t*>(rgba->pixels)};
        int pitch[1] = {rgba->pitch};
        sws_scale(sws, src, pitch, 0, kClipH, frame->data, frame->linesize);
        frame->pts = n;
        ok = ok && Encode(enc, frame, pkt, out, st);
    }
    // The null frame drains the encoder, and its last packets must be written before the trailer
    // closes the container.
    ok = ok && Encode(enc, nullptr, pkt, out, st) && av_write_trailer(out) >= 0;
    sws_freeContext(sws);
    SDL_FreeSurface(rgba);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    // Freeing the format context does not close the file, so this has to come first.
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    if (!ok) return Fail(("cannot write " + path.string()).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Fail returns false, so this prints the message and exits with 1.
    if (TTF_Init() != 0) return Fail("no font renderer") ? 0 : 1;
    bool ok = true;
    if (argc > 1 && std::string(argv[1]) == "--clip") {
        std::filesystem::path out;
        ClipSpec spec;
        // Starts at 1 so that --clip and its file are read as a pair like the other options. The
        // first bad value ends the loop.
        for (int i = 1; i + 1 < argc && ok; i += 2) {
            const std::string key = argv[i], value = argv[i + 1];
            if (key == "--clip") {
                out = value;
            } else if (key == "--codec") {
                spec.codec = value;
            } else if (key == "--pix-fmt") {
                spec.format = av_get_pix_fmt(value.c_str());
                ok = spec.format != AV_PIX_FMT_NONE || Fail("unknown pixel format");
            } else if (key == "--size") {
                ok = std::sscanf(value.c_str(), "%dx%d", &spec.width, &spec.height) == 2 ||
                     Fail("size is WxH");
            } else if (key == "--frames") {
                // atoi gives 0 for text that is not a number, and the lower bound of 1 keeps
                // DrawClipFrame from dividing by zero.
                spec.frames = std::max(1, std::atoi(value.c_str()));
            } else if (key == "--rotate") {
                spec.rotate = std::atoi(value.c_str());
            } else {
                ok = Fail("unknown option");
            }
        }
        ok = ok && !out.empty() && MakeClip(out, spec);
    } else {
        const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/promo";
        std::filesystem::create_directories(dir);
        ok = MakeIcon(dir / "promo_icon.png");
        // The call stands before `&& ok`, so each file is still attempted after an earlier one
        // failed, while the failure is kept for the exit code.
        ok = MakeBanner(dir / "promo_banner.png") && ok;
        ok = MakeClip(dir / "promo_clip.mp4", ClipSpec{}) && ok;
        ClipSpec web;
        web.codec = "libvpx";
        ok = MakeClip(dir / "promo_clip.webm", web) && ok;
        if (ok) std::printf("make_promo_media: wrote %s\n", dir.string().c_str());
    }
    TTF_Quit();
    return ok ? 0 : 1;
}

/*
 * Decodes a clip from memory with FFmpeg on a worker thread and queues its pictures as 4:2:0
 * planes. The constructor starts Run, which opens the container through ReadPacket and Seek, picks
 * one picture stream, then alternates between reading a packet and draining the decoder. A picture
 * gets a playback time, waits for room, is copied or converted into a spare frame, turned if
 * needed and queued. The queue, the pool and the error text are shared under mutex_; stop_ is
 * atomic because FFmpeg's loops poll it too, and the destructor sets it before joining.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/video/FfmpegLibrary.h"

namespace engine {
namespace {

// The FFmpeg functions; Run has them loaded before anything calls this.
const Ffmpeg& Ff() {
    std::string unused;
    return *LoadFfmpeg(unused);
}

// The containers and picture codecs a promotion video may use; nothing else is probed or opened.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* kCodecs = "h264,hevc,vp8,vp9,av1,libdav1d,mpeg4";
constexpr int kReadBuffer = 32 * 1024;

// Borrows the clip's bytes; the decoder's bytes_ keeps them alive until the worker has been
// joined.
struct MemoryReader {
    const uint8_t* data;
    int64_t size;
    int64_t pos = 0;
};

// Copies up to n bytes from the current position. For a clip of 100000 bytes read 32768 at a time,
// the fourth call returns the last 1696 and the fifth the end-of-file code, which FFmpeg expects
// instead of 0.
int ReadPacket(void* opaque, uint8_t* buf, int n) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const int64_t left = r->size - r->pos;
    if (left <= 0) return AVERROR_EOF;
    const int take = static_cast<int>(std::min<int64_t>(n, left));
    std::memcpy(buf, r->data + r->pos, static_cast<size_t>(take));
    r->pos += take;
    return take;
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    // FFmpeg may add this flag to any of the modes below, and the switch would then match none of
    // them.
    whence &= ~AVSEEK_FORCE;
    int64_t to;
    switch (whence) {
        case AVSEEK_SIZE:
            // A question about the length, not a move: the position stays as it is.
            return r->size;
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = r->pos + offset;
            break;
        case SEEK_END:
            to = r->size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // The position just past the last byte is allowed; the next read then reports the end.
    if (to < 0 || to > r->size) return AVERROR(EINVAL);
    r->pos = to;
    return to;
}

// FFmpeg asks this inside its longer loops (probing, reading): a decoder being destroyed stops
// it there instead of waiting for the whole clip to be read.
int Interrupted(void* opaque) {
    return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

// A container asking to open another resource gets nothing.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, buf, sizeof buf);
    return buf;
}

// Everything FFmpeg hands out for one decode, released in the right order.
struct Session {
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~Session() {
        // The format context goes before the reader, since its pb points at it. These calls need
        // the loaded function table, so a Session may only be made after LoadFfmpeg has succeeded.
        Ff().av_frame_free(&frame);
        Ff().av_packet_free(&packet);
        Ff().sws_freeContext(sws);
        Ff().avcodec_free_context(&codec);
        if (format) Ff().avformat_close_input(&format);  // does not touch a custom reader
        if (io) {
            // Freed through the context, because FFmpeg may have replaced the buffer it was given
            // with another.
            Ff().av_freep(&io->buffer);
            Ff().avio_context_free(&io);
        }
    }
};

// The picture codecs by their names (a decoder of another name, such as libdav1d, decodes one).
constexpr const char* kCodecNames[] = {"h264", "hevc", "vp8", "vp9", "av1", "mpeg4"};

// A w x h plane turned a quarter clockwise (90), a half (180) or three quarters (270).
void TurnPlane(std::vector<uint8_t>& plane, std::vector<uint8_t>& scratch, int w, int h, int degrees) {
    scratch.resize(plane.size());
    // Width of the turned plane. Turning a 3 x 2 plane by 90 gives rows of 2: the bottom left
    // pixel (0, 1) lands at (0, 0) and the top left one at (1, 0).
    const int outW = degrees == 180 ? w : h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int ox = x, oy = y;
            if (degrees == 90) ox = h - 1 - y, oy = x;
            if (degrees == 180) ox = w - 1 - x, oy = h - 1 - y;
            if (degrees == 270) ox = y, oy = w - 1 - x;
            scratch[static_cast<size_t>(oy) * outW + ox] = plane[static_cast<size_t>(y) * w + x];
        }
    // The old plane's storage becomes the scratch for the next turn, which saves an allocation per
    // plane.
    plane.swap(scratch);
}

// Rows in FFmpeg's frames can be padded, so the source advances by pitch and the packed copy by w.
// The offset is signed because a pitch may be negative, for rows stored bottom up.
void CopyPlane(std::vector<uint8_t>& dst, const uint8_t* src, int pitch, int w, int h) {
    dst.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        std::memcpy(dst.data() + static_cast<size_t>(row) * w, src + static_cast<ptrdiff_t>(row) * pitch,
                    static_cast<size_t>(w));
}

}  // namespace

VideoDecoder::VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes, Options options)
    : bytes_(std::move(bytes)), options_(options) {
    // With a capacity of 0 WaitForRoom could only end by being stopped, and no frame would ever be
    // queued.
    options_.queueCapacity = std::max<size_t>(1, options_.queueCapacity);
    worker_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: otherwise the worker could find it false in
        // WaitForRoom, miss the notification and sleep on, and the join below would never return.
        stop_ = true;
    }
    room_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool VideoDecoder::WaitForRoom() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return stop_ || queue_.size() < options_.queueCapacity; });
    return !stop_;
}

void VideoDecoder::Run() {
    if (!bytes_ || bytes_->empty()) return Fail("the video is empty");
    std::string why;
    const Ffmpeg* ff = LoadFfmpeg(why);
    if (!ff) return Fail("FFmpeg is not there: " + why);
    Session s;
    s.reader = MemoryReader{bytes_->data(), static_cast<int64_t>(bytes_->size())};
    auto* buffer = static_cast<uint8_t*>(Ff().av_malloc(kReadBuffer));
    // The 0 makes the context read-only, hence no write callback. FFmpeg keeps the address of
    // s.reader, so the Session must not move while the context lives.
    s.io = Ff().avio_alloc_context(buffer, kReadBuffer, 0, &s.reader, ReadPacket, nullptr, Seek);
    s.format = Ff().avformat_alloc_context();
    if (!buffer || !s.io || !s.format) {
        // Without a context nothing else owns the buffer; with one, the Session frees it.
        if (!s.io) Ff().av_free(buffer);
        return Fail("out of memory opening the video");
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.format->io_open = RefuseOpen;
    // Copies from FFmpeg's own allocator, since the context frees these strings itself when it is
    // closed.
    s.format->format_whitelist = Ff().av_strdup(kFormats);
    s.format->codec_whitelist = Ff().av_strdup(kCodecs);
    s.format->protocol_whitelist = Ff().av_strdup("none");
    s.format->interrupt_callback = {Interrupted, &stop_};
    // No address is passed: the bytes come through pb, and the container is recognised from them.
    if (int e = Ff().avformat_open_input(&s.format, nullptr, nullptr, nullptr); e < 0) {
        s.format = nullptr;  // freed by the failed open
        return Fail("the video is not a playable container: " + AvError(e));
    }
    // A codec outside the list is named, before FFmpeg refuses it as "Invalid argument".
    std::string refused;
    bool playable = false;
    for (unsigned i = 0; i < s.format->nb_streams; ++i) {
        const AVCodecParameters* p = s.format->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        const std::string name = Ff().avcodec_get_name(p->codec_id);
        bool known = false;
        for (const char* n : kCodecNames) known = known || name == n;
        playable = playable || known;
        if (!known && refused.empty()) refused = name;
    }
    // One listed codec is enough to go on. A file without a picture stream leaves both values
    // unset and is turned down by the stream search below.
    if (!playable && !refused.empty())
        return Fail("the video's codec \"" + refused +
                    "\" is not one that is played (h264, hevc, vp8, vp9, av1, mpeg4)");
    if (int e = Ff().avformat_find_stream_info(s.format, nullptr); e < 0)
        return Fail("the video's streams cannot be read: " + AvError(e));
    const AVCodec* decoder = nullptr;
    const int stream = Ff().av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return Fail("the video holds no picture stream it can decode");
    // The demuxer can then drop the packets of the other streams, such as sound, instead of
    // returning them.
    for (unsigned i = 0; i < s.format->nb_streams; ++i)
        if (static_cast<int>(i) != stream) s.format->streams[i]->discard = AVDISCARD_ALL;
    AVStream* st = s.format->streams[stream];
    const int w = st->codecpar->width, h = st->codecpar->height;
    if (w <= 0 || h <= 0 || w > options_.maxWidth || h > options_.maxHeight)
        return Fail("the video's size " + std::to_string(w) + " x " + std::to_string(h) + " is not allowed");
    // A phone's portrait clip is stored on its side with a rotation tag: the frames are turned here.
    int turn = 0;
    if (const uint8_t* m = Ff().av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double degrees = -Ff().av_display_rotation_get(reinterpret_cast<const int32_t*>(m));
        // FFmpeg gives the angle counterclockwise, so it is negated above, then rounded to quarter
        // turns and brought into 0 to 3. A reported 90 becomes -90, then -1, then 3, which is a
        // turn of 270 clockwise.
        if (std::isfinite(degrees)) turn = ((static_cast<int>(std::lround(degrees / 90)) % 4) + 4) % 4 * 90;
    }
    std::vector<uint8_t> scratch;

    s.codec = Ff().avcodec_alloc_context3(decoder);
    if (!s.codec || Ff().avcodec_parameters_to_context(s.codec, st->codecpar) < 0)
        return Fail("the video's decoder cannot be set up");
    s.codec->thread_count = 1;  // one worker per video is the budget
    AVDictionary* opts = nullptr;
    // The list set on the format context covers the decoders it opens itself; this codec context
    // is a separate one and needs its own.
    Ff().av_dict_set(&opts, "codec_whitelist", kCodecs, 0);
    const int opened = Ff().avcodec_open2(s.codec, decoder, &opts);
    Ff().av_dict_free(&opts);
    if (opened < 0) return Fail("the video's decoder does not open: " + AvError(opened));
    s.packet = Ff().av_packet_alloc();
    s.frame = Ff().av_frame_alloc();
    if (!s.packet || !s.frame) return Fail("out of memory decoding the video");

    const double tb = av_q2d(st->time_base);
    AVRational rate = Ff().av_guess_frame_rate(s.format, st, nullptr);
    // Seconds per picture, 1/30 when the rate is unknown. It times pictures without a stamp and
    // gives the last picture of a pass its length.
    const double frameLength = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
    double loopOffset = 0;  // playback time at which the current pass started
    double passEnd = 0;     // end of the latest frame of this pass, from the pass's start
    int64_t firstTs = AV_NOPTS_VALUE;
    int64_t passFrames = 0;
    double lastTime = -1;
    state_ = State::Playing;

    // Takes the decoder's frames into the queue; false when asked to stop or on a fault.
    auto drain = [&]() -> bool {
        for (;;) {
            // One packet may yield no picture or several, so this repeats until the decoder wants
            // more input or has been emptied.
            int r = Ff().avcodec_receive_frame(s.codec, s.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return true;  // a damaged frame is skipped
            if (s.frame->width != w || s.frame->height != h) {
                Ff().av_frame_unref(s.frame);
                continue;  // a stream that changes size mid-way shows only its first size
            }
            int64_t ts = s.frame->best_effort_timestamp;
            // Used only when the picture has no usable stamp: the fourth picture of a pass at 25
            // fps then falls at 3 x 0.04 = 0.12 s.
            double at = passFrames * frameLength;
            if (ts != AV_NOPTS_VALUE) {
                // Stamps count from the pass's first one, so a clip whose stamps do not begin at
                // zero still starts at once.
                if (firstTs == AV_NOPTS_VALUE) firstTs = ts;
                // In doubles: the container's stamps may be anywhere in int64, so their difference
                // may not fit.
                const double stamped = (static_cast<double>(ts) - static_cast<double>(firstTs)) * tb;
                if (std::isfinite(stamped)) at = stamped;
            }
            double time = loopOffset + std::max(0.0, at);
            // Two pictures with the same stamp end up a microsecond apart, which keeps the queue
            // in strictly growing order of time, as TakeDue relies on when it stops at the first
            // frame not yet due.
            if (time <= lastTime) time = lastTime + 1e-6;  // never backwards
            lastTime = time;
            passEnd = std::max(passEnd, at + frameLength);
            ++passFrames;

            // Only this thread adds to the queue, so the room found here is still there at the
            // push below, though the mutex is released while the picture is copied.
            if (!WaitForRoom()) {
                Ff().av_frame_unref(s.frame);
                return false;
            }
            auto out = FreeFrame();
            out->width = w;
            out->height = h;
            out->time = time;
            const auto fmt = static_cast<AVPixelFormat>(s.frame->format);
            // These two formats already have the three planes in the wanted layout, so they are
            // copied; any other goes through the scaler at the same size.
            if (fmt == AV_PIX_FMT_YUV420P || fmt == AV_PIX_FMT_YUVJ420P) {
                CopyPlane(out->y, s.frame->data[0], s.frame->linesize[0], w, h);
                CopyPlane(out->u, s.frame->data[1], s.frame->linesize[1], out->chromaWidth(),
                          out->chromaHeight());
                CopyPlane(out->v, s.frame->data[2], s.frame->linesize[2], out->chromaWidth(),
                          out->chromaHeight());
            } else {
                // Returns the same context while size and format stay the same and replaces it
                // when they change, so it is not set up anew for each picture.
                s.sws = Ff().sws_getCachedContext(s.sws, w, h, fmt, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                                  nullptr, nullptr, nullptr);
                if (!s.sws) {
                    Ff().av_frame_unref(s.frame);
                    Recycle(std::move(out));
                    Fail("the video's pixel format cannot be converted");
                    return false;
                }
                out->y.resize(static_cast<size_t>(w) * h);
                out->u.resize(static_cast<size_t>(out->chromaWidth()) * out->chromaHeight());
                out->v.resize(out->u.size());
                uint8_t* dst[4] = {out->y.data(), out->u.data(), out->v.data(), nullptr};
                int pitch[4] = {w, out->chromaWidth(), out->chromaWidth(), 0};
                Ff().sws_scale(s.sws, s.frame->data, s.frame->linesize, 0, h, dst, pitch);
            }
            Ff().av_frame_unref(s.frame);
            if (turn) {
                TurnPlane(out->y, scratch, w, h, turn);
                // Read before width and height are swapped, as the chroma planes are still
                // unturned. A 1920 x 1080 picture turned by 90 has 960 x 540 chroma here and
                // leaves as 1080 x 1920 with 540 x 960.
                const int cw = out->chromaWidth(), ch = out->chromaHeight();
                TurnPlane(out->u, scratch, cw, ch, turn);
                TurnPlane(out->v, scratch, cw, ch, turn);
                if (turn != 180) std::swap(out->width, out->height);
            }
            ++decoded_;
            {
                std::lock_guard lock(mutex_);
                // The lock covers just the push, so the main thread is not held up by copying or
                // converting.
                queue_.push_back(std::move(out));
            }
            queuedCv_.notify_all();
        }
    };

    int packetsWithoutPicture = 0;
    while (!stop_) {
        int r = Ff().av_read_frame(s.format, s.packet);
        if (r >= 0) {
            const bool mine = s.packet->stream_index == stream;
            if (mine) Ff().avcodec_send_packet(s.codec, s.packet);
            Ff().av_packet_unref(s.packet);
            const int64_t before = decoded_.load();
            if (!drain()) return;
            // A decoder may hold pictures back for some packets, so a single packet without one
            // means nothing; any picture resets the count. With the default limit of 1000, the
            // 1001st such packet in a row fails the video, and packets of other streams are not
            // counted.
            if (decoded_.load() != before) {
                packetsWithoutPicture = 0;
            } else if (mine && ++packetsWithoutPicture > options_.maxPacketsWithoutPicture) {
                return Fail("the video shows no picture in " + std::to_string(packetsWithoutPicture) +
                            " packets");
            }
            continue;
        }
        // End of the clip: let the decoder give up what it holds.
        Ff().avcodec_send_packet(s.codec, nullptr);
        if (!drain()) return;
        // Without this a looping clip that gives no picture would be read over and over.
        if (passFrames == 0) return Fail("the video holds no picture");
        if (!options_.loop) {
            {
                std::lock_guard lock(mutex_);
                // Under the mutex for the same reason as in Fail: WaitForFrame tests the state
                // while holding it. Frames still queued can be taken after this.
                state_ = State::Ended;
            }
            queuedCv_.notify_all();
            return;
        }
        // The stream's first stamp need not be 0; the backward flag lands on a keyframe at or
        // before it, from which decoding can begin.
        if (Ff().av_seek_frame(s.format, stream, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time,
                               AVSEEK_FLAG_BACKWARD) < 0)
            return Fail("the video cannot start over");
        // The null packet put the decoder into its draining mode, and it takes no new packets
        // until it is flushed.
        Ff().avcodec_flush_buffers(s.codec);
        // The next pass begins where the last picture of this one ended: with 50 pictures at 25
        // fps the last starts at 1.96 and ends at 2.00, so the second pass starts at 2.00 and the
        // third at 4.00.
        loopOffset += passEnd;
        passEnd = 0;
        passFrames = 0;
        firstTs = AV_NOPTS_VALUE;
    }
}

}  // namespace engine

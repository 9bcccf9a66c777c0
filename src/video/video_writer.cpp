/*
 * Turns RGB pictures into an MP4, WebM or GIF file with FFmpeg, which writes through callbacks on
 * a file descriptor held here. open() builds the chain of container, encoder and frame and writes
 * the header; add() scales a picture into one reused frame and encodes it; finish() drains the
 * encoder, writes the trailer, syncs and closes. The first failed write is kept in shared state,
 * blocks later writes and is reported ahead of FFmpeg's own error. Until finish() succeeds,
 * destroying the state removes the file, so early returns need no clean-up of their own.
 */
#include "video/video_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/file_io.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace lattirune {

namespace {

// The extension is in lower case with its dot, because videoFormatOf() compares it with a lowered
// file name. The pixel format also decides in open() whether the film's size must be even.
struct FormatFacts {
    std::string_view extension;
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
};

// In the order of VideoFormat. A GIF holds 256 colours of a palette.
const FormatFacts kFormats[] = {
    {".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P},
    {".webm", "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P},
    {".gif", "gif", "gif", AV_PIX_FMT_PAL8},
};

// The colours of a GIF. The laboratory's pictures are flat: a few greys,
// the sticks' maroon, the text's edges, at most the 256 colours of a colour
// scale. The palette is the first frame's most frequent 256 colours; a
// colour of a later frame that is not in it takes the nearest one. Exact
// colours stay exact, so a film of the square shows no dithering noise.
class GifPalette {
public:
    // Palette colours are already in the lookup, so they map exactly. Another colour is searched
    // for once and its answer cached. The strict comparison lets the lower index win a tie, which
    // is the colour more frequent in the first frame.
    std::uint8_t indexOf(std::uint32_t rgb) {
        if (const auto found = m_lookup.find(rgb); found != m_lookup.end()) return found->second;
        std::size_t best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < m_colours.size(); ++i) {
            const long d = distance(rgb, m_colours[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        const auto index = static_cast<std::uint8_t>(best);
        m_lookup.emplace(rgb, index);
        return index;
    }
    bool empty() const { return m_colours.empty(); }
    // Counts the colours, then sorts only as many as are kept. Equal counts are ordered by colour
    // value, so the palette does not depend on the hash map's order.
    void chooseFrom(std::span<const std::uint32_t> pixels) {
        std::unordered_map<std::uint32_t, std::size_t> counts;
        for (const std::uint32_t rgb : pixels) ++counts[rgb];
        std::vector<std::pair<std::size_t, std::uint32_t>> byCount;
        for (const auto& [rgb, count] : counts) byCount.emplace_back(count, rgb);
        // At most 256, since an index has to fit in one byte.
        const std::size_t kept = std::min<std::size_t>(byCount.size(), 256);
        std::partial_sort(byCount.begin(), byCount.begin() + std::ptrdiff_t(kept), byCount.end(),
                          [](const auto& a, const auto& b) {
                              return a.first > b.first || (a.first == b.first && a.second < b.second);
                          });
        for (std::size_t i = 0; i < kept; ++i) {
            m_colours.push_back(byCount[i].second);
            m_lookup.emplace(byCount[i].second, static_cast<std::uint8_t>(i));
        }
    }
    // As AVFrame's palette plane holds it: 0xAARRGGBB words.
    void writeTo(std::uint8_t* plane) const {
        auto* words = reinterpret_cast<std::uint32_t*>(plane);
        // The whole plane is filled: entries beyond the chosen colours become opaque black instead
        // of keeping old bytes.
        for (std::size_t i = 0; i < 256; ++i)
            words[i] = 0xff000000u | (i < m_colours.size() ? m_colours[i] : 0u);
    }

private:
    // The squared distance over the three channels: 0x102030 and 0x112032 differ by 1, 0 and 2,
    // which gives 1 + 0 + 4 = 5.
    static long distance(std::uint32_t a, std::uint32_t b) {
        long sum = 0;
        for (int shift : {0, 8, 16}) {
            const long d = long((a >> shift) & 0xff) - long((b >> shift) & 0xff);
            sum += d * d;
        }
        return sum;
    }
    std::vector<std::uint32_t> m_colours;
    std::unordered_map<std::uint32_t, std::uint8_t> m_lookup;
};

const FormatFacts& factsOf(VideoFormat format) { return kFormats[std::size_t(format)]; }

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Pointers start null and fd at -1, so the destructor can run after a failure at any stage of
// open(). The address must not change, because FFmpeg's I/O context keeps it for the callbacks;
// moving the unique_ptr leaves it alone. The stream belongs to the container and is freed with it.
struct VideoWriter::Parts {
    std::string path;
    VideoFormat format = VideoFormat::Mp4;
    int fd = -1;
    bool finished = false;
    std::string ioError;  // the first write that failed
    AVFormatContext* container = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::int64_t frames = 0;
    GifPalette palette;                // GIF only
    std::vector<std::uint8_t> rgb;     // GIF only: the frame at the film's size
    std::vector<std::uint32_t> words;  // the same as 0xRRGGBB words

    ~Parts() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (container) avformat_free_context(container);
        if (io) {
            // The buffer is freed through io because FFmpeg may have replaced the one that open()
            // allocated, and avio_context_free() leaves it to the caller.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // After finish() has closed the descriptor fd is -1, so it is not closed a second time.
        if (fd >= 0) ::close(fd);
        // A film that was not finished is no film: nothing half-written stays.
        if (!finished && !path.empty()) ::unlink(path.c_str());
    }

    // FFmpeg calls this when its buffer has to go to the file. After one failure further writes
    // are refused, so no bytes land behind a gap and the first reason is kept.
    static int writePacket(void* opaque, std::uint8_t* data, int size) {
        auto& parts = *static_cast<Parts*>(opaque);
        if (!parts.ioError.empty()) return AVERROR(EIO);
        std::string why;
        if (!writeAllBytes(parts.fd, std::span<const std::uint8_t>(data, std::size_t(size)), why)) {
            parts.ioError = why;
            return AVERROR(EIO);
        }
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto& parts = *static_cast<Parts*>(opaque);
        // AVSEEK_SIZE asks for the file's size and must not move the position.
        if (whence == AVSEEK_SIZE) {
            struct stat facts {};
            return ::fstat(parts.fd, &facts) == 0 ? std::int64_t(facts.st_size) : AVERROR(errno);
        }
        // AVSEEK_FORCE is FFmpeg's own flag bit, unknown to lseek, so it is masked out. Seeking
        // matters to a muxer such as MP4's, which goes back to fill in sizes.
        const off_t at = ::lseek(parts.fd, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : std::int64_t(at);
    }

    // The reason of a failed FFmpeg call: the write's own when a write failed.
    std::string why(int code) const { return ioError.empty() ? ffmpegError(code) : ioError; }

    // Sends frame (nullptr: the end) and writes every packet that comes out.
    bool encode(AVFrame* input, std::string& error) {
        // An encoder may hold frames back, so one frame sent can give no packet or several; hence
        // the loop below. A null frame starts the draining.
        int code = avcodec_send_frame(codec, input);
        if (code < 0) {
            error = why(code);
            return false;
        }
        for (;;) {
            code = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame, EOF that it is drained; both end the
            // loop as success.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
            if (code < 0) {
                error = why(code);
                return false;
            }
            // Every frame shows for one frame's time; without it a container
            // that sums durations (MP4's edit list) cuts off the last frame.
            if (packet->duration == 0) packet->duration = 1;
            // Packet times are in frames and the container may use another unit: at 25 frames per
            // second, time 3 becomes 120 in a stream counted in milliseconds. The duration is set
            // before this so that it is converted too.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, so the next
            // round can reuse it without an unref.
            code = av_interleaved_write_frame(container, packet);
            if (code < 0 || !ioError.empty()) {
                error = why(code);
                return false;
            }
        }
    }
};

std::optional<VideoFormat> videoFormatOf(std::string_view file) {
    std::string lower(file);
    // The parameter is an unsigned char because tolower() is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The row's index is turned straight into the enum value, the reverse of factsOf(), so rows
    // and enumerators must keep the same order.
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (lower.ends_with(kFormats[i].extension)) return VideoFormat(i);
    }
    return std::nullopt;
}

std::string_view videoEncoderName(VideoFormat format) { return factsOf(format).encoder; }

bool videoEncoderAvailable(VideoFormat format) {
    return avcodec_find_encoder_by_name(factsOf(format).encoder) != nullptr;
}

VideoWriter::VideoWriter(std::unique_ptr<Parts> parts) : m(std::move(parts)) {}

// Defined here because deleting Parts needs its complete type; the clean-up itself is in ~Parts().
VideoWriter::~VideoWriter() = default;

// The encoder and the numbers are checked before the file is opened, so a request refused there
// leaves an existing file untouched. After that, a failed step returns and lets the Parts object
// release what was built.
std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, VideoFormat format, int width,
                                               int height, int framesPerSecond, std::string& error) {
    // The encoders' chatter (x264's statistics) is no message of ours: a
    // failure comes back as the error text.
    av_log_set_level(AV_LOG_QUIET);
    const FormatFacts& facts = factsOf(format);
    const AVCodec* encoder = avcodec_find_encoder_by_name(facts.encoder);
    if (!encoder) {
        error = "this FFmpeg has no " + std::string(facts.encoder) +
                " encoder; an animated GIF (.gif) needs none beyond FFmpeg itself";
        return nullptr;
    }
    if (width < 1 || height < 1 || framesPerSecond < 1) {
        error = "a film needs a picture and a frame rate";
        return nullptr;
    }
    // 4:2:0 stores colour once per block of 2 by 2 pixels. Integer division drops an odd pixel,
    // 641 to 640, and a width of 1 would become 0 without the lower limit of 2.
    if (facts.pixels == AV_PIX_FMT_YUV420P) {
        width = std::max(2, width / 2 * 2);
        height = std::max(2, height / 2 * 2);
    }

    auto parts = std::make_unique<Parts>();
    Parts& p = *parts;
    p.format = format;
    p.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (p.fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Set after the open succeeded, so a path that could not be opened is not unlinked.
    p.path = path;  // from here on an unfinished film removes its file

    int code = avformat_alloc_output_context2(&p.container, nullptr, facts.muxer, path.c_str());
    if (code < 0 || !p.container) {
        error = ffmpegError(code);
        return nullptr;
    }
    constexpr int kBufferBytes = 1 << 16;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    // The 1 makes the context writable, and no read callback is given. The callbacks receive &p as
    // their opaque pointer.
    p.io = avio_alloc_context(buffer, kBufferBytes, 1, &p, nullptr, &Parts::writePacket, &Parts::seek);
    if (!p.io) {
        // No context owns the buffer yet, so ~Parts() could not free it.
        av_free(buffer);
        error = "out of memory";
        return nullptr;
    }
    p.container->pb = p.io;
    p.container->flags |= AVFMT_FLAG_CUSTOM_IO;

    p.stream = avformat_new_stream(p.container, nullptr);
    p.codec = avcodec_alloc_context3(encoder);
    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (!p.stream || !p.codec || !p.frame || !p.packet) {
        error = "out of memory";
        return nullptr;
    }
    p.codec->width = width;
    p.codec->height = height;
    p.codec->pix_fmt = facts.pixels;
    // One tick is one frame, which lets add() use the plain frame count as the time stamp.
    p.codec->time_base = AVRational{1, framesPerSecond};
    p.codec->framerate = AVRational{framesPerSecond, 1};
    // At most two seconds between key frames, 50 frames at 25 per second, which bounds how far a
    // player must decode after a jump.
    p.codec->gop_size = 2 * framesPerSecond;
    if (format == VideoFormat::Mp4) {
        // Fast and sharp: the pictures are flat colours and thin lines.
        av_opt_set(p.codec->priv_data, "preset", "veryfast", 0);
        av_opt_set(p.codec->priv_data, "crf", "18", 0);
    } else if (format == VideoFormat::WebM) {
        av_opt_set(p.codec->priv_data, "deadline", "realtime", 0);
        av_opt_set(p.codec->priv_data, "cpu-used", "8", 0);
        av_opt_set(p.codec->priv_data, "crf", "30", 0);
        // With libvpx, a zero bit rate beside crf selects constant quality; otherwise the rate
        // would act as a cap.
        p.codec->bit_rate = 0;
    }
    // Such containers, MP4 among them, keep the codec's headers once in the file header. The flag
    // must be set before the encoder is opened.
    if (p.container->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    code = avcodec_open2(p.codec, encoder, nullptr);
    if (code < 0) {
        error = ffmpegError(code);
        return nullptr;
    }
    // Copied after the encoder is opened, because its header data exists only from then on.
    code = avcodec_parameters_from_context(p.stream->codecpar, p.codec);
    if (code < 0) {
        error = ffmpegError(code);
        return nullptr;
    }
    // This is a request: writing the header may change it, so encode() reads the stream's unit for
    // each packet.
    p.stream->time_base = p.codec->time_base;

    p.frame->format = facts.pixels;
    p.frame->width = width;
    p.frame->height = height;
    // The buffers are sized from the format, width and height set just above.
    code = av_frame_get_buffer(p.frame, 0);
    if (code < 0) {
        error = ffmpegError(code);
        return nullptr;
    }
    code = avformat_write_header(p.container, nullptr);
    // A write can fail while the call itself reports success, so the stored write error is tested
    // as well.
    if (code < 0 || !p.ioError.empty()) {
        error = p.why(code);
        return nullptr;
    }
    return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(parts)));
}

bool VideoWriter::add(const VideoFrame& frame, std::string& error) {
    Parts& p = *m;
    if (p.finished || !p.codec) {
        error = "the film is closed";
        return false;
    }
    if (!frame.rgb || frame.width < 1 || frame.height < 1) {
        error = "an empty frame";
        return false;
    }
    // A GIF is scaled by picking nearest pixels, which makes no blended colours to compete for the
    // palette; the other formats use bicubic scaling.
    const bool gif = p.format == VideoFormat::Gif;
    const int width = p.codec->width;
    const int height = p.codec->height;
    // A GIF's frame is brought to the film's size as it is and then given
    // palette colours; the others are converted to 4:2:0 colour.
    p.scaler = sws_getCachedContext(p.scaler, frame.width, frame.height, AV_PIX_FMT_RGB24, width, height,
                                    gif ? AV_PIX_FMT_RGB24 : p.codec->pix_fmt, gif ? SWS_POINT : SWS_BICUBIC,
                                    nullptr, nullptr, nullptr);
    // The encoder may still refer to the previous frame's buffers. This call gives the frame its
    // own before they are overwritten.
    int code = av_frame_make_writable(p.frame);
    if (!p.scaler || code < 0) {
        error = code < 0 ? ffmpegError(code) : "no conversion of the frame";
        return false;
    }
    const std::uint8_t* planes[] = {frame.rgb};
    const int strides[] = {static_cast<int>(frame.stride)};
    if (gif) {
        // swscale may write a little past the last row: room for it.
        const int rowBytes = 3 * width;
        // The spare bytes lie behind the last row and are not read: the loop below stops after
        // width times height pixels.
        p.rgb.resize(std::size_t(rowBytes) * std::size_t(height) + 64);
        std::uint8_t* to[] = {p.rgb.data()};
        const int toStrides[] = {rowBytes};
        sws_scale(p.scaler, planes, strides, 0, frame.height, to, toStrides);
        p.words.resize(std::size_t(width) * std::size_t(height));
        // Rows are packed without padding, so pixel i starts at byte 3 * i. Bytes 128, 0, 16
        // become 0x800010, the form the palette uses.
        for (std::size_t i = 0; i < p.words.size(); ++i) {
            const std::uint8_t* c = p.rgb.data() + 3 * i;
            p.words[i] = std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
        }
        // Done for the first frame only; later frames keep its colours, so their indices mean the
        // same throughout the film.
        if (p.palette.empty()) p.palette.chooseFrom(p.words);
        // Flat pictures repeat a colour along a row: the last one found is
        // asked first.
        std::uint32_t last = p.words.front();
        std::uint8_t lastIndex = p.palette.indexOf(last);
        for (int y = 0; y < height; ++y) {
            // FFmpeg may pad its rows, so rows are stepped by linesize and not by width.
            std::uint8_t* row = p.frame->data[0] + std::ptrdiff_t(y) * p.frame->linesize[0];
            const std::uint32_t* words = p.words.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                if (words[x] != last) {
                    last = words[x];
                    lastIndex = p.palette.indexOf(last);
                }
                row[x] = lastIndex;
            }
        }
        p.palette.writeTo(p.frame->data[1]);
    } else {
        sws_scale(p.scaler, planes, strides, 0, frame.height, p.frame->data, p.frame->linesize);
    }
    // Frame 50 of a film at 25 frames per second is shown at 2 seconds. The count rises only after
    // encoding succeeds.
    p.frame->pts = p.frames;
    if (!p.encode(p.frame, error)) return false;
    ++p.frames;
    return true;
}

bool VideoWriter::finish(std::string& error) {
    Parts& p = *m;
    if (p.finished) return true;
    if (!p.encode(nullptr, error)) return false;
    int code = av_write_trailer(p.container);
    // The last bytes may still sit in the I/O buffer. Flushing calls writePacket(), so a full disk
    // may show only now, and the test of ioError must follow.
    avio_flush(p.io);
    if (code < 0 || !p.ioError.empty()) {
        error = p.why(code);
        return false;
    }
    // The bytes on the disk before the film counts as written.
    if (::fsync(p.fd) != 0 && errno != EINVAL) {
        error = std::strerror(errno);
        return false;
    }
    // fd is cleared before the close, so the destructor does not close the number again even when
    // close() reports an error.
    const int fd = p.fd;
    p.fd = -1;
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // Set last: a failure in an earlier step leaves it false, and ~Parts() then removes the file.
    p.finished = true;
    return true;
}

// The size after rounding, which can differ from the one asked for in open().
int VideoWriter::width() const { return m->codec->width; }
int VideoWriter::height() const { return m->codec->height; }
std::int64_t VideoWriter::frames() const { return m->frames; }
const std::string& VideoWriter::path() const { return m->path; }

}  // namespace lattirune

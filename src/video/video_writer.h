#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Films of a run through FFmpeg's libraries. Plain C++: frames come in as
// rows of red, green and blue bytes, so the window, the batch program and
// the tests share one writer, and FFmpeg's headers stay in the .cpp.
namespace lattirune {

enum class VideoFormat {
    Mp4,   // H.264 (libx264) in MP4
    WebM,  // VP9 (libvpx-vp9) in WebM
    Gif,   // an animated GIF, FFmpeg's own encoder
};

// The format a file name asks for by its extension (.mp4, .webm, .gif, in
// any case); none for any other.
std::optional<VideoFormat> videoFormatOf(std::string_view file);
// The FFmpeg encoder a format uses ("libx264", "libvpx-vp9", "gif").
std::string_view videoEncoderName(VideoFormat format);
// Whether the FFmpeg the program runs with has that encoder.
bool videoEncoderAvailable(VideoFormat format);

// One picture: height rows of width pixels, each pixel three bytes (red,
// green, blue), rows stride bytes apart, the top row first.
struct VideoFrame {
    const std::uint8_t* rgb = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// Writes one film. Every frame becomes one frame of the film, shown for
// 1 / framesPerSecond seconds; a frame of another size than the film's is
// scaled to it. The file is written in place through the storage layer's
// write path; a write that fails (a full disk) ends the film: the writer
// reports the reason, and the file is removed when the writer is finished
// unsuccessfully or destroyed before finish(). A finished film plays.
class VideoWriter {
public:
    // The film's size: for MP4 and WebM (4:2:0 colour) the width and height
    // are rounded down to even numbers, at least 2.
    static std::unique_ptr<VideoWriter> open(const std::string& path, VideoFormat format, int width,
                                             int height, int framesPerSecond, std::string& error);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // false with the reason in error; the film is then abandoned.
    bool add(const VideoFrame& frame, std::string& error);
    // The last frames out and the file closed; false (file removed) when
    // that failed.
    bool finish(std::string& error);

    int width() const;
    int height() const;
    std::int64_t frames() const;
    const std::string& path() const;

    struct Parts;

private:
    explicit VideoWriter(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m;
};

}  // namespace lattirune

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lattirune {

// Frames are 24-bit bottom-up bitmaps of the window's top-left 320 x 304
// pixels: the drawing square with a strip of the window right of and below it.
inline constexpr int kFrameWidth = 320;
inline constexpr int kFrameHeight = 304;
inline constexpr std::size_t kFrameRowBytes = 3 * kFrameWidth;  // 960, a multiple of 4: no row filler
inline constexpr std::size_t kFramePixelBytes = kFrameRowBytes * kFrameHeight;  // 291840
// How much of the template a frame tick reads.
inline constexpr std::size_t kTemplateBufferSize = 256000;
// Pixel-data offsets a template may give: the plain 54-byte header up to a
// header with a palette or colour profile of reasonable size.
inline constexpr std::size_t kStandardHeaderSize = 54;
inline constexpr std::size_t kLargestHeaderSize = 1024;
// Old frames a new recording clears away, numbers 0 ... 1999.
inline constexpr int kOldFrameLimit = 2000;
// After every 24th frame the recorder lets the lattice rest for one tick.
inline constexpr int kFramesPerRest = 24;

inline constexpr const char* kTemplatePath = "data/filedem.bmp";
inline constexpr const char* kFrameFolder = "video";

// "video/file0007.bmp": the number with leading zeros to at least four digits.
std::string frameFileName(std::int32_t number);

// The header the recorder falls back on: BMP file header and 40-byte info
// header of a 320 x 304 image, 24 bits per pixel, uncompressed, bottom-up.
std::vector<std::uint8_t> standardFrameHeader();

// Why the bytes cannot serve as a frame template; empty when they can.
// A template is a BMP of 320 x 304 pixels, 24 bits, uncompressed, bottom-up,
// whose pixel-data offset lies within 54 ... 1024 and inside the bytes given,
// with an info header of a standard size (40, 52, 56, 108 or 124), and
// whose sizes agree with each other: the file size is the offset plus the
// pixel rows, the image size is 0 or the pixel rows, and a colour table or
// a colour profile ends before the pixel data.
std::string frameTemplateProblem(std::span<const std::uint8_t> bytes);

struct FrameTemplate {
    std::vector<std::uint8_t> header;  // in front of every frame's pixel rows, its size fields set per frame
    bool standard = false;             // the recorder's own header stands in for the template
    std::string problem;               // why the template was not used; empty when it was
};

// The first H bytes of the template (H: the pixel-data offset stored at byte
// 10), or the standard header when the template is missing or unusable.
FrameTemplate chooseFrameTemplate(std::span<const std::uint8_t> bytes);
FrameTemplate missingFrameTemplate();

// One frame file: the header, then the 304 pixel rows bottom row first, each
// 320 pixels as blue, green, red. Its file-size and image-size fields are
// written for this frame, never taken from the template. pixels holds the captured area top row
// first, stride pixels apart, each pixel 0xAARRGGBB (alpha ignored).
std::vector<std::uint8_t> assembleFrame(const FrameTemplate& frameTemplate, const std::uint32_t* pixels,
                                        std::size_t stride);

// Removes the unbroken series of frames 0, 1, 2, ... from the working
// directory's frame folder, at most kOldFrameLimit of them; the first
// missing (or undeletable) number ends the clean-up. Returns how many went.
int deleteOldFrames();

}  // namespace lattirune

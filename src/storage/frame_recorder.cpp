/*
 * Builds the pieces of a recorded bitmap frame: its name, its header and its pixel rows, and
 * clears away old numbered frames. Template bytes go through chooseFrameTemplate, which keeps
 * their header if frameTemplateProblem finds nothing wrong and otherwise falls back on
 * standardFrameHeader with the reason attached. assembleFrame then joins the chosen header to the
 * captured pixels. Header fields are read and written byte by byte in little-endian order, so
 * neither the machine's byte order nor alignment matters.
 */
#include "storage/frame_recorder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace lattirune {

namespace {

// Does no bounds check: the caller must have made sure that at + 3 lies inside b. Each byte is
// widened before its shift, because a plain byte becomes a signed int and a top byte of 0x80 or
// more would reach the sign bit when moved by 24.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void writeU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void writeU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The BMP file header in front of the info header.
constexpr std::size_t kFileHeaderSize = 14;
// The info header sizes of the standard versions: 40 (the plain one), 52
// and 56 (with colour masks), 108 (version 4) and 124 (version 5).
constexpr std::uint32_t kV5InfoSize = 124;
bool isStandardInfoSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == kV5InfoSize;
}
// Colour spaces of a version-5 header that point at a profile in the file.
constexpr std::uint32_t kEmbeddedProfile = 0x4D424544;  // "MBED"
constexpr std::uint32_t kLinkedProfile = 0x4C494E4B;    // "LINK"

}  // namespace

// The padding is a minimum width, so 7 gives file0007.bmp and 12345 gives file12345.bmp. The path
// is relative to the working directory.
std::string frameFileName(std::int32_t number) {
    char name[48];
    std::snprintf(name, sizeof name, "%s/file%04d.bmp", kFrameFolder, static_cast<int>(number));
    return name;
}

// All bytes start at 0, so fields not written here, such as the reserved words and the colour
// count at byte 46, stay 0. The file size comes to 54 + 291840 = 291894.
std::vector<std::uint8_t> standardFrameHeader() {
    std::vector<std::uint8_t> h(kStandardHeaderSize, 0);
    h[0] = 'B';
    h[1] = 'M';
    writeU32(h, 2, static_cast<std::uint32_t>(kStandardHeaderSize + kFramePixelBytes));  // file size
    writeU32(h, 10, static_cast<std::uint32_t>(kStandardHeaderSize));                    // pixel-data offset
    writeU32(h, 14, 40);                                                                 // info header size
    writeU32(h, 18, kFrameWidth);
    writeU32(h, 22, kFrameHeight);  // positive: bottom row first
    writeU16(h, 26, 1);             // planes
    writeU16(h, 28, 24);            // bits per pixel
    writeU32(h, 30, 0);             // no compression
    writeU32(h, 34, static_cast<std::uint32_t>(kFramePixelBytes));
    writeU32(h, 38, 2835);  // 72 dots per inch, in dots per metre
    writeU32(h, 42, 2835);
    return h;
}

// The order of the checks matters: each one makes the reads after it stay inside b. The first
// length check covers every fixed field up to byte 53, and the fields of a longer info header are
// read only once the header is known to fit before the offset.
std::string frameTemplateProblem(std::span<const std::uint8_t> b) {
    if (b.size() < kStandardHeaderSize) {
        return "it holds " + std::to_string(b.size()) + " bytes, too few for a bitmap header";
    }
    if (b[0] != 'B' || b[1] != 'M') return "it is not a BMP file";
    const std::uint32_t offset = readU32(b, 10);
    if (offset < kStandardHeaderSize || offset > kLargestHeaderSize) {
        return "its pixel-data offset " + std::to_string(offset) + " lies outside " +
               std::to_string(kStandardHeaderSize) + " ... " + std::to_string(kLargestHeaderSize);
    }
    // Only the header has to be present. The pixel rows may be cut short, since the sizes are
    // later compared with computed values and not with b.size().
    if (offset > b.size()) return "it ends before its pixel data begins";
    const std::uint32_t infoSize = readU32(b, 14);
    if (!isStandardInfoSize(infoSize) || kFileHeaderSize + std::size_t{infoSize} > offset) {
        return "its info header is not a usable one";
    }
    // Read as signed, so a top-down bitmap, which stores its height as -304, fails the comparison
    // and is reported with that negative number.
    const auto width = static_cast<std::int32_t>(readU32(b, 18));
    const auto height = static_cast<std::int32_t>(readU32(b, 22));
    if (width != kFrameWidth || height != kFrameHeight) {
        return "it describes " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, not a bottom-up " + std::to_string(kFrameWidth) + " x " +
               std::to_string(kFrameHeight);
    }
    if (readU16(b, 26) != 1 || readU16(b, 28) != 24 || readU32(b, 30) != 0) {
        return "it is not an uncompressed 24-bit bitmap";
    }
    // The sizes must describe a frame behind this very header; readers trust
    // them, so a template that disagrees with itself makes frames they reject.
    if (readU32(b, 2) != offset + kFramePixelBytes) {
        return "its file size " + std::to_string(readU32(b, 2)) + " is not that of its header and " +
               std::to_string(kFrameWidth) + " x " + std::to_string(kFrameHeight) + " pixels";
    }
    // BMP allows 0 here for uncompressed images, so it is accepted as well as the exact 291840.
    const std::uint32_t imageSize = readU32(b, 34);
    if (imageSize != 0 && imageSize != kFramePixelBytes) {
        return "its image size " + std::to_string(imageSize) + " is not that of " +
               std::to_string(kFrameWidth) + " x " + std::to_string(kFrameHeight) + " pixels";
    }
    // A colour table (optional at 24 bits) and an embedded colour profile
    // must both lie between the info header and the pixel data.
    const std::uint64_t tableEnd =
        kFileHeaderSize + std::uint64_t{infoSize} + 4 * std::uint64_t{readU32(b, 46)};
    // Each table entry takes 4 bytes, so 16 colours after a 40-byte info header end at 14 + 40 +
    // 64 = 118. The sum is 64 bits wide because a count such as 0x40000000 times 4 would wrap to 0
    // in 32 bits and pass.
    if (tableEnd > offset) return "its colour table runs into its pixel data";
    // A header this long puts the offset at 138 or more, so the reads up to byte 133 below stay
    // inside b.
    if (infoSize >= kV5InfoSize) {
        const std::uint32_t space = readU32(b, kFileHeaderSize + 56);
        if (space == kEmbeddedProfile || space == kLinkedProfile) {
            const std::uint64_t start = readU32(b, kFileHeaderSize + 112);
            const std::uint64_t size = readU32(b, kFileHeaderSize + 116);
            // The profile's start counts from the info header, not from the file, hence the added
            // 14. With a 124-byte info header the earliest start is 124, which is byte 138 of the
            // file.
            if (start < infoSize || kFileHeaderSize + start + size > offset) {
                return "its colour profile lies outside its header";
            }
        }
    }
    return {};
}

FrameTemplate chooseFrameTemplate(std::span<const std::uint8_t> bytes) {
    std::string problem = frameTemplateProblem(bytes);
    if (!problem.empty()) return {standardFrameHeader(), true, std::move(problem)};
    // Reading the offset again needs no check here: an empty problem means it lies within 54 ...
    // 1024 and within bytes.
    const std::size_t offset = readU32(bytes, 10);
    return {std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + offset), false, {}};
}

FrameTemplate missingFrameTemplate() { return {standardFrameHeader(), true, "it is missing"}; }

std::vector<std::uint8_t> assembleFrame(const FrameTemplate& frameTemplate, const std::uint32_t* pixels,
                                        std::size_t stride) {
    // Works on a copy, so one template can serve many frames. Its header must reach at least byte
    // 37, where the image-size field ends.
    std::vector<std::uint8_t> frame(frameTemplate.header);
    frame.resize(frameTemplate.header.size() + kFramePixelBytes);
    // The sizes are this frame's own, whatever the template held.
    writeU32(frame, 2, static_cast<std::uint32_t>(frame.size()));
    writeU32(frame, 34, static_cast<std::uint32_t>(kFramePixelBytes));
    std::uint8_t* out = frame.data() + frameTemplate.header.size();
    for (int r = 0; r < kFrameHeight; ++r) {
        // File row 0 is the bottom one, so r = 0 takes captured row 303 and r = 303 takes row 0.
        // stride counts pixels, not bytes, and may exceed 320 when the capture is wider than the
        // frame.
        const std::uint32_t* row = pixels + static_cast<std::size_t>(kFrameHeight - 1 - r) * stride;
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::uint32_t argb = row[x];
            *out++ = static_cast<std::uint8_t>(argb);        // blue
            *out++ = static_cast<std::uint8_t>(argb >> 8);   // green
            *out++ = static_cast<std::uint8_t>(argb >> 16);  // red
        }
    }
    return frame;
}

int deleteOldFrames() {
    int deleted = 0;
    for (int n = 0; n < kOldFrameLimit; ++n) {
        const std::filesystem::path path = frameFileName(n);
        std::error_code error;
        // The error_code overloads report trouble without throwing, so an unreadable path ends the
        // series just as a missing one does. A gap also ends it: with 0, 1 and 3 present, frame 3
        // stays and the result is 2.
        if (!std::filesystem::is_regular_file(path, error)) break;
        if (!std::filesystem::remove(path, error) || error) break;
        ++deleted;
    }
    return deleted;
}

}  // namespace lattirune

/*
 * Checks how 320 by 304 BMP frames are put together and how numbered frame files are cleared away.
 * Raw header bytes go through chooseFrameTemplate, which yields either the given header or the
 * standard one together with a problem text, and assembleFrame then joins that template with a
 * pixel buffer. The header tests patch single fields by byte offset, so a refusal points at one
 * rule. The folder tests work on relative names and therefore run inside a temporary working
 * directory that their fixture enters and leaves.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/frame_recorder.h"

namespace lattirune {
namespace {

namespace fs = std::filesystem;

// Copies four bytes in the machine's own order, so the numbers match the little-endian BMP fields
// on a little-endian host. The copy also avoids an unaligned read, as offsets such as 2 and 10 are
// not multiples of four. There is no bounds check: at + 4 must not exceed the size.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites in place and never grows the vector, so callers resize before they patch.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Four is a minimum width, not a fixed one: 7 is padded to 0007, while 12345 keeps all five
// digits.
TEST(FrameRecorder, FrameNamesHaveAtLeastFourDigits) {
    struct Row {
        std::int32_t number;
        const char* name;
    };
    const Row rows[] = {
        {0, "video/file0000.bmp"},      {7, "video/file0007.bmp"},    {99, "video/file0099.bmp"},
        {999, "video/file0999.bmp"},    {1000, "video/file1000.bmp"}, {1234, "video/file1234.bmp"},
        {12345, "video/file12345.bmp"},
    };
    for (const Row& row : rows) EXPECT_EQ(frameFileName(row.number), row.name);
}

TEST(FrameRecorder, StandardHeaderDescribesTheFrame) {
    const auto h = standardFrameHeader();
    ASSERT_EQ(h.size(), 54u);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    // A row is 320 * 3 = 960 bytes, already a multiple of four and so without padding. 304 rows
    // give 291840 bytes of pixels, and the 54 header bytes bring the file to 291894.
    EXPECT_EQ(u32(h, 2), 291894u);
    EXPECT_EQ(u32(h, 10), 54u);
    EXPECT_EQ(u32(h, 14), 40u);
    EXPECT_EQ(u32(h, 18), 320u);
    EXPECT_EQ(u32(h, 22), 304u);
    EXPECT_EQ(h[26] | h[27] << 8, 1);
    EXPECT_EQ(h[28] | h[29] << 8, 24);
    EXPECT_EQ(u32(h, 30), 0u);
    EXPECT_EQ(u32(h, 34), 291840u);
    EXPECT_EQ(frameTemplateProblem(h), "");
}

TEST(FrameRecorder, ShippedTemplateIsTheStandardOne) {
    // The path starts from this source file's location, so the test needs the source tree at run
    // time.
    const fs::path shipped = fs::path(__FILE__).parent_path() / "../../data/filedem.bmp";
    std::ifstream in(shipped, std::ios::binary);
    ASSERT_TRUE(in) << shipped;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 291894u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 54), standardFrameHeader());
    const FrameTemplate chosen = chooseFrameTemplate(bytes);
    // The flag tells whether the fallback was taken, not whether the bytes equal the standard
    // header: here they are equal and it is still false.
    EXPECT_FALSE(chosen.standard) << chosen.problem;
    EXPECT_EQ(chosen.header, standardFrameHeader());
}

TEST(FrameRecorder, TemplateValidation) {
    // A valid template with a larger header: its first H bytes are kept.
    std::vector<std::uint8_t> wide = standardFrameHeader();
    // The header ends at 14 + 124 = 138, and the 100 bytes after it must be dropped. Only 238
    // bytes are supplied although the size field says 291978, so acceptance does not depend on the
    // pixels being present.
    wide.resize(138 + 100, 0xab);
    putU32(wide, 2, 138 + 291840);
    putU32(wide, 10, 138);
    putU32(wide, 14, 124);
    const FrameTemplate kept = chooseFrameTemplate(wide);
    EXPECT_FALSE(kept.standard) << kept.problem;
    EXPECT_EQ(kept.header.size(), 138u);
    EXPECT_TRUE(std::equal(kept.header.begin(), kept.header.end(), wide.begin()));

    // Stores the value low byte first over width bytes. The width matters for the 16-bit fields:
    // four bytes written at 26 would also overwrite the bits per pixel at 28.
    auto edited = [](std::size_t at, std::uint32_t value, std::size_t width = 4) {
        auto h = standardFrameHeader();
        for (std::size_t i = 0; i < width; ++i) h[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return h;
    };
    auto cut = [](std::size_t size) {
        auto h = standardFrameHeader();
        h.resize(size);
        return h;
    };
    // An info header of 1000 bytes behind a pixel-data offset of 1024:
    // everything else agrees, but no reader knows such a header.
    std::vector<std::uint8_t> bigInfoHeader = standardFrameHeader();
    bigInfoHeader.resize(1024, 0);
    putU32(bigInfoHeader, 2, 1024 + 291840);
    putU32(bigInfoHeader, 10, 1024);
    putU32(bigInfoHeader, 14, 1000);
    // A version-5 header with an embedded colour profile.
    auto withProfile = [](std::uint32_t start, std::uint32_t size) {
        std::vector<std::uint8_t> h = standardFrameHeader();
        h.resize(400, 0);
        putU32(h, 2, 400 + 291840);
        putU32(h, 10, 400);
        putU32(h, 14, 124);
        // The profile start counts from the info header at 14, not from the start of the file.
        // With start 124 and size 200 it ends at 14 + 124 + 200 = 338, inside the 400 header
        // bytes; with size 400 it ends at 538, beyond them.
        putU32(h, 14 + 56, 0x4D424544);  // "MBED"
        putU32(h, 14 + 112, start);
        putU32(h, 14 + 116, size);
        return h;
    };
    const std::vector<std::uint8_t> profileBeyond = withProfile(124, 400);

    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Headers that describe the same frame in other standard ways.
    std::vector<std::uint8_t> palette = standardFrameHeader();
    palette.resize(62, 0);
    putU32(palette, 2, 62 + 291840);
    putU32(palette, 10, 62);
    // Two colours of four bytes fill 54 to 62, exactly up to the pixel offset. The rejected case
    // with one colour would need 58 while its pixels start at 54.
    putU32(palette, 46, 2);
    const Row accepted[] = {
        {"image size 0", edited(34, 0)},
        {"colour table of two entries", palette},
        {"colour profile inside the header", withProfile(124, 200)},
    };
    for (const Row& row : accepted) {
        const FrameTemplate chosen = chooseFrameTemplate(row.bytes);
        EXPECT_FALSE(chosen.standard) << row.what << ": " << chosen.problem;
    }
    const Row rejected[] = {
        {"empty", {}},
        {"cut header", cut(53)},
        {"no BM signature", edited(0, 'X', 1)},
        {"offset 0", edited(10, 0)},
        {"offset 53", edited(10, 53)},
        {"offset 1025", edited(10, 1025)},
        {"offset beyond the bytes", edited(10, 60)},
        {"core header", edited(14, 12)},
        {"info header past the offset", edited(14, 124)},
        {"width 300", edited(18, 300)},
        {"height 300", edited(22, 300)},
        {"top-down rows", edited(22, static_cast<std::uint32_t>(-304))},
        {"32 bits per pixel", edited(28, 32, 2)},
        {"8 bits per pixel", edited(28, 8, 2)},
        {"two planes", edited(26, 2, 2)},
        {"run-length compression", edited(30, 1)},
        {"info header of 1000 bytes", bigInfoHeader},
        {"info header of 64 bytes", edited(14, 64)},
        {"file size 0xFFFFFFFF", edited(2, 0xFFFFFFFFu)},
        {"file size 0", edited(2, 0)},
        {"file size of the header alone", edited(2, 54)},
        {"image size of another picture", edited(34, 1234)},
        {"colour table running into the pixels", edited(46, 1)},
        {"colour profile beyond the header", profileBeyond},
    };
    // A refusal has to give a reason and still hand back a usable header, so recording can go on
    // with the standard one.
    for (const Row& row : rejected) {
        const FrameTemplate chosen = chooseFrameTemplate(row.bytes);
        EXPECT_TRUE(chosen.standard) << row.what;
        EXPECT_FALSE(chosen.problem.empty()) << row.what;
        EXPECT_EQ(chosen.header, standardFrameHeader()) << row.what;
    }
    const FrameTemplate missing = missingFrameTemplate();
    EXPECT_TRUE(missing.standard);
    EXPECT_EQ(missing.header, standardFrameHeader());
}

TEST(FrameRecorder, FrameHoldsHeaderThenBottomUpBgrRows) {
    std::vector<std::uint32_t> pixels(kFrameWidth * kFrameHeight, 0xff000000u);
    const std::size_t stride = kFrameWidth;
    pixels[0] = 0xff123456u;                                // top-left: red 12 green 34 blue 56
    pixels[(kFrameHeight - 1) * stride + 1] = 0xffabcdefu;  // second pixel of the bottom row
    pixels[5 * stride + (kFrameWidth - 1)] = 0x00010203u;   // alpha plays no part

    const FrameTemplate standard = chooseFrameTemplate(standardFrameHeader());
    const auto frame = assembleFrame(standard, pixels.data(), stride);
    ASSERT_EQ(frame.size(), 291894u);
    EXPECT_TRUE(std::equal(standard.header.begin(), standard.header.end(), frame.begin()));
    // Maps a top-down pixel position to its byte in the bottom-up file. For (0, 0) that is 54 +
    // 303 * 960 = 290934, the start of the last row stored; the three bytes there are blue, green,
    // red.
    auto at = [&](int x, int y) { return 54 + static_cast<std::size_t>(303 - y) * 960 + 3 * x; };
    EXPECT_EQ(frame[at(0, 0)], 0x56);
    EXPECT_EQ(frame[at(0, 0) + 1], 0x34);
    EXPECT_EQ(frame[at(0, 0) + 2], 0x12);
    // The first row in the file is the bottom one.
    EXPECT_EQ(frame[54 + 3], 0xef);
    EXPECT_EQ(frame[54 + 4], 0xcd);
    EXPECT_EQ(frame[54 + 5], 0xab);
    EXPECT_EQ(frame[at(319, 5)], 0x03);
    EXPECT_EQ(frame[at(319, 5) + 2], 0x01);
    EXPECT_EQ(frame.back(), 0x00);  // top-right of a black area

    // A wider template moves the rows back with its header.
    std::vector<std::uint8_t> wide = standardFrameHeader();
    // The info header still says 40 bytes, so 84 unused bytes lie between its end at 54 and the
    // pixels at 138.
    wide.resize(138, 0);
    putU32(wide, 2, 138 + 291840);
    putU32(wide, 10, 138);
    const auto moved = assembleFrame(chooseFrameTemplate(wide), pixels.data(), stride);
    ASSERT_EQ(moved.size(), 138u + 291840u);
    EXPECT_EQ(moved[138 + 3], 0xef);
}

TEST(FrameRecorder, EveryFrameCarriesTheSizesOfItsOwnBytes) {
    // A template may leave the image size 0; a frame never does, and its
    // file size is always the bytes it has.
    std::vector<std::uint8_t> h = standardFrameHeader();
    putU32(h, 34, 0);
    const FrameTemplate chosen = chooseFrameTemplate(h);
    ASSERT_FALSE(chosen.standard) << chosen.problem;
    FrameTemplate stale = chosen;
    // Patched after validation, so only assembleFrame itself can put the right size into the
    // frame.
    putU32(stale.header, 2, 0xFFFFFFFFu);  // as a template once carried into every frame
    const std::vector<std::uint32_t> pixels(std::size_t(kFrameWidth) * kFrameHeight, 0);
    for (const FrameTemplate& t : {chosen, stale}) {
        const auto frame = assembleFrame(t, pixels.data(), kFrameWidth);
        EXPECT_EQ(u32(frame, 2), frame.size());
        EXPECT_EQ(u32(frame, 34), 291840u);
        EXPECT_EQ(frameTemplateProblem(frame), "");
    }
}

TEST(FrameRecorder, FrameReadsRowsWithAStride) {
    const std::size_t stride = 400;
    std::vector<std::uint32_t> pixels(stride * kFrameHeight, 0);
    pixels[2 * stride + 7] = 0x00a0b0c0u;
    // Column 330 lies in the 80 pixels between the frame's width and the stride. Had it been
    // copied, the count below would be 6 instead of the 3 bytes a0, b0 and c0.
    pixels[2 * stride + 330] = 0x00ffffffu;  // beyond the captured width
    const auto frame = assembleFrame(missingFrameTemplate(), pixels.data(), stride);
    const std::size_t at = 54 + (303 - 2) * 960 + 3 * 7;
    EXPECT_EQ(frame[at], 0xc0);
    EXPECT_EQ(frame[at + 2], 0xa0);
    std::size_t lit = 0;
    for (std::size_t i = 54; i < frame.size(); ++i) lit += frame[i] != 0;
    EXPECT_EQ(lit, 3u);
}

class FrameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The working directory belongs to the whole process, so it is saved before the change and
        // restored before the folder is deleted.
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "lattirune-frames-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "video");
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    // The stream does not create folders, so video must exist beforehand.
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    fs::path previous;
    fs::path dir;
};

// Number 10 is missing, so the count stops at ten files and 11 survives although its name fits.
TEST_F(FrameFolderTest, DeletionStopsAtTheFirstGap) {
    for (int n = 0; n <= 9; ++n) touch(frameFileName(n));
    touch(frameFileName(11));
    touch("video/other.bmp");
    EXPECT_EQ(deleteOldFrames(), 10);
    for (int n = 0; n <= 9; ++n) EXPECT_FALSE(fs::exists(frameFileName(n))) << n;
    EXPECT_TRUE(fs::exists(frameFileName(11)));
    EXPECT_TRUE(fs::exists("video/other.bmp"));
}

TEST_F(FrameFolderTest, DeletionEndsAtTheLimitAndAtANonFile) {
    // Creates one file more than the limit, numbers 0 to kOldFrameLimit inclusive, so the last one
    // must remain.
    for (int n = 0; n <= kOldFrameLimit; ++n) touch(frameFileName(n));
    EXPECT_EQ(deleteOldFrames(), kOldFrameLimit);
    EXPECT_TRUE(fs::exists(frameFileName(kOldFrameLimit)));

    touch(frameFileName(0));
    // The folder is empty, so a plain fs::remove would delete it; its survival shows that the kind
    // of entry is checked. It ends the run just as a gap does, which keeps number 2.
    fs::create_directory(frameFileName(1));
    touch(frameFileName(2));
    EXPECT_EQ(deleteOldFrames(), 1);
    EXPECT_TRUE(fs::is_directory(frameFileName(1)));
    EXPECT_TRUE(fs::exists(frameFileName(2)));
}

// A missing folder counts as zero deleted frames, not as an error.
TEST_F(FrameFolderTest, NothingToDeleteWithoutAFolder) {
    fs::remove_all("video");
    EXPECT_EQ(deleteOldFrames(), 0);
}

}  // namespace
}  // namespace lattirune

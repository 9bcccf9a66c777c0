/*
 * Checks EncodeState and DecodeState against each other: the exact bytes written, the values that
 * come back, and what a rejected file leaves behind. The stored form is a 37-byte header followed
 * directly by pointCount doubles, so the example record with 30 points takes 277 bytes. The tests
 * start from that one record and, where they need an odd or damaged file, patch or cut its encoded
 * bytes before decoding. The offsets are literals, so a change of field order or width must be
 * repeated here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "model/model_state.h"
#include "storage/state_file.h"

namespace lattirune {
namespace {

// make_unique value-initialises the record first, and the trailing-bytes test counts on an unset
// profile value reading 0.0. The numbers are tied to expectations further down: all of them appear
// in the header bytes, and pointCount also sets the 277-byte size and the "30 profile values"
// message.
std::unique_ptr<ModelState> exampleState() {
    auto state = std::make_unique<ModelState>();
    state->pointCount = 30;
    state->stepsPerTick = 1;
    state->randomCount = 10;
    state->randomAmplitude = 50.0;
    state->verticalScale = 100;
    state->smallCMode = false;
    state->nDivisor = 21;
    state->kExponent = 20;
    return state;
}

// The raw bytes of the record, padding included, to show that a rejected
// file wrote nowhere at all.
std::vector<unsigned char> snapshot(const ModelState& state) {
    // A byte copy stands for the whole record only while ModelState holds its data inside itself.
    // A member that owned heap memory would be compared by its pointer, not by its contents.
    std::vector<unsigned char> raw(sizeof(ModelState));
    std::memcpy(raw.data(), &state, sizeof(ModelState));
    return raw;
}

TEST(StateFile, HeaderBytesOfTheDefaultSettings) {
    const auto state = exampleState();
    const std::vector<std::uint8_t> bytes = EncodeState(*state);
    const std::vector<std::uint8_t> header = {
        0x1e, 0x00, 0x00, 0x00,                          // pointCount 30
        0x01, 0x00, 0x00, 0x00,                          // stepsPerTick 1
        0x0a, 0x00, 0x00, 0x00,                          // randomCount 10
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40,  // amplitude 50.0
        0x64, 0x00, 0x00, 0x00,                          // verticalScale 100
        0x00,                                            // normal mode
        0x01, 0x00, 0x00, 0x00,                          // stepsPerTick again
        0x15, 0x00, 0x00, 0x00,                          // n 21
        0x14, 0x00, 0x00, 0x00,                          // k 20
    };
    // 37 header bytes + 30 values * 8 = 277. This is an ASSERT because the next line forms begin()
    // + 37, which needs at least that many bytes.
    ASSERT_EQ(bytes.size(), 277u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 37), header);
}

TEST(StateFile, ProfileFollowsUnaligned) {
    auto state = exampleState();
    // With two points only profile[0] and profile[1] belong to the file, so the 9.0 must add
    // nothing to the size: 37 + 2 * 8 = 53.
    state->pointCount = 2;
    state->profile[0] = 1.0;   // 00 .. f0 3f
    state->profile[1] = -2.5;  // 00 .. 04 c0
    state->profile[2] = 9.0;   // not stored
    state->smallCMode = true;
    const auto bytes = EncodeState(*state);
    ASSERT_EQ(bytes.size(), 37u + 16u);
    // The flag follows 4 + 4 + 4 + 8 + 4 = 24 bytes. Being one byte wide, it pushes every later
    // field off its natural alignment.
    EXPECT_EQ(bytes[24], 1);
    // Doubles are stored low byte first, so sign and exponent sit in the last two bytes of each
    // value: 1.0 is 0x3ff0000000000000 and gives f0 3f at 43 and 44. The second value starts at 37
    // + 8 = 45.
    EXPECT_EQ(bytes[37 + 6], 0xf0);
    EXPECT_EQ(bytes[37 + 7], 0x3f);
    EXPECT_EQ(bytes[45 + 6], 0x04);
    EXPECT_EQ(bytes[45 + 7], 0xc0);
}

TEST(StateFile, RoundTripIsBitForBit) {
    auto saved = exampleState();
    saved->pointCount = 50;
    saved->stepsPerTick = -7;
    saved->randomCount = 123456;
    saved->randomAmplitude = 0.1 + 0.2;
    saved->verticalScale = std::numeric_limits<std::int32_t>::min();
    saved->smallCMode = true;
    saved->nDivisor = 0;
    saved->kExponent = 1000;
    // The values run from 2^-25 at i = 0 to 8 * 2^24 = 2^27 at i = 49. Most sevenths have no
    // finite binary form, so they fill the mantissa and a detour through float or short text would
    // show.
    for (int i = 0; i < 50; ++i) saved->profile[i] = std::ldexp(1.0 + i / 7.0, i - 25);
    saved->profile[3] = -0.0;
    saved->profile[4] = std::numeric_limits<double>::quiet_NaN();
    saved->profile[5] = -std::numeric_limits<double>::infinity();
    saved->profile[6] = std::numeric_limits<double>::denorm_min();
    const auto bytes = EncodeState(*saved);
    ASSERT_EQ(bytes.size(), 37u + 8u * 50u);

    // A model that differs in every stored value, running with N = 30.
    auto loaded = exampleState();
    loaded->stepsPerTick = 3;
    loaded->randomAmplitude = 12.0;
    loaded->smallCMode = false;
    // Ten values more than the file stores, so that profile[50] holds a known 5.0 that a decoder
    // writing past the stored count would overwrite.
    for (int i = 0; i < 60; ++i) loaded->profile[i] = 5.0;
    loaded->coefA = 3.5;
    loaded->coefB = 0.25;
    loaded->coefC = 0.125;
    loaded->sitePitch = 10.0;

    ASSERT_TRUE(DecodeState(bytes, *loaded));
    EXPECT_EQ(loaded->pointCount, 50);
    EXPECT_EQ(loaded->stepsPerTick, -7);
    EXPECT_EQ(loaded->randomCount, 123456);
    EXPECT_EQ(std::memcmp(&loaded->randomAmplitude, &saved->randomAmplitude, 8), 0);
    EXPECT_EQ(loaded->verticalScale, saved->verticalScale);
    EXPECT_TRUE(loaded->smallCMode);
    EXPECT_EQ(loaded->nDivisor, 0);
    EXPECT_EQ(loaded->kExponent, 1000);
    // Comparing bytes is necessary here: NaN is unequal to itself under ==, and -0.0 equals 0.0,
    // so a value comparison would fail on the one and miss a lost sign on the other.
    EXPECT_EQ(std::memcmp(loaded->profile, saved->profile, 50 * sizeof(double)), 0);
    EXPECT_EQ(loaded->profile[50], 5.0);  // beyond the stored ring: untouched
    // Not in the file: the coefficients and the pitch keep what they were.
    EXPECT_EQ(loaded->coefA, 3.5);
    EXPECT_EQ(loaded->coefB, 0.25);
    EXPECT_EQ(loaded->coefC, 0.125);
    EXPECT_EQ(loaded->sitePitch, 10.0);
    EXPECT_EQ(EncodeState(*loaded), bytes);
}

TEST(StateFile, SecondStepsCopyWins) {
    auto state = exampleState();
    auto bytes = EncodeState(*state);
    // stepsPerTick is stored twice, at offsets 4 and 25. Both patches touch only the low byte,
    // which is enough because the example's value 1 leaves the upper three bytes zero.
    bytes[4] = 9;   // first copy 9
    bytes[25] = 4;  // second copy 4
    ASSERT_TRUE(DecodeState(bytes, *state));
    EXPECT_EQ(state->stepsPerTick, 4);
}

TEST(StateFile, TrailingBytesAreIgnored) {
    auto state = exampleState();
    state->profile[0] = 0.5;
    auto bytes = EncodeState(*state);
    // Nine extra bytes are one whole double and one byte over. A decoder that took its count from
    // the file length would fill profile[30], which is checked below to be still 0.0.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto loaded = exampleState();
    ASSERT_TRUE(DecodeState(bytes, *loaded));
    EXPECT_EQ(loaded->profile[0], 0.5);
    EXPECT_EQ(loaded->profile[30], 0.0);
}

TEST(StateFile, LargestRingLoads) {
    auto state = exampleState();
    state->pointCount = kSiteCapacity;
    // The last slot of the array is marked, so an off-by-one in either the range check or the copy
    // loop shows up.
    state->profile[kSiteCapacity - 1] = 7.25;
    const auto bytes = EncodeState(*state);
    auto loaded = exampleState();
    ASSERT_TRUE(DecodeState(bytes, *loaded));
    EXPECT_EQ(loaded->pointCount, kSiteCapacity);
    EXPECT_EQ(loaded->profile[kSiteCapacity - 1], 7.25);
}

TEST(StateFile, InvalidFilesChangeNothing) {
    auto reference = exampleState();
    reference->profile[0] = 1.25;
    const std::vector<std::uint8_t> good = EncodeState(*reference);

    // Sets the stored count independently of how many values really follow, so the two can
    // disagree. The memcpy writes n in the host's byte order, which matches the file's
    // low-byte-first order only on a little-endian machine.
    auto withPointCount = [&](std::int32_t n, std::size_t profileValues) {
        // Made at its full size: GCC 12 at -O3 misreads a resize of the
        // 37-byte head as out of bounds.
        std::vector<std::uint8_t> bytes(37 + 8 * profileValues, 0x3f);
        std::copy(good.begin(), good.begin() + 37, bytes.begin());
        std::memcpy(bytes.data(), &n, 4);
        return bytes;
    };
    auto withFlag = [&](std::uint8_t flag) {
        auto bytes = good;
        bytes[24] = flag;
        return bytes;
    };
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        StateFileError error;
    };
    // Each row also fixes which error is reported. A header of 36 bytes is TooShort, while 37
    // bytes is a complete header lacking its 30 values, hence ProfileTruncated. The huge count
    // comes with only 4 values yet must give BadPointCount, so the count's range has to be judged
    // before the length.
    const Row rows[] = {
        {"empty file", {}, StateFileError::TooShort},
        {"header cut inside k", std::vector<std::uint8_t>(good.begin(), good.begin() + 36),
         StateFileError::TooShort},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 37),
         StateFileError::ProfileTruncated},
        {"last value cut by one byte", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         StateFileError::ProfileTruncated},
        {"one value short", std::vector<std::uint8_t>(good.begin(), good.end() - 8),
         StateFileError::ProfileTruncated},
        {"zero points", withPointCount(0, 30), StateFileError::BadPointCount},
        {"negative points", withPointCount(-30, 30), StateFileError::BadPointCount},
        {"more points than room", withPointCount(kSiteCapacity + 1, kSiteCapacity + 1),
         StateFileError::BadPointCount},
        {"huge point count", withPointCount(std::numeric_limits<std::int32_t>::max(), 4),
         StateFileError::BadPointCount},
        {"N = 50 with 30 values", withPointCount(50, 30), StateFileError::ProfileTruncated},
        {"flag byte 2", withFlag(2), StateFileError::BadFlag},
        {"flag byte 0xff", withFlag(0xff), StateFileError::BadFlag},
    };
    for (const Row& row : rows) {
        auto state = exampleState();
        // 77 and -3.0 differ from the 1 and 1.25 held in the good bytes, so even a partial decode
        // before the rejection would alter the snapshot.
        state->stepsPerTick = 77;
        state->profile[0] = -3.0;
        const auto before = snapshot(*state);
        const StateDecodeResult result = DecodeState(row.bytes, *state);
        EXPECT_FALSE(result) << row.what;
        EXPECT_EQ(result.error, row.error) << row.what;
        EXPECT_FALSE(result.reason.empty()) << row.what;
        EXPECT_TRUE(snapshot(*state) == before) << row.what << ": the model changed";
    }
}

TEST(StateFile, ReasonsNameWhatIsWrong) {
    auto state = exampleState();
    const std::vector<std::uint8_t> tiny(20, 0);
    EXPECT_NE(DecodeState(tiny, *state).reason.find("20 bytes"), std::string::npos);
    auto bytes = EncodeState(*state);
    // Keeps 37 + 96 = 133 bytes, which is 12 whole values of the 30 announced. The count is still
    // 30 because the rejected decode above left the state alone.
    bytes.resize(37 + 8 * 12);
    const auto truncated = DecodeState(bytes, *state);
    EXPECT_NE(truncated.reason.find("30 profile values"), std::string::npos) << truncated.reason;
    EXPECT_NE(truncated.reason.find("only 12"), std::string::npos) << truncated.reason;
}

}  // namespace
}  // namespace lattirune

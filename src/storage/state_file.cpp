/*
 * Turns the model's run settings and profile into one flat byte record and back. EncodeState
 * appends the fields in a fixed order, while DecodeState picks them out by offset, so the order of
 * the one and the offsets of the other must change together. Decoding runs its size and range
 * checks first and writes to the model only after the last of them, which is what leaves a refused
 * file without effect.
 */
#include "storage/state_file.h"

#include <bit>
#include <cstring>

namespace lattirune {

static_assert(std::endian::native == std::endian::little,
              "the state file stores raw little-endian values; a big-endian build needs byte swaps here");

namespace {

// Each offset is the one before plus that field's size: the flag at 24 takes one byte, so the next
// field starts at 25, and the last, 33 + 4, ends at kStateHeaderSize, 37.
constexpr std::size_t kOffsetPointCount = 0;
constexpr std::size_t kOffsetStepsFirst = 4;
constexpr std::size_t kOffsetRandomCount = 8;
constexpr std::size_t kOffsetAmplitude = 12;
constexpr std::size_t kOffsetScale = 20;
constexpr std::size_t kOffsetSmallC = 24;
constexpr std::size_t kOffsetStepsSecond = 25;
constexpr std::size_t kOffsetDivisor = 29;
constexpr std::size_t kOffsetExponent = 33;

// Callers name T explicitly, so the width in the file follows the format and not the type of the
// model's member.
template <typename T>
void put(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

// Copies byte by byte because a cast pointer would be misaligned at odd offsets. There is no
// bounds check: the caller must know that offset + sizeof(T) lies within bytes.
template <typename T>
T get(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace

std::string ringTooLongForStateFile(std::int64_t n) {
    return "A ring of " + std::to_string(n) + " sites does not fit " + std::string(kStateFileName) +
           ", which holds at most " + std::to_string(kSiteCapacity) +
           " sites; the file keeps what it held before. Save an experiment file instead "
           "(File > Save experiment...), which holds a ring of any size.";
}

std::vector<std::uint8_t> EncodeState(const ModelState& state) {
    const int n = siteCount(state);
    std::vector<std::uint8_t> out;
    out.reserve(kStateHeaderSize + sizeof(double) * n);
    put<std::int32_t>(out, state.pointCount);
    put<std::int32_t>(out, state.stepsPerTick);
    put<std::int32_t>(out, state.randomCount);
    put<double>(out, state.randomAmplitude);
    put<std::int32_t>(out, state.verticalScale);
    put<std::uint8_t>(out, state.smallCMode ? 1 : 0);
    put<std::int32_t>(out, state.stepsPerTick);
    put<std::int32_t>(out, state.nDivisor);
    put<std::int32_t>(out, state.kExponent);
    for (int i = 0; i < n; ++i) put<double>(out, state.profile[i]);
    return out;
}

StateDecodeResult DecodeState(std::span<const std::uint8_t> bytes, ModelState& state) {
    if (bytes.size() < kStateHeaderSize) {
        return {StateFileError::TooShort, "it holds " + std::to_string(bytes.size()) +
                                              " bytes, fewer than the " + std::to_string(kStateHeaderSize) +
                                              " bytes of the settings."};
    }
    // Read as signed, so a negative count is refused here, before the cast to size_t below could
    // turn it into a huge size.
    const auto n = get<std::int32_t>(bytes, kOffsetPointCount);
    if (n < 1 || n > kSiteCapacity) {
        return {StateFileError::BadPointCount, "its number of points, " + std::to_string(n) +
                                                   ", lies outside 1 ... " + std::to_string(kSiteCapacity) +
                                                   "."};
    }
    const auto flag = get<std::uint8_t>(bytes, kOffsetSmallC);
    if (flag > 1) {
        return {StateFileError::BadFlag,
                "its small-c flag holds " + std::to_string(flag) + " instead of 0 or 1."};
    }
    const std::size_t needed = kStateHeaderSize + sizeof(double) * static_cast<std::size_t>(n);
    if (bytes.size() < needed) {
        // Whole values only: with n = 3, needed is 37 + 24 = 61, and a file of 50 bytes holds 13 /
        // 8 = 1.
        const std::size_t values = (bytes.size() - kStateHeaderSize) / sizeof(double);
        return {StateFileError::ProfileTruncated,
                "it promises " + std::to_string(n) + " profile values but holds only " +
                    std::to_string(values) + " (" + std::to_string(bytes.size()) + " of " +
                    std::to_string(needed) + " bytes)."};
    }

    // Everything checked: now the model takes the file.
    state.pointCount = n;
    state.stepsPerTick = get<std::int32_t>(bytes, kOffsetStepsFirst);
    state.randomCount = get<std::int32_t>(bytes, kOffsetRandomCount);
    state.randomAmplitude = get<double>(bytes, kOffsetAmplitude);
    state.verticalScale = get<std::int32_t>(bytes, kOffsetScale);
    state.smallCMode = flag == 1;
    // Must come after the read of the first copy, since the later assignment wins when the two
    // differ.
    state.stepsPerTick = get<std::int32_t>(bytes, kOffsetStepsSecond);
    state.nDivisor = get<std::int32_t>(bytes, kOffsetDivisor);
    state.kExponent = get<std::int32_t>(bytes, kOffsetExponent);
    // Writes the first n sites only; n was checked against both kSiteCapacity and the file's size.
    std::memcpy(state.profile, bytes.data() + kStateHeaderSize, sizeof(double) * static_cast<std::size_t>(n));
    // The default error is None, so this result converts to true.
    return {};
}

}  // namespace lattirune

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/model_state.h"

namespace lattirune {

// "data.cfg": the run settings and the profile as a flat record of raw
// little-endian fields with no gaps (so everything from offset 25 on is
// unaligned) and no signature, version or checksum:
//
//   0 int32 pointCount      4 int32 stepsPerTick    8 int32 randomCount
//  12 f64   randomAmplitude 20 int32 verticalScale  24 byte smallCMode
//  25 int32 stepsPerTick (again; the reader keeps this copy)
//  29 int32 nDivisor       33 int32 kExponent       37 f64 x N profile
inline constexpr const char* kStateFileName = "data.cfg";
inline constexpr std::size_t kStateHeaderSize = 37;
// The largest file a reader needs: anything after the longest profile is ignored anyway.
inline constexpr std::size_t kLargestStateFile = kStateHeaderSize + sizeof(double) * kSiteCapacity;

// Why a ring of n sites, more than kSiteCapacity, cannot be written to the
// file, and what holds it instead: one sentence for every front end.
std::string ringTooLongForStateFile(std::int64_t n);

// The bytes of the file for the current state: 37 + 8 * pointCount.
std::vector<std::uint8_t> EncodeState(const ModelState& state);

enum class StateFileError {
    None,
    TooShort,          // fewer bytes than the header
    BadPointCount,     // pointCount outside 1 ... 1024
    BadFlag,           // the smallCMode byte is neither 0 nor 1
    ProfileTruncated,  // fewer profile values than pointCount promises
};

struct StateDecodeResult {
    StateFileError error = StateFileError::None;
    std::string reason;  // a sentence for the user; empty when the file was taken
    explicit operator bool() const { return error == StateFileError::None; }
};

// Checks the whole file first and only then stores its fields into the
// model; a file that fails any check changes nothing. Bytes after the
// profile are ignored. The coefficients, sitePitch and everything else the
// file does not hold keep their values.
StateDecodeResult DecodeState(std::span<const std::uint8_t> bytes, ModelState& state);

}  // namespace lattirune

#pragma once

#include <cstdint>

namespace lattirune {

// The laboratory's random source: a linear congruential generator whose
// state starts at 1 and is never reseeded, so every laboratory draws the
// same sequence from its start (346, 130, 10982, 1090, 11656, 7117, ...).
// Each laboratory owns one (ModelState::random): there is no shared one.
class RandomSource {
public:
    // A value from 0 to 32767.
    int draw();
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state = 1;
};

}  // namespace lattirune

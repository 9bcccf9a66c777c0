#pragma once

#include <cstdint>

namespace lattirune {

// The program's one random source: a linear congruential generator whose
// state starts at 1 and is never reseeded, so every run of the program draws
// the same sequence (346, 130, 10982, 1090, 11656, 7117, ...).
class RandomSource {
public:
    // A value from 0 to 32767.
    int draw();
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state = 1;
};

// The generator shared by the whole program.
RandomSource& randomSource();

}  // namespace lattirune

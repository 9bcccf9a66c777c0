#include "model/random_source.h"

namespace lattirune {

int RandomSource::draw() {
    // Unsigned arithmetic gives the modulo 2^32 for free.
    m_state = m_state * 22695477u + 1u;
    return static_cast<int>((m_state >> 16) & 32767u);
}

}  // namespace lattirune

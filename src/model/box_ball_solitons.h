#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The soliton content of a box-ball row: the lengths of the solitons the
// balls make up, found by the 10-elimination of Takahashi and Satsuma. Each
// round removes every ball that has an empty box right after it, together
// with that box; the balls removed in round j are the solitons of length
// j or more. Steps of the automaton, with any carrier capacity, keep it.
namespace lattirune {

// The open row read as an infinite one, empty beyond both ends. Lengths in
// ascending order; they add up to the number of balls. Counted in one pass
// over the runs (SolitonCounter), with the elimination's result.
std::vector<int> SolitonContent(std::span<const std::uint8_t> row);

// The content of a ring (elimination across the seam too), or why it has
// none: the ring's step is defined only with fewer balls than half the
// boxes, and the content is given on the same rings.
struct RingContent {
    std::vector<int> lengths;  // ascending; empty when refused or without balls
    std::string refusal;       // a sentence for the user; empty when the content was found
    bool ok() const { return refusal.empty(); }
};
RingContent RingSolitonContent(std::span<const std::uint8_t> ring);

}  // namespace lattirune

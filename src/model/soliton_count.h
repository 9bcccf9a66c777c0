#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The soliton content of an open row in one pass over its runs, for rows far
// too long for the 10-elimination (whose cost grows with the square of the
// longest soliton).
//
// Read a ball as an opening bracket and an empty box as a closing one. A ball
// and the empty box its bracket closes on are the pairs the elimination
// removes: the pair of a ball right before an empty box goes in the first
// round, and a pair goes in the round after the last of the pairs nested
// inside it. So round j removes the pairs of height j, where a pair with
// nothing inside has height 1 and any other one more than its highest inner
// pair. Following each pair down to one highest inner pair (a tie takes
// either) splits the pairs into chains with one pair of each height from 1 up
// to the chain's top; as many chains reach height j as there are pairs of
// height j, which is the number of solitons of length j or more. So the
// chains' lengths are the soliton lengths.
//
// The open brackets wait on a stack of runs: the balls of one run that are
// still open, and the height of the chain that ends in the topmost of them.
// A run of empty boxes closes whole stretches of a stack entry at once, so
// every run costs a constant number of steps beyond the entries it removes:
// the count is linear in the number of runs, in time and in memory, whatever
// the lengths.
namespace lattirune {

class SolitonCounter {
public:
    // The next `count` boxes of the row (count >= 0).
    void addBalls(std::int64_t count);
    void addEmpties(std::int64_t count);

    // The lengths, in no particular order, of the solitons of the row read so
    // far and followed by empty boxes for ever. Ends the count.
    std::vector<std::int64_t> finish();

private:
    struct OpenRun {
        std::int64_t open;   // balls of the run still waiting for an empty box
        std::int64_t chain;  // length of the chain under the topmost of them; 0 for none
    };
    void settle(std::int64_t chain);

    std::vector<OpenRun> m_open;
    std::vector<std::int64_t> m_lengths;
};

// The content of the row written as run lengths, balls first, then empty
// boxes, alternating (any run may be 0). Ascending. The runs must be
// non-negative (RunLengthsProblem).
std::vector<std::int64_t> SolitonContentOfRuns(std::span<const std::int64_t> runs);

// Why the runs are no row: a negative run, or more boxes than a 64-bit count
// holds. Empty when they are one.
std::string RunLengthsProblem(std::span<const std::int64_t> runs);

// Ascending order of soliton lengths in time linear in their number (a radix
// sort; the lengths are non-negative).
void SortLengths(std::vector<std::int64_t>& lengths);

// The sum of the squares of the lengths (the row's energy-like invariant); it
// exceeds 64 bits only for rows of billions of balls, hence the 128 bits.
unsigned __int128 SumOfSquares(std::span<const std::int64_t> lengths);

}  // namespace lattirune

#include "model/box_ball_solitons.h"

#include <cstddef>

#include "model/box_ball_ring.h"
#include "model/soliton_count.h"

namespace lattirune {

namespace {

// Runs the elimination on the ring `word` (1 ball, 0 empty box), across the
// seam, until no ball is left. Returns the number of balls removed in each
// round. The caller makes sure every ball finds a box by having more empty
// boxes than balls.
std::vector<int> eliminationRounds(std::vector<std::uint8_t> word) {
    std::vector<int> removedPerRound;
    std::vector<std::uint8_t> kept(word.size());
    while (true) {
        const std::size_t n = word.size();
        // A ball and the box after it form a pair. Pairs never overlap: a
        // place is the ball of at most one pair and the box of at most one,
        // and never both, so all of them go at once.
        int pairs = 0;
        for (std::size_t i = 0; i < n; ++i) kept[i] = 1;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t next = i + 1 < n ? i + 1 : 0;
            if (word[i] == 1 && word[next] == 0) {
                kept[i] = 0;
                kept[next] = 0;
                ++pairs;
            }
        }
        if (pairs == 0) return removedPerRound;
        removedPerRound.push_back(pairs);
        std::size_t out = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (kept[i] != 0) word[out++] = word[i];
        word.resize(out);
    }
}

// Round j removed the solitons of length >= j; those of length exactly j
// are the difference to the next round.
std::vector<int> lengthsFromRounds(const std::vector<int>& removedPerRound) {
    std::vector<int> lengths;
    for (std::size_t j = 0; j < removedPerRound.size(); ++j) {
        const int longer = j + 1 < removedPerRound.size() ? removedPerRound[j + 1] : 0;
        for (int k = longer; k < removedPerRound[j]; ++k) lengths.push_back(int(j) + 1);
    }
    return lengths;
}

}  // namespace

std::vector<int> SolitonContent(std::span<const std::uint8_t> row) {
    // Counted run by run, in one pass: the elimination's cost grows with the
    // square of the longest soliton.
    SolitonCounter counter;
    std::size_t i = 0;
    while (i < row.size()) {
        const bool ball = row[i] != 0;
        std::size_t end = i + 1;
        while (end < row.size() && (row[end] != 0) == ball) ++end;
        if (ball)
            counter.addBalls(std::int64_t(end - i));
        else
            counter.addEmpties(std::int64_t(end - i));
        i = end;
    }
    std::vector<std::int64_t> counted = counter.finish();
    SortLengths(counted);
    return std::vector<int>(counted.begin(), counted.end());
}

RingContent RingSolitonContent(std::span<const std::uint8_t> ring) {
    RingContent content;
    content.refusal = RingProblem(ring);
    if (!content.ok()) return content;
    std::vector<std::uint8_t> word(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) word[i] = ring[i] != 0 ? 1 : 0;
    // With more empty boxes than balls every round finds a pair while a ball
    // is left, so the rounds end with no ball.
    content.lengths = lengthsFromRounds(eliminationRounds(std::move(word)));
    return content;
}

}  // namespace lattirune

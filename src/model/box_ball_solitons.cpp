#include "model/box_ball_solitons.h"

#include <cstddef>

#include "model/box_ball_ring.h"

namespace lattirune {

namespace {

// Runs the elimination on `word` (1 ball, 0 empty box), across the seam
// when `cyclic`, until no ball is left. Returns the number of balls removed
// in each round. The caller makes sure every ball finds a box: on a ring by
// having more empty boxes than balls, on the open row by padding.
std::vector<int> eliminationRounds(std::vector<std::uint8_t> word, bool cyclic) {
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
            if (word[i] == 1 && word[next] == 0 && (cyclic || i + 1 < n)) {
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
    // Empty boxes before the first ball never pair. After the last ball the
    // infinite row has as many empty boxes as needed: each round takes one
    // of those after the last ball left, and there are at most as many
    // rounds as balls, so one more than the balls stands for them all.
    std::vector<std::uint8_t> word;
    std::size_t balls = 0;
    for (const std::uint8_t cell : row) {
        if (cell != 0 || !word.empty()) word.push_back(cell != 0 ? 1 : 0);
        balls += cell != 0 ? 1 : 0;
    }
    word.resize(word.size() + balls + 1, 0);
    return lengthsFromRounds(eliminationRounds(std::move(word), false));
}

RingContent RingSolitonContent(std::span<const std::uint8_t> ring) {
    RingContent content;
    content.refusal = RingProblem(ring);
    if (!content.ok()) return content;
    std::vector<std::uint8_t> word(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) word[i] = ring[i] != 0 ? 1 : 0;
    // With more empty boxes than balls every round finds a pair while a ball
    // is left, so the rounds end with no ball.
    content.lengths = lengthsFromRounds(eliminationRounds(std::move(word), true));
    return content;
}

}  // namespace lattirune

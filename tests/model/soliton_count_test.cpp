#include "model/soliton_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "box_ball_rows.h"
#include "model/box_ball_solitons.h"

namespace lattirune {
namespace {

using rows::Row;
using Lengths = std::vector<std::int64_t>;

// The content by its definition (Takahashi and Satsuma): the row, followed
// by enough empty boxes, loses every "10" at once each round; the number
// removed in round j is the number of solitons of length j or more.
Lengths EliminationContent(const Row& row) {
    std::string word;
    for (const std::uint8_t cell : row) word += cell != 0 ? '1' : '0';
    word.append(std::size_t(std::count(word.begin(), word.end(), '1')) + 1, '0');
    std::vector<std::int64_t> atLeast;  // atLeast[j - 1]: solitons of length j or more
    while (word.find("10") != std::string::npos) {
        // Two "10" never overlap, so taking them left to right takes them all at once.
        std::string rest;
        std::int64_t removed = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] == '1' && i + 1 < word.size() && word[i + 1] == '0') {
                ++removed;
                ++i;
            } else {
                rest += word[i];
            }
        }
        atLeast.push_back(removed);
        word = rest;
    }
    Lengths lengths;
    for (std::size_t j = 0; j < atLeast.size(); ++j) {
        const std::int64_t longer = j + 1 < atLeast.size() ? atLeast[j + 1] : 0;
        lengths.insert(lengths.end(), std::size_t(atLeast[j] - longer), std::int64_t(j + 1));
    }
    return lengths;
}

Row RowOfRuns(const std::vector<std::int64_t>& runs) {
    Row row;
    for (std::size_t i = 0; i < runs.size(); ++i)
        row.insert(row.end(), std::size_t(runs[i]), i % 2 == 0 ? 1 : 0);
    return row;
}

// Balls first: a row that starts with an empty box starts with a run of 0 balls.
std::vector<std::int64_t> RunsOf(const Row& row) {
    std::vector<std::int64_t> runs{0};
    std::uint8_t kind = 1;
    for (const std::uint8_t cell : row) {
        if (cell != kind) {
            runs.push_back(0);
            kind = cell;
        }
        ++runs.back();
    }
    return runs;
}

// Both ways in: the row's cells (what the laboratory prints) and its runs.
void ExpectContent(const Row& row, const std::string& what) {
    const Lengths expected = EliminationContent(row);
    const std::vector<int> fromCells = SolitonContent(row);
    ASSERT_EQ(Lengths(fromCells.begin(), fromCells.end()), expected) << what << " " << RowText(row);
    const std::vector<std::int64_t> runs = RunsOf(row);
    ASSERT_EQ(RowOfRuns(runs), row);
    ASSERT_EQ(SolitonContentOfRuns(runs), expected) << what << " runs of " << RowText(row);
}

TEST(SolitonCountTest, EveryRowUpToFourteenBoxes) {
    for (std::size_t boxes = 0; boxes <= 14; ++boxes) {
        for (unsigned bits = 0; bits < (1u << boxes); ++bits) {
            const Row row = rows::RowOfBits(bits, boxes);
            ExpectContent(row, "every row");
        }
    }
}

TEST(SolitonCountTest, RandomRowsWithLongAndShortRuns) {
    std::mt19937 random(1993);
    for (int trial = 0; trial < 1500; ++trial) {
        // Run lengths up to 1, 3, ... 80: nesting from shallow to deep.
        const int longest = 1 + int(random() % 80);
        std::bernoulli_distribution ball(0.2 + 0.6 * double(random() % 100) / 100.0);
        Row row;
        const std::size_t boxes = random() % 600;
        while (row.size() < boxes)
            row.insert(row.end(), 1 + random() % std::size_t(longest), ball(random) ? 1 : 0);
        ExpectContent(row, "trial " + std::to_string(trial));
    }
}

// Runs of 0 inside the list join their neighbours; the count sees the same row.
TEST(SolitonCountTest, ZeroRunsJoinTheirNeighbours) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<std::int64_t> runs(random() % 30);
        for (std::int64_t& run : runs) run = random() % 3 == 0 ? 0 : std::int64_t(random() % 9);
        EXPECT_EQ(SolitonContentOfRuns(runs), EliminationContent(RowOfRuns(runs))) << trial;
    }
}

TEST(SolitonCountTest, RunsThatAreNoRow) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::vector<std::int64_t> runs;
        std::string problem;
    };
    const Case cases[] = {
        {{}, ""},
        {{0, 5, 0}, ""},
        {{3, -1, 2}, "run 1 is -1; runs must be 0 or more"},
        {{-4}, "run 0 is -4; runs must be 0 or more"},
        {{most, 0}, ""},
        {{most, 1}, "the runs add up to more than 9223372036854775807 boxes"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunLengthsProblem(c.runs), c.problem);
}

// Beyond what the elimination can check: blocks of known solitons, a
// block of k balls followed by k empty boxes being one soliton of length k
// whatever stands beyond it, and the count through the lengths' radix sort
// for lengths past 16 and 32 bits.
TEST(SolitonCountTest, SeparatedBlocksOfAnyLength) {
    std::mt19937_64 random(11);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::int64_t> runs;
        Lengths expected;
        for (int block = 0; block < 200; ++block) {
            const int bits = 1 + int(random() % 40);
            const std::int64_t length = 1 + std::int64_t(random() >> (64 - bits));
            runs.push_back(length);
            runs.push_back(length + std::int64_t(random() % 3));
            expected.push_back(length);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SolitonContentOfRuns(runs), expected);
        EXPECT_EQ(SumOfSquares(SolitonContentOfRuns(runs)), SumOfSquares(expected));
    }
}

TEST(SolitonCountTest, SumOfSquaresHoldsMoreThanSixtyFourBits) {
    const std::int64_t big = std::int64_t{1} << 40;
    const Lengths lengths = {3, big, big};
    const unsigned __int128 expected = (unsigned __int128)(2) << 80 | 9;
    EXPECT_TRUE(SumOfSquares(lengths) == expected);
}

}  // namespace
}  // namespace lattirune

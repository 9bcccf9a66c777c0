/*
 * Checks a bounded store of profile rows, each tagged with its step, and the CSV text made from
 * it. The first row added sets the width; once the capacity is reached a new row pushes out the
 * oldest, so index 0 is the oldest row still held. The CSV tests compare SpaceTimeCsv with literal
 * text, then use its string as the reference for the piecewise WriteSpaceTimeCsv.
 */
#include "analysis/spacetime_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/spacetime_csv.h"

namespace lattirune {
namespace {

// Copies the row out so that EXPECT_EQ compares values, and the copy outlives later changes to the
// history.
std::vector<double> rowOf(const SpaceTimeHistory& history, std::size_t index) {
    const auto row = history.row(index);
    return {row.begin(), row.end()};
}

// Each expected count is 160 times the whole rows that fit in 1 MiB: at 199 sites a row takes 1592
// bytes, 658 rows fit, and 160 x 658 = 105280.
TEST(SpaceTimeHistoryTest, TheMemoryBoundHoldsAWholeLongRunAtTheUsualSizes) {
    struct Case {
        int sites;
        std::size_t rows;
    } cases[] = {{199, 105280}, {1024, 20480}, {50, 419360}, {1, 20971520}};
    for (const Case& c : cases) {
        SpaceTimeHistory history;
        const std::vector<double> row(std::size_t(c.sites), 0.5);
        history.add(row, 1);
        EXPECT_EQ(history.capacity(), c.rows) << c.sites;
        EXPECT_LE(history.capacity() * std::size_t(c.sites) * sizeof(double), kSpaceTimeMemoryBound);
        // One row costs one chunk of about 1 MiB, not the whole bound.
        const std::size_t mebibyte = std::size_t(1) << 20;
        EXPECT_GT(history.bytes(), mebibyte / 2);
        // The allowance above 1 MiB is eight bytes per row: a chunk has about 1 MiB / (8 x sites)
        // rows, which comes to 1 MiB / sites.
        EXPECT_LE(history.bytes(), mebibyte + mebibyte / std::size_t(c.sites));
    }
}

TEST(SpaceTimeHistoryTest, KeepsEveryRowExactlyWithItsStepUntilTheBoundThenTheNewest) {
    // A bound below one chunk still holds one chunk: 32768 rows of 4 sites.
    SpaceTimeHistory history(1);
    const std::size_t capacity = 32768;
    // Tenths, reciprocals and roots seldom have an exact binary form, so a store that rounded to a
    // narrower type would fail the exact comparisons.
    auto rowAt = [](std::int64_t t) {
        return std::vector<double>{double(t), 0.1 * double(t), -1.0 / double(t + 1), std::sqrt(double(t))};
    };
    for (std::int64_t t = 1; t <= 1000; ++t) history.add(rowAt(t), 5 * t);
    EXPECT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.capacity(), capacity);
    EXPECT_EQ(history.added(), 1000);
    EXPECT_EQ(history.step(0), 5);
    EXPECT_EQ(history.step(999), 5000);
    EXPECT_EQ(rowOf(history, 0), rowAt(1));
    EXPECT_EQ(rowOf(history, 999), rowAt(1000));

    // Goes ten rows past the capacity, so the ten oldest go and index i then holds t = i + 11;
    // index 12345 gives t = 12356.
    for (std::int64_t t = 1001; t <= std::int64_t(capacity) + 10; ++t) history.add(rowAt(t), 5 * t);
    EXPECT_EQ(history.size(), capacity);
    EXPECT_EQ(history.added(), std::int64_t(capacity) + 10);
    EXPECT_EQ(history.step(0), 5 * 11) << "rows 1 ... 10 made room";
    EXPECT_EQ(rowOf(history, 0), rowAt(11));
    EXPECT_EQ(rowOf(history, capacity - 1), rowAt(std::int64_t(capacity) + 10));
    EXPECT_EQ(rowOf(history, 12345), rowAt(12356));

    // Steps are in order: a search finds the first row at or after a step.
    EXPECT_EQ(history.firstRowAtOrAfter(0), 0u);
    EXPECT_EQ(history.firstRowAtOrAfter(55), 0u);
    // Step 55 is at index 0 and step 60 at index 1, so 56 falls between them and gives the later
    // row.
    EXPECT_EQ(history.firstRowAtOrAfter(56), 1u);
    EXPECT_EQ(history.firstRowAtOrAfter(5 * 12356), 12345u);
    // One spacing beyond the newest step, 5 x 32778: with no such row, the result is the size.
    EXPECT_EQ(history.firstRowAtOrAfter(5 * (std::int64_t(capacity) + 11)), capacity);

    // From any starting point the answer is the same.
    for (const std::int64_t step : {std::int64_t(0), std::int64_t(56), std::int64_t(5 * 12356),
                                    std::int64_t(5 * 20000 + 3), 5 * (std::int64_t(capacity) + 11)}) {
        const std::size_t expected = history.firstRowAtOrAfter(step);
        // The start is a hint, not a lower limit: starts past the answer, at the size or beyond it
        // must still give the same index.
        for (const std::size_t from : {std::size_t(0), std::size_t(1), std::size_t(12344), std::size_t(12345),
                                       std::size_t(20000), capacity - 1, capacity, capacity + 7})
            EXPECT_EQ(history.firstRowAtOrAfter(step, from), expected) << step << " from " << from;
    }

    history.clear();
    EXPECT_EQ(history.size(), 0u);
    EXPECT_EQ(history.added(), 0);
    EXPECT_EQ(history.bytes(), 0u);
    EXPECT_EQ(history.sites(), 4);
    history.add(rowAt(7), 70);
    EXPECT_EQ(rowOf(history, 0), rowAt(7));
}

TEST(SpaceTimeHistoryTest, AnotherWidthStartsAfresh) {
    SpaceTimeHistory history;
    history.add(std::vector<double>{1, 2, 3}, 1);
    history.add(std::vector<double>{1, 2, 3}, 2);
    history.add(std::vector<double>{}, 3);  // ignored
    EXPECT_EQ(history.size(), 2u);
    // Step 3 can be used here because the empty row was ignored. Going from 3 values to 2 drops
    // both held rows and restarts the added count at 1.
    history.add(std::vector<double>{4, 5}, 3);
    EXPECT_EQ(history.sites(), 2);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(history.added(), 1);
    EXPECT_EQ(rowOf(history, 0), (std::vector<double>{4, 5}));
}

TEST(SpaceTimeCsvTest, OneLinePerRowStepFirstInRoundTripNumbers) {
    SpaceTimeHistory history;
    EXPECT_EQ(SpaceTimeCsv(history), "step\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    history.add(std::vector<double>{0.1, 1.0 / 3.0, 0.0}, 5);
    history.add(std::vector<double>{nan, -inf, 2.5e-300}, 10);
    EXPECT_EQ(SpaceTimeCsv(history),
              "step,0,1,2\n"
              "5,0.1,0.3333333333333333,0\n"
              "10,nan,-inf,2.5e-300\n");
}

TEST(SpaceTimeCsvTest, AColumnOfADecimatedRingIsNamedByTheFirstSiteItHolds) {
    // Four columns standing for a ring of ten sites: column j holds sites
    // floor(10j/4) ... floor(10(j+1)/4) - 1, that is 0-1, 2-4, 5-6 and 7-9.
    SpaceTimeHistory history;
    history.add(std::vector<double>{1.0, 2.0, 3.0, 4.0}, 7);
    EXPECT_EQ(SpaceTimeCsv(history, 10),
              "step,0,2,5,7\n"
              "7,1,2,3,4\n");
    // A ring held whole (or no ring given) names its sites as they are.
    EXPECT_EQ(SpaceTimeCsv(history, 4), SpaceTimeCsv(history));
    EXPECT_EQ(SpaceTimeCsv(history), "step,0,1,2,3\n7,1,2,3,4\n");
}

TEST(SpaceTimeCsvTest, PiecesMakeTheSameTextAndStopWhenRefused) {
    SpaceTimeHistory history;
    for (int row = 0; row < 50; ++row)
        history.add(std::vector<double>{row * 0.1, 1.0 / (row + 1), -0.0, 1e300 * row}, 5 * row);
    const std::string whole = SpaceTimeCsv(history);
    // A size of 1 ends a piece after each line, 40 can join short lines, and 65536 is more than
    // the 51 lines need, so the text comes whole.
    for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{40}, std::size_t{1} << 16}) {
        SCOPED_TRACE(pieceBytes);
        std::vector<std::string> pieces;
        EXPECT_TRUE(WriteSpaceTimeCsv(
            history,
            [&](std::string_view piece) {
                pieces.emplace_back(piece);
                return true;
            },
            pieceBytes));
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        EXPECT_EQ(joined, whole);
        // Every piece but the last is whole lines, at least pieceBytes long.
        for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
            EXPECT_GE(pieces[k].size(), pieceBytes) << k;
            EXPECT_EQ(pieces[k].back(), '\n') << k;
        }
        if (pieceBytes == 1) {
            EXPECT_EQ(pieces.size(), 51u) << "the header, then a piece a row";
        }
        if (pieceBytes > whole.size()) {
            EXPECT_EQ(pieces.size(), 1u);
        }
    }
    int offered = 0;
    // The callback accepts two pieces and refuses the third, which makes the writer return false;
    // a further call would take offered past 3.
    EXPECT_FALSE(WriteSpaceTimeCsv(
        history, [&](std::string_view) { return ++offered < 3; }, 40));
    EXPECT_EQ(offered, 3) << "nothing is made after a refused piece";
}

}  // namespace
}  // namespace lattirune

// The pool of threads: order, sameness across thread counts, grids, progress
// and cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "sweep_fixture.h"

namespace lattirune {
namespace {

using sweep_test::detTime;
using sweep_test::request;

TEST(SweepPoolTest, OneThreadAndSeveralGiveTheSameFile) {
    // Runs of very different lengths, so that the threads finish out of order.
    SweepRequest r = request(SweepBase{SweepBaseKind::TravelTimePair}, SweepParameter::Height1,
                             {300, 60, 195, 120, 250, 80, 211, 100});
    r.trackSpeeds = true;
    const SweepResult one = runSweep(r, 1);
    const SweepResult three = runSweep(r, 3);
    ASSERT_EQ(one.rows.size(), 8u);
    EXPECT_FALSE(one.cancelled);
    EXPECT_EQ(sweepCsv(r, one.rows, SweepCsvColumns::Measures),
              sweepCsv(r, three.rows, SweepCsvColumns::Measures));
    // Rows follow the values as given, not as they finished.
    for (std::size_t i = 0; i < r.first.values.size(); ++i) EXPECT_EQ(three.rows[i].value, r.first.values[i]);
}

TEST(SweepPoolTest, AGridRunsEveryPairFirstParameterOuter) {
    SweepRequest r = detTime(SweepParameter::Height1, {150, 195, 250});
    r.second = SweepAxis{SweepParameter::StepsPerTick, {1, 7}};
    const SweepResult result = runSweep(r, 2);
    ASSERT_EQ(result.rows.size(), 6u);
    std::size_t i = 0;
    for (const double h : r.first.values) {
        for (const double steps : r.second->values) {
            const SweepRow& row = result.rows[i++];
            EXPECT_EQ(row.value, h);
            EXPECT_EQ(row.value2, steps);
            const SweepRow alone = runSweepPoint(r, h, steps);
            EXPECT_EQ(row.steps, alone.steps);
            EXPECT_EQ(row.end, SweepEnd::Arrival);
        }
    }
    EXPECT_EQ(result.rows[2].steps, 4962);
    // Seven steps a tick see the arrival at the first multiple of 7 from 4962 on.
    EXPECT_EQ(result.rows[3].steps, 4963);
}

TEST(SweepPoolTest, ProgressComesOnTheCallersThreadAndCountsUp) {
    const SweepRequest r = detTime(SweepParameter::Height1, {100, 150, 200, 250, 300});
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> calls;
    bool otherThread = false;
    const SweepResult result = runSweep(r, 2, [&](std::size_t finished, std::size_t total) {
        otherThread |= std::this_thread::get_id() != caller;
        EXPECT_EQ(total, 5u);
        calls.push_back(finished);
        return true;
    });
    EXPECT_FALSE(otherThread);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), 0u);
    EXPECT_EQ(calls.back(), 5u);
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    EXPECT_EQ(result.rows.size(), 5u);
}

TEST(SweepPoolTest, RowsComeAsRunsFinishInTheOrderOfTheValues) {
    const SweepRequest r = detTime(SweepParameter::Height1, {100, 150, 200, 250, 300});
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::vector<SweepRow>> reports;
    std::vector<std::size_t> finishedAt;
    bool otherThread = false;
    const SweepResult result = runSweep(
        r, 2,
        [&](std::size_t finished, std::size_t) {
            finishedAt.push_back(finished);
            return true;
        },
        [&](const std::vector<SweepRow>& rows) {
            otherThread |= std::this_thread::get_id() != caller;
            reports.push_back(rows);
            // Told before the progress report that counts them.
            EXPECT_TRUE(finishedAt.empty() || finishedAt.back() < rows.size());
        });
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(reports.empty());
    std::size_t before = 0;
    for (const std::vector<SweepRow>& rows : reports) {
        EXPECT_GT(rows.size(), before) << "only when more runs finished";
        before = rows.size();
        // Each row is the run of its value, in the order of the values, and
        // the same row the whole sweep gives for it.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(rows[i - 1].value, rows[i].value);
            }
            const auto same = std::find_if(result.rows.begin(), result.rows.end(),
                                           [&](const SweepRow& row) { return row.value == rows[i].value; });
            ASSERT_NE(same, result.rows.end());
            EXPECT_EQ(same->steps, rows[i].steps);
        }
    }
    EXPECT_EQ(reports.back().size(), 5u) << "the last report holds every row";
}

TEST(SweepPoolTest, CancellingStopsTheRunsAndKeepsTheFinishedOnes) {
    // Runs that go to the step limit of a million: long enough to be caught running.
    SweepRequest r = detTime(SweepParameter::CoefA, {0, 1000, 2000, 3000, 4000, 5000});
    std::size_t calls = 0;
    const SweepResult result = runSweep(r, 1, [&](std::size_t finished, std::size_t) {
        ++calls;
        return finished < 2;
    });
    EXPECT_TRUE(result.cancelled);
    ASSERT_GE(result.rows.size(), 2u);
    EXPECT_LT(result.rows.size(), 6u);
    // The finished rows are the first values, in order.
    for (std::size_t i = 0; i < result.rows.size(); ++i) EXPECT_EQ(result.rows[i].value, r.first.values[i]);

    // Cancelled before anything ran: no rows at all.
    const SweepResult none = runSweep(r, 2, [](std::size_t, std::size_t) { return false; });
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.rows.empty());
}

TEST(SweepPoolTest, ARefusedRequestRunsNothing) {
    bool called = false;
    const SweepResult result = runSweep(detTime(SweepParameter::PointCount, {0}), 2,
                                        [&](std::size_t, std::size_t) { return called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.error, "points = 0 is outside 1 ... 1024");
}

}  // namespace
}  // namespace lattirune

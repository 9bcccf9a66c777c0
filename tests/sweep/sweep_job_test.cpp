// A sweep in the background: its thread, its copy of a "current"
// laboratory, cancelling, and the wait for it that ends it.
#include "sweep/sweep_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "sweep_fixture.h"

namespace lattirune {
namespace {

using sweep_test::detTime;
using sweep_test::request;

// Drives SweepJob through whole lives: start, wait, cancel, restart and destruction. The callbacks
// write into locals of each test from outside its own flow, so a test reads those locals only
// after job.wait() or after the job's destructor has returned. The shared future from ended()
// shows whether the thread is done; polling it with a zero timeout asks that without blocking.
// Results are held against a direct runSweep or the known count of 4962 steps.
bool isReady(const std::shared_future<void>& ended) {
    return ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(SweepJobTest, ItGivesWhatRunSweepGivesOnItsOwnThread) {
    const SweepRequest r = detTime(SweepParameter::Height1, {190, 195});
    SweepJob job;
    EXPECT_FALSE(job.running());
    EXPECT_TRUE(isReady(job.ended())) << "nothing started, nothing to wait for";
    std::thread::id finishedOn;
    SweepResult result;
    std::size_t lastProgress = 0;
    job.start(
        r, [&](std::size_t finished, std::size_t) { lastProgress = finished; },
        [&](SweepResult ended) {
            finishedOn = std::this_thread::get_id();
            result = std::move(ended);
        });
    EXPECT_TRUE(job.running());
    job.wait();
    EXPECT_FALSE(job.running());
    EXPECT_TRUE(isReady(job.ended()));
    EXPECT_NE(finishedOn, std::this_thread::get_id());
    // Two heights make two runs, so the last report must count both.
    EXPECT_EQ(lastProgress, 2u);

    // The reference is the same request run directly on one thread. Rows are paired by index, so
    // the job must also keep the order of the values.
    const SweepResult direct = runSweep(r, 1);
    ASSERT_EQ(result.rows.size(), direct.rows.size());
    for (std::size_t i = 0; i < direct.rows.size(); ++i) {
        EXPECT_EQ(result.rows[i].value, direct.rows[i].value);
        EXPECT_EQ(result.rows[i].steps, direct.rows[i].steps);
    }
    EXPECT_FALSE(result.cancelled);
}

TEST(SweepJobTest, TheLaboratoryACurrentSweepNamesMayGoAtOnce) {
    auto lab = std::make_unique<Lab>();
    (void)lab->travelTime(TravelTimeItem::SinglePulse);
    SweepJob job;
    SweepResult result;
    job.start(request(SweepBase{SweepBaseKind::Current, 0, lab.get()}, SweepParameter::Height1, {195}), {},
              [&](SweepResult ended) { result = std::move(ended); });
    EXPECT_NE(job.request().base.snapshot, lab.get()) << "the job runs a copy of its own";
    // Destroying the laboratory right after start() means the 4962 steps below can only come from
    // the job's own copy.
    lab.reset();
    job.wait();
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].end, SweepEnd::Arrival);
    EXPECT_EQ(result.rows[0].steps, 4962);
}

TEST(SweepJobTest, GoingAwayCancelsAndWaitsForTheThread) {
    // Runs to the step limit of a million: long enough to be caught running.
    const SweepRequest r = detTime(SweepParameter::CoefA, {1000, 2000, 3000, 4000, 5000, 6000});
    std::promise<void> started;
    bool cancelled = false;
    // Declared outside the block so that it can still be asked once the job is destroyed.
    std::shared_future<void> ended;
    {
        SweepJob job;
        job.start(
            r,
            [&, first = true](std::size_t, std::size_t) mutable {
                // A promise may be set only once and a second set_value throws, so only the first
                // of the progress reports signals.
                if (std::exchange(first, false)) started.set_value();
            },
            [&](SweepResult result) { cancelled = result.cancelled; });
        ended = job.ended();
        // Waiting for the first report makes sure the job is destroyed in the middle of its work,
        // not before its thread got going.
        started.get_future().wait();
        EXPECT_FALSE(isReady(ended));
    }
    EXPECT_TRUE(isReady(ended)) << "the job was gone before its thread";
    EXPECT_TRUE(cancelled);
}

TEST(SweepJobTest, CancelKeepsTheFinishedRunsAndAJobStartsAgain) {
    SweepJob job;
    SweepResult result;
    // Every progress report asks to cancel, from inside the job's own callback, so three runs can
    // never all finish.
    job.start(
        detTime(SweepParameter::CoefA, {1000, 2000, 3000}), [&](std::size_t, std::size_t) { job.cancel(); },
        [&](SweepResult ended) { result = std::move(ended); });
    job.wait();
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(result.rows.size(), 3u);

    job.start(detTime(SweepParameter::Height1, {195}), {},
              [&](SweepResult ended) { result = std::move(ended); });
    job.wait();
    // A new start must clear the cancelled state that the first sweep left on the same job.
    EXPECT_FALSE(job.cancelled());
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].steps, 4962);
}

}  // namespace
}  // namespace lattirune

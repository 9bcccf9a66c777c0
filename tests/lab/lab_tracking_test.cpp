/*
 * Checks what the tracker reports when a laboratory is run with tracking on, and that tracking
 * leaves the run itself unchanged. sixSolitons() prepares the lattice runs; the box-ball tests
 * enter rows whose blocks have known speeds. The order matters throughout: tracking goes on first,
 * a preview tick follows each new set-up, and "Go" clears the tracks before the ticks that fill
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "lab/lab.h"

namespace lattirune {
namespace {

// "4) Make 6 solitons": its preview, "Go", then ticks.
std::unique_ptr<Lab> sixSolitons(bool tracking, int ticks) {
    auto lab = std::make_unique<Lab>();
    lab->setTracking(tracking);
    // These runs look at the first ticks, younger than the default lifetime
    // of a track that is reported.
    lab->setSpuriousRule({0.0, 0});
    (void)lab->selectExample(6);
    (void)lab->tick();
    (void)lab->go();
    // A run that meets a stop condition ends the loop, so fewer ticks than asked for may have been
    // made.
    for (int i = 0; i < ticks && lab->controls().running; ++i) (void)lab->tick();
    return lab;
}

TEST(LabTrackingTest, OffUnlessAskedFor) {
    const auto lab = sixSolitons(false, 50);
    EXPECT_FALSE(lab->tracking());
    EXPECT_TRUE(lab->tracker().tracks().empty());
}

TEST(LabTrackingTest, TrackingLeavesTheRunAsItWas) {
    const auto plain = sixSolitons(false, 400);
    const auto tracked = sixSolitons(true, 400);
    const ModelState& a = plain->model();
    const ModelState& b = tracked->model();
    EXPECT_EQ(a.tickCount, b.tickCount);
    EXPECT_TRUE(a.profile.sameBytes(b.profile));
    // The whole history is compared, entries beyond the count of recorded sums included.
    EXPECT_EQ(std::memcmp(a.sumHistory, b.sumHistory, sizeof a.sumHistory), 0);
    EXPECT_EQ(plain->controls().shown.peaks, tracked->controls().shown.peaks);
    EXPECT_EQ(plain->controls().running, tracked->controls().running);
}

TEST(LabTrackingTest, EverySteppedTickIsASightingAndGoStartsAfresh) {
    const auto lab = sixSolitons(true, 300);
    const std::int64_t last = lab->model().tickCount;
    ASSERT_GT(last, 0);
    EXPECT_EQ(lab->runStep(), last);
    const std::vector<Track> tracks = lab->tracker().tracks();
    // Six pulses: most of them followed from the first tick to the last.
    int whole = 0;
    for (const Track& track : tracks) {
        EXPECT_GE(track.firstStep, 1) << "the preview is no sighting";
        EXPECT_LE(track.lastStep, last);
        // The tracker looks once a tick, not once a step, so at five steps a tick the points lie
        // at 5, 10, 15 and so on.
        for (const TrackPoint& point : track.points) EXPECT_EQ(point.step % lab->model().stepsPerTick, 0);
        if (track.firstStep == lab->model().stepsPerTick && track.lastStep == last) ++whole;
    }
    EXPECT_GE(whole, 3);

    (void)lab->stop();
    EXPECT_EQ(lab->tracker().tracks().size(), tracks.size()) << "Stop keeps the tracks";
    (void)lab->go();
    EXPECT_TRUE(lab->tracker().tracks().empty());
    (void)lab->tick();
    ASSERT_FALSE(lab->tracker().tracks().empty());
    // Numbering starts again with each run, so an id names a track only within its own run.
    EXPECT_EQ(lab->tracker().tracks().front().id, 1);
}

TEST(LabTrackingTest, BoxBallBlocksAreTrackedOnTheirOwnStepCount) {
    Lab lab;
    lab.setTracking(true);
    (void)lab.setBoxBallMode(true);
    (void)lab.tick();
    // The row has 16 + 60 = 76 cells. In six steps the block of 4 moves 24 cells, from 12 to 36,
    // so no block gets near the end.
    ASSERT_TRUE(lab.enterRow(std::string("1000111000001111") + std::string(60, '0')).messages.empty());
    (void)lab.tick();  // the preview: no step, no sighting
    EXPECT_TRUE(lab.tracker().tracks().empty());
    (void)lab.go();
    for (int i = 0; i < 6; ++i) (void)lab.tick();
    EXPECT_EQ(lab.boxBallSteps(), 6);
    // runStep() gives the count of the mode in use. In box-ball mode that is boxBallSteps(), while
    // tickCount stays at 0.
    EXPECT_EQ(lab.runStep(), 6);
    EXPECT_EQ(lab.model().tickCount, 0);

    // Blocks of 1, 3 and 4, the faster ones ahead so that they never meet:
    // each track's speed is its length per step.
    const std::vector<Track> tracks = lab.tracker().tracks();
    ASSERT_EQ(tracks.size(), 3u);
    std::vector<double> lengths;
    for (const Track& track : tracks) {
        EXPECT_EQ(track.firstStep, 1);
        EXPECT_EQ(track.lastStep, 6);
        EXPECT_DOUBLE_EQ(track.speed, track.meanAmplitude) << track.id;
        lengths.push_back(track.meanAmplitude);
    }
    // Sorted so that the test does not depend on the order in which tracks are reported.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<double>{1, 3, 4}));
}

TEST(LabTrackingTest, APeriodicRowKeepsEachBlockOneTrackRoundTheRing) {
    Lab lab;
    lab.setTracking(true);
    (void)lab.setBoxBallMode(true);
    (void)lab.setPeriodicRow(true);
    (void)lab.tick();
    // A block of 2 on a ring of 12 laps it every 6 steps.
    ASSERT_TRUE(lab.enterRow("000000000110").messages.empty());
    (void)lab.tick();
    (void)lab.go();
    // The block begins on cells 9 and 10, and its first step takes it to 11 and 0, across the
    // seam. Thirty steps of 2 cells are 60 cells, or five laps, and must stay one track of speed
    // 2.
    for (int i = 0; i < 30; ++i) (void)lab.tick();
    ASSERT_EQ(lab.boxBallSteps(), 30);
    const std::vector<Track> tracks = lab.tracker().tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_TRUE(tracks[0].alive);
    EXPECT_DOUBLE_EQ(tracks[0].speed, 2.0);
}

// The copy runs on for 50 ticks while the original stands still. Each tracker has to agree with
// its own step count, which fails if the two share their tracks.
TEST(LabTrackingTest, ACopyIsASnapshotOfTheTracksToo) {
    const auto lab = sixSolitons(true, 100);
    Lab copy = *lab;
    for (int i = 0; i < 50; ++i) (void)copy.tick();
    EXPECT_EQ(lab->tracker().tracks().front().lastStep, lab->model().tickCount);
    EXPECT_EQ(copy.tracker().tracks().front().lastStep, copy.model().tickCount);
    EXPECT_NE(lab->model().tickCount, copy.model().tickCount);
}

}  // namespace
}  // namespace lattirune

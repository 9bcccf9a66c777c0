// The laboratory's observers: the space-time history it keeps for every
// front end, row by row as its ticks step.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "lab/lab.h"

namespace lattirune {
namespace {

// The four-iterator form of std::equal also fails when the lengths differ. The model holds only
// the current profile, so this can be true only of a row taken after the latest step.
bool rowIsProfile(const Lab& lab, std::size_t row) {
    const std::span<const double> values = lab.spaceTime().row(row);
    const ModelState& m = lab.model();
    return std::equal(values.begin(), values.end(), m.profile.data(), m.profile.data() + siteCount(m));
}

TEST(LabObserverTest, OneRowPerTickThatSteppedAndGoStartsAfresh) {
    Lab lab;
    lab.setSpaceTimeRecording(true);
    (void)lab.selectExample(6);
    (void)lab.tick();  // the preview draws without a step
    EXPECT_EQ(lab.spaceTime().size(), 0u);

    (void)lab.go();
    for (int i = 0; i < 3; ++i) (void)lab.tick();
    ASSERT_EQ(lab.spaceTime().size(), 3u);
    EXPECT_EQ(lab.spaceTime().sites(), siteCount(lab.model()));
    // A row carries the count reached after its tick's steps: with s steps a tick, the rows stand
    // at s, 2s and 3s, and the last equals tickCount.
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(lab.spaceTime().step(row), std::int64_t(row + 1) * lab.model().stepsPerTick);
    EXPECT_EQ(lab.spaceTime().step(2), lab.model().tickCount);
    EXPECT_TRUE(rowIsProfile(lab, 2));

    (void)lab.stop();  // keeps the rows
    EXPECT_EQ(lab.spaceTime().size(), 3u);
    (void)lab.go();
    // A second "Go" empties the history instead of adding to it.
    EXPECT_EQ(lab.spaceTime().size(), 0u);
}

TEST(LabObserverTest, OffUnlessAskedForAndACopyStartsWithNoRows) {
    Lab quiet;
    (void)quiet.selectExample(6);
    (void)quiet.tick();
    (void)quiet.go();
    (void)quiet.tick();
    EXPECT_EQ(quiet.spaceTime().added(), 0);

    Lab lab;
    lab.setSpaceTimeRecording(true);
    lab.setSpaceTimeMemoryBound(1 << 20);
    (void)lab.selectExample(6);
    (void)lab.tick();
    (void)lab.go();
    (void)lab.tick();
    // The copy takes over the settings, recording on and a bound of 1,048,576 bytes, but none of
    // the rows; the original keeps its own.
    const Lab copy = lab;
    EXPECT_EQ(lab.spaceTime().size(), 1u);
    EXPECT_EQ(copy.spaceTime().size(), 0u);
    EXPECT_TRUE(copy.spaceTimeRecording());
    EXPECT_EQ(copy.spaceTime().memoryBound(), std::size_t(1) << 20);
}

TEST(LabObserverTest, BoxBallRowsAreTheCellsAtTheirOwnStepCount) {
    Lab lab;
    lab.setSpaceTimeRecording(true);
    (void)lab.selectExample(6);
    (void)lab.go();
    (void)lab.tick();
    ASSERT_FALSE(lab.spaceTimeCells());

    (void)lab.setBoxBallMode(true);
    (void)lab.tick();  // the pattern's preview
    (void)lab.go();
    (void)lab.tick();
    (void)lab.tick();
    ASSERT_EQ(lab.spaceTime().size(), 2u) << "the lattice's rows went with \"Go\"";
    EXPECT_TRUE(lab.spaceTimeCells());
    // The automaton makes one step a tick, so the second row stands at 2 whatever count the
    // lattice had reached before the mode changed.
    EXPECT_EQ(lab.spaceTime().step(1), 2);
    EXPECT_EQ(lab.spaceTime().step(1), lab.boxBallSteps());
    const std::span<const double> row = lab.spaceTime().row(1);
    const ModelState& m = lab.model();
    // The history stores doubles for both modes; whole cell values convert exactly, so plain
    // equality is enough.
    for (int i = 0; i < siteCount(m); ++i) EXPECT_EQ(row[std::size_t(i)], double(m.cells[i])) << i;
}

TEST(LabObserverTest, TheTrackerAndTheHistorySeeTheSameTicks) {
    Lab lab;
    lab.setSpaceTimeRecording(true);
    lab.setTracking(true);
    (void)lab.selectExample(6);
    (void)lab.tick();
    (void)lab.go();
    for (int i = 0; i < 200; ++i) (void)lab.tick();
    ASSERT_FALSE(lab.tracker().tracks().empty());
    std::int64_t last = 0;
    // A track may end before the run does, so the latest step over all of them is compared with
    // the history's last row. The check above makes sure there is a track to look at.
    for (const Track& track : lab.tracker().tracks()) last = std::max(last, track.lastStep);
    EXPECT_EQ(last, lab.spaceTime().step(lab.spaceTime().size() - 1));
    EXPECT_EQ(lab.spaceTime().size(), 200u);
}

}  // namespace
}  // namespace lattirune

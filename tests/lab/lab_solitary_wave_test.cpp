/*
 * Checks placeSolitaryWave on the equation of one example. One test lets a placed wave run for
 * 10,000 steps and compares the profile with the computed wave moved by speed times steps, and the
 * tracker's speed with the computed one. The other goes through inputs that must be refused with
 * the profile untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/track.h"
#include "lab/lab.h"

namespace lattirune {
namespace {

constexpr int kSixSolitons = 6;  // "4) Make 6 solitons"

// The wave of height 1 on a ring of 1,024 sites with the example's equation
// keeps its shape for 10,000 steps and moves at its computed speed, by the
// profile and by the tracker.
TEST(LabSolitaryWaveTest, APlacedWaveTravelsAtItsSpeedWithoutChangingShape) {
    Lab lab;
    (void)lab.selectExample(kSixSolitons);
    (void)lab.tick();  // the example's preview
    ASSERT_FALSE(lab.setPoints(1024).refused);
    // A quarter of the way between two sites, so the placing of fractional positions is covered.
    const double start = 100.25;
    const Outcome placed = lab.placeSolitaryWave(1.0, start);
    ASSERT_FALSE(placed.refused) << (placed.messages.empty() ? "" : placed.messages.back().text);
    EXPECT_TRUE(placed.experimentBegan);
    ASSERT_TRUE(lab.placedWave());
    const SolitaryWave wave = lab.placedWave()->wave;
    const std::vector<double> atStart = wave.sites(1024, start);
    EXPECT_TRUE(std::equal(atStart.begin(), atStart.end(), lab.model().profile.data()));

    (void)lab.tick();  // the preview
    (void)lab.liftStopTick();
    // Tracking goes on before "Go", which starts the tracks afresh.
    lab.setTracking(true);
    (void)lab.go();
    while (lab.model().tickCount < 10000) (void)lab.tick();
    // The count moves by whole ticks. At five steps a tick, 2,000 ticks land on 10,000 exactly; a
    // tick length that does not divide 10,000 would overshoot.
    ASSERT_EQ(lab.model().tickCount, 10000);

    // The position is the whole distance travelled, not folded back on to the ring first.
    const std::vector<double> due = wave.sites(1024, start + wave.speed * 10000.0);
    double worst = 0.0;
    for (int i = 0; i < 1024; ++i)
        worst = std::max(worst, std::abs(lab.model().profile[i] - due[std::size_t(i)]));
    // A height of 1 allows an error of 0.001, or the wave's own tail where that is larger.
    EXPECT_LT(worst, std::max(1e-3 * wave.amplitude, wave.tail)) << "largest difference " << worst;

    const std::vector<Track> tracks = lab.tracker().tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_NEAR(tracks[0].speed, wave.speed, 1e-3 * wave.speed);
}

TEST(LabSolitaryWaveTest, RefusesWhatCannotBePlacedAndKeepsTheProfile) {
    Lab lab;
    (void)lab.selectExample(kSixSolitons);
    (void)lab.tick();
    const std::vector<double> before(lab.model().profile.data(), lab.model().profile.data() + 50);
    const struct Row {
        const char* what;
        double amplitude;
        double position;
        double background;
        const char* named;
    } rows[] = {
        {"height 0", 0.0, 10.0, 0.0, "amplitude"},
        {"height not a number", NAN, 10.0, 0.0, "amplitude"},
        {"position past the ring", 1.0, 50.0, 0.0, "position"},
        {"negative position", 1.0, -0.5, 0.0, "position"},
        {"background where P and P' differ in sign", 1.0, 10.0, -1.0, "P'(background)"},
    };
    // All rows share one laboratory, which works because a refusal leaves the profile as it was.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome outcome = lab.placeSolitaryWave(row.amplitude, row.position, row.background);
        EXPECT_TRUE(outcome.refused);
        EXPECT_FALSE(outcome.experimentBegan);
        ASSERT_FALSE(outcome.messages.empty());
        EXPECT_NE(outcome.messages.back().text.find(row.named), std::string::npos)
            << outcome.messages.back().text;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), lab.model().profile.data()));
    }
    (void)lab.setBoxBallMode(true);
    // The height and position are good ones, so only the mode can be the reason for the refusal.
    EXPECT_TRUE(lab.placeSolitaryWave(1.0, 10.0).refused);
}

}  // namespace
}  // namespace lattirune

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "explore/travel_time.h"
#include "model/random_source.h"
#include "tracker_fixture.h"

namespace lattirune {
namespace {

// The "det. time" menu item: one pulse of 1.95 at site 0 of a ring of 30,
// one step per tick.
void startTravelTime(ModelState& state) {
    BeginPresetModel(state);
    ArmTravelTime(state);
    state.smallCMode = true;
    SetTravelTimeEquation(state);
    PlaceTravelTimePulses(state, TravelTimeItem::SinglePulse);
    NormaliseStickSet(state);
    state.stepsPerTick = 1;
    state.tickCount = 0;
}

// The equation of the pulse experiments on rings of our own: small-c form,
// no quadratic term, c = exp(-20), b = 1/21.
void startPulses(ModelState& state, int sites, std::initializer_list<std::pair<int, double>> pulses,
                 int stepsPerTick) {
    BeginPresetModel(state);
    state.smallCMode = true;
    state.dropA = true;
    state.coefA = 0.0;
    state.pointCount = sites;
    std::fill_n(state.profile.data(), sites, 0.0);
    for (const auto& [site, height] : pulses) state.profile[site] = height;
    state.stepsPerTick = stepsPerTick;
    state.tickCount = 0;
}

TEST(LatticeTracking, SinglePulseSpeedAgreesWithTheMeasuredTravelTime) {
    TrackedRun run;
    startTravelTime(*run.state);
    // The set-up is the measured one: y(25) first exceeds 0.9 * 1.95 after 4962 steps.
    int arrival = 0;
    run.tracker.observe(run.profile(), 0);
    while (arrival == 0) {
        ASSERT_EQ(LatticeStep(*run.state), StepFault::None);
        run.tracker.observe(run.profile(), run.state->tickCount);
        if (run.state->profile[25] > 0.9 * 1.95) arrival = run.state->tickCount;
        ASSERT_LT(run.state->tickCount, 10000);
    }
    ASSERT_EQ(arrival, 4962);

    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 1u);
    const Track& pulse = tracks[0];
    EXPECT_TRUE(pulse.alive);
    EXPECT_EQ(pulse.firstStep, 0);
    EXPECT_EQ(pulse.lastStep, 4962);
    EXPECT_TRUE(pulse.collisions.empty());
    EXPECT_NEAR(pulse.meanAmplitude, 1.95, 0.01);
    const double measured = 25.0 / 4962.0;
    EXPECT_NEAR(pulse.speed, measured, 0.02 * measured);
}

TEST(LatticeTracking, ALonePulseAgreesWithItsHopTimes) {
    // The reference: the steps at which the pulse's top moves on to a new
    // site. A pulse of steady shape takes the same time for every hop, so
    // sites hopped over the steps between the first hop and the last is its
    // speed, to a step in thousands. Runs stopped anywhere within a hop agree.
    for (const int last : {6000, 6100, 6200, 7000}) {
        TrackedRun run;
        startTravelTime(*run.state);
        std::vector<std::int64_t> hopSteps;
        int top = 0;
        run.tracker.observe(run.profile(), 0);
        while (run.state->tickCount < last) {
            ASSERT_EQ(LatticeStep(*run.state), StepFault::None);
            run.tracker.observe(run.profile(), run.state->tickCount);
            const auto profile = run.profile();
            const int now = int(std::max_element(profile.begin(), profile.end()) - profile.begin());
            if (now == (top + 1) % int(profile.size())) {
                hopSteps.push_back(run.state->tickCount);
                top = now;
            }
        }
        ASSERT_GE(hopSteps.size(), 20u);
        const double reference = double(hopSteps.size() - 1) / double(hopSteps.back() - hopSteps.front());
        const auto tracks = run.tracker.tracks();
        ASSERT_EQ(tracks.size(), 1u);
        EXPECT_NEAR(tracks[0].speed, reference, 0.0005 * reference) << "stopped at " << last;
        EXPECT_LT(tracks[0].speedError, 0.0005 * reference) << "stopped at " << last;
        EXPECT_NEAR(tracks[0].meanAmplitude, 1.95, 0.002) << "stopped at " << last;
    }
}

TEST(LatticeTracking, PositionKeepsGrowingPastTheSeam) {
    TrackedRun run;
    startTravelTime(*run.state);
    run.runLatticeTo(7000);  // about 35 sites: once round the ring of 30 and on
    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 1u);
    const auto& points = tracks[0].points;
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().position, 0.0, 1e-9);
    EXPECT_GT(points.back().position, 33.0);
    EXPECT_LT(points.back().position, 37.0);
    // Positions climb in hops, never back by more than a parabola's wobble.
    for (std::size_t k = 1; k < points.size(); ++k)
        ASSERT_GT(points[k].position, points[k - 1].position - 0.25) << "step " << points[k].step;
    EXPECT_NEAR(tracks[0].speed, 35.0 / 7000.0, 0.02 * 35.0 / 7000.0);
}

// Speeds must grow with amplitude, as the solitons of the lattice do.
void expectSpeedsRiseWithAmplitude(std::vector<Track> tracks) {
    std::sort(tracks.begin(), tracks.end(),
              [](const Track& a, const Track& b) { return a.meanAmplitude < b.meanAmplitude; });
    for (std::size_t k = 1; k < tracks.size(); ++k)
        EXPECT_GT(tracks[k].speed, tracks[k - 1].speed)
            << "track " << tracks[k].id << " (amplitude " << tracks[k].meanAmplitude << ") against "
            << tracks[k - 1].id << " (amplitude " << tracks[k - 1].meanAmplitude << ")";
}

TEST(LatticeTracking, SixSticksSortThemselvesIntoSixSolitons) {
    // "-------- 6": sticks of 1.30 ... 0.80 two sites apart on 50 sites, the
    // tallest at the back. They overtake each other until about step 3700
    // and stand in order of height from then on; every pair is five sites
    // apart (the tracker's release distance) from about step 17600, and the
    // fastest laps the slowest only after step 35000.
    TrackedRun run;
    startPreset(*run.state, presetNamed("-------- 6"));
    ASSERT_EQ(run.state->stepsPerTick, 5);
    run.runLatticeTo(25000);

    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 6u);
    double lowest = 10.0;
    double highest = 0.0;
    for (const Track& t : tracks) {
        EXPECT_TRUE(t.alive) << t.id;
        EXPECT_EQ(t.firstStep, 0) << t.id;
        EXPECT_EQ(t.lastStep, 25000) << t.id;
        EXPECT_TRUE(std::isfinite(t.speed)) << t.id;
        EXPECT_FALSE(t.collisions.empty()) << t.id;
        for (const Collision& c : t.collisions) EXPECT_LT(c.step, 4100) << t.id;
        lowest = std::min(lowest, t.meanAmplitude);
        highest = std::max(highest, t.meanAmplitude);
    }
    EXPECT_NEAR(lowest, 0.84, 0.02);
    EXPECT_NEAR(highest, 1.24, 0.02);
    expectSpeedsRiseWithAmplitude(tracks);
}

TEST(LatticeTracking, MakeSixSolitonsKeepsOneTrackEach) {
    // "4) Make 6 solitons" draws its sites from the laboratory's random
    // source; from a fresh one they are 46, 30, 32, 40, 6, 17. Up to step 4400
    // every collision on its ring of 50 is between two pulses at a time.
    TrackedRun run;
    startPreset(*run.state, presetNamed("4) Make 6 solitons"));
    ASSERT_EQ(run.state->stickSite[0], 46);
    run.runLatticeTo(4400);

    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 6u);
    std::vector<Track> measured;
    for (const Track& t : tracks) {
        EXPECT_TRUE(t.alive) << t.id;
        EXPECT_EQ(t.firstStep, 0) << t.id;
        // The pulses of 2.0 and 1.5 start two sites apart and are tangled
        // with the 1.0 until about step 3000; each is alone for a while after.
        if (std::isfinite(t.speed)) measured.push_back(t);
    }
    EXPECT_EQ(measured.size(), 6u);
    expectSpeedsRiseWithAmplitude(measured);
}

// Phase shifts of a tall pulse overtaking a small one on a ring long enough
// for clean stretches before and after. The tolerance is the tracker's
// resolution: a pulse's position wobbles by about a third of a site as it
// hops, and the means over the stretches keep a little of it.
TEST(LatticeTracking, OvertakingShiftsTheFasterOnAndTheSlowerBack) {
    struct Case {
        const char* what;
        double tall;
        int smallSite;
        double small;
        double tallShift;
        double smallShift;
    };
    const Case cases[] = {
        // The pulses swap places in one jump.
        {"2.0 over 1.0", 2.0, 30, 1.0, 1.93, -2.14},
        // Close heights: the two stay put and trade heights over ~400 steps.
        {"2.0 over 1.5", 2.0, 20, 1.5, 2.13, -2.48},
        // Far apart in height: the small peak sinks into the tall one for a while.
        {"3.0 over 0.5", 3.0, 30, 0.5, 1.68, -1.93},
    };
    constexpr double kResolution = 0.3;
    for (const Case& c : cases) {
        TrackedRun run;
        startPulses(*run.state, 160, {{10, c.tall}, {c.smallSite, c.small}}, 10);
        run.runLatticeTo(20000);
        const auto tracks = run.tracker.tracks();
        ASSERT_EQ(tracks.size(), 2u) << c.what;
        const Track& tall = tracks[0];
        const Track& small = tracks[1];
        // The identities survive the collision: each keeps its height.
        EXPECT_NEAR(tall.meanAmplitude, c.tall, 0.05) << c.what;
        EXPECT_NEAR(small.meanAmplitude, c.small, 0.05) << c.what;
        EXPECT_TRUE(tall.alive && small.alive) << c.what;
        EXPECT_GT(tall.speed, small.speed) << c.what;
        ASSERT_EQ(tall.collisions.size(), 1u) << c.what;
        ASSERT_EQ(small.collisions.size(), 1u) << c.what;
        EXPECT_EQ(tall.collisions[0].otherId, small.id) << c.what;
        EXPECT_EQ(small.collisions[0].otherId, tall.id) << c.what;
        EXPECT_EQ(tall.collisions[0].step, small.collisions[0].step) << c.what;
        // As for KdV solitons: the faster is pushed on, the slower held back.
        EXPECT_NEAR(tall.collisions[0].phaseShift, c.tallShift, kResolution) << c.what;
        EXPECT_NEAR(small.collisions[0].phaseShift, c.smallShift, kResolution) << c.what;
    }
}

TEST(LatticeTracking, AMergedPeakHidesTheSmallTrackUntilItReappears) {
    TrackedRun run;
    startPulses(*run.state, 160, {{10, 3.0}, {30, 0.5}}, 1);
    run.runLatticeTo(6000);
    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 2u);
    const Track& small = tracks[1];
    EXPECT_TRUE(small.alive);
    EXPECT_EQ(small.lastStep, 6000);
    // One point per step it was seen: the steps it spent inside the tall
    // pulse's peak are missing, yet the track goes on after them.
    EXPECT_LT(small.points.size(), 6001u);
    bool gap = false;
    for (std::size_t k = 1; k < small.points.size(); ++k)
        gap = gap || small.points[k].step - small.points[k - 1].step > 1;
    EXPECT_TRUE(gap);
    ASSERT_EQ(small.collisions.size(), 1u);
    EXPECT_LT(small.collisions[0].phaseShift, 0.0);
}

TEST(LatticeTracking, TheSmallBlocksTheBig) {
    // "3) The small blocks the big ": the pulse of 2.11 catches up with the
    // 1.95 ahead of it but cannot pass; from about step 5000 on it follows
    // three sites behind. The contact never ends, so there is no collision.
    TrackedRun run;
    startPreset(*run.state, presetNamed("3) The small blocks the big "));
    run.runLatticeTo(12000);
    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 2u);
    const Track& big = tracks[0].meanAmplitude > tracks[1].meanAmplitude ? tracks[0] : tracks[1];
    const Track& small = &big == &tracks[0] ? tracks[1] : tracks[0];
    EXPECT_NEAR(big.meanAmplitude, 2.11, 0.01);
    EXPECT_NEAR(small.meanAmplitude, 1.95, 0.01);
    EXPECT_TRUE(big.collisions.empty());
    EXPECT_TRUE(small.collisions.empty());
    // Its speed is that of the approach, before the contact.
    EXPECT_GT(big.speed, small.speed);
    const double gap = small.points.back().position - big.points.back().position;
    EXPECT_NEAR(gap, 3.0, 0.5);
}

}  // namespace
}  // namespace lattirune

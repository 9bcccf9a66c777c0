// The travel-time sweeps against the set-ups run as a user runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "sweep_fixture.h"

namespace lattirune {
namespace {

using sweep_test::detTime;
using sweep_test::detTimeTypedInWindow;
using sweep_test::request;
using sweep_test::tickToEnd;

TEST(SweepTravelTimeTest, HeightSweepGivesTheCountOfDetTimeAtEveryHeight) {
    std::string error;
    const SweepRequest r = detTime(SweepParameter::Height1, *sweepRange(50, 300, 5, error));
    const SweepResult result = runSweep(r, 0);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.rows.size(), 51u);

    std::map<int, const SweepRow*> byHeight;
    for (const SweepRow& row : result.rows) {
        EXPECT_EQ(row.end, SweepEnd::Arrival) << row.value;
        byHeight[int(row.value)] = &row;
    }
    // What "det. time" shows for its own pulse of 1.95.
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    ASSERT_EQ(tickToEnd(lab), 4962);
    EXPECT_EQ(byHeight.at(195)->steps, 4962);

    // Other heights typed into the first stick's input, as a user would.
    for (const int h : {50, 120, 255, 300}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(byHeight.at(h)->steps, detTimeTypedInWindow(TravelTimeItem::SinglePulse, h));
    }
    // Taller pulses travel faster: the counts fall all the way.
    for (auto it = std::next(byHeight.begin()); it != byHeight.end(); ++it) {
        EXPECT_LT(it->second->steps, std::prev(it)->second->steps) << it->first;
    }
}

TEST(SweepTravelTimeTest, ThePairSetUpTakesBothHeightsAndTheThresholdFollowsTheFirst) {
    // The pair's own heights give the pair's own count.
    Lab own;
    (void)own.travelTime(TravelTimeItem::PulsePair);
    const std::int32_t ownCount = tickToEnd(own);
    const SweepBase pair{SweepBaseKind::TravelTimePair};
    EXPECT_EQ(runSweepPoint(request(pair, SweepParameter::Height2, {211}), 211).steps, ownCount);
    EXPECT_EQ(runSweepPoint(request(pair, SweepParameter::Height1, {195}), 195).steps, ownCount);

    // Another first height, typed in the window, with the threshold at 0.9 of it.
    EXPECT_EQ(runSweepPoint(request(pair, SweepParameter::Height1, {170}), 170).steps,
              detTimeTypedInWindow(TravelTimeItem::PulsePair, 170));

    // The pulse of 2.11 behind does not catch up before site 25; a pulse of 4
    // does, and reaches the site first.
    EXPECT_EQ(ownCount, 4962);
    const SweepRow overtaken = runSweepPoint(request(pair, SweepParameter::Height2, {400}), 400);
    EXPECT_EQ(overtaken.end, SweepEnd::Arrival);
    EXPECT_LT(overtaken.steps, 4000);
}

TEST(SweepTravelTimeTest, ValuesTheSetUpHasAlreadyChangeNothing) {
    // b and c switch to the normal form with the other one as the small-c
    // form computed it; n, k, N and the steps per tick as the set-up has them.
    const struct Row {
        SweepParameter parameter;
        double value;
    } rows[] = {
        {SweepParameter::CoefA, 0.0},
        {SweepParameter::CoefB, 1.0 / 21.0},
        {SweepParameter::CoefC, std::exp(-20.0)},
        {SweepParameter::KExponent, 20},
        {SweepParameter::NDivisor, 21},
        {SweepParameter::PointCount, 30},
        {SweepParameter::StepsPerTick, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(sweepParameterWord(row.parameter)));
        const SweepRow result = runSweepPoint(detTime(row.parameter, {row.value}), row.value);
        EXPECT_EQ(result.end, SweepEnd::Arrival);
        EXPECT_EQ(result.steps, 4962);
    }
}

TEST(SweepTravelTimeTest, ParametersChangeTheEquationTheWayTheyClaim) {
    // A ring too short to hold site 25 never sees the pulse arrive.
    SweepRequest shortRing = detTime(SweepParameter::PointCount, {20});
    shortRing.stepLimit = 20000;
    EXPECT_EQ(runSweepPoint(shortRing, 20).end, SweepEnd::Limit);
    // A longer ring: the pulse has the same way to site 25 and nothing ahead of it.
    EXPECT_EQ(runSweepPoint(detTime(SweepParameter::PointCount, {60}), 60).steps, 4962);

    // A larger linear term speeds the pulse up; so does a smaller n.
    EXPECT_LT(runSweepPoint(detTime(SweepParameter::CoefB, {0.06}), 0.06).steps, 4962);
    EXPECT_LT(runSweepPoint(detTime(SweepParameter::NDivisor, {18}), 18).steps, 4962);

    // Ten steps a tick: arrival is seen only every tenth step, at or after the single-step count.
    const SweepRow coarse = runSweepPoint(detTime(SweepParameter::StepsPerTick, {10}), 10);
    EXPECT_EQ(coarse.end, SweepEnd::Arrival);
    EXPECT_EQ(coarse.steps % 10, 0);
    EXPECT_GE(coarse.steps, 4962);
    EXPECT_LT(coarse.steps, 4962 + 10);
}

}  // namespace
}  // namespace lattirune

/*
 * Runs the presets of the experiment list on the model and compares the settings, stick lists and
 * profiles they leave. A preset first restores defaults, then applies its own settings, then
 * builds its profile, and some finally drop their flat sticks from the list. The order matters
 * because a preset's row may leave a setting alone and rely on the default beneath it. Presets
 * that draw random numbers go on from the state's current source, so their expected values hold
 * for a source that has not been used yet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "initial/builder.h"
#include "initial/presets.h"
#include "model/random_source.h"

namespace lattirune {
namespace {

// Looks a preset up by its exact text in the list, dashes and spaces included. A miss records a
// failure and returns the first preset, so the test that asked goes on with the wrong one.
const Preset& preset(const std::string& item) {
    for (const Preset& p : presetTable()) {
        if (item == p.item) return p;
    }
    ADD_FAILURE() << "no preset " << item;
    return presetTable().front();
}

class PresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers from an earlier experiment must not show through.
        for (double& y : state.profile) y = 5.0;
    }

    // The model side of a preset, as the list runs it (the window's boxes
    // and radio items agree with the stores).
    void run(const Preset& p) {
        BeginPresetModel(state);
        ApplyPresetSettings(state, p);
        BuildPresetProfile(state, p);
        // Dropping flat sticks comes last and touches the stick list only; the profile has been
        // built by then.
        if (p.syncSticks) NormaliseStickSet(state);
    }

    // Checks every site of the ring: the listed ones, zero elsewhere.
    void expectRing(const std::map<int, double>& nonZero) {
        for (int i = 0; i < state.pointCount; ++i) {
            const auto found = nonZero.find(i);
            const double expected = found == nonZero.end() ? 0.0 : found->second;
            EXPECT_DOUBLE_EQ(state.profile[i], expected) << "site " << i;
        }
    }

    ModelState state;
};

TEST_F(PresetTest, TheListHoldsSixteenPresetsBehindItemNo) {
    EXPECT_EQ(presetTable().size(), 16u);
    // Item 0 is the list's heading, so presets count from 1 to 16, and both sides of that range
    // give null.
    EXPECT_EQ(presetForItem(0), nullptr);
    EXPECT_EQ(presetForItem(-1), nullptr);
    EXPECT_EQ(presetForItem(17), nullptr);
    EXPECT_STREQ(presetForItem(1)->handler, "Button17Click");
    EXPECT_STREQ(presetForItem(11)->item, "5) Korteweg\u2013de Vries eq.");
    EXPECT_STREQ(presetForItem(16)->handler, "Button53Click");
    std::set<std::string> handlers;
    for (const Preset& p : presetTable()) handlers.insert(p.handler);
    // A set drops repeats, so a size of 16 means that no two presets share a handler.
    EXPECT_EQ(handlers.size(), 16u);
}

TEST_F(PresetTest, BeginPresetRestoresTheDefaults) {
    state.kExponent = 3;
    state.coefB = 0.5;
    state.pointCount = 60;
    state.stepsPerTick = 9;
    state.arrivalWatch = true;
    state.trackInvariants = true;
    BeginPresetModel(state);
    EXPECT_EQ(state.kExponent, 20);
    EXPECT_EQ(state.nDivisor, 21);
    EXPECT_EQ(state.coefA, 1.0);
    EXPECT_EQ(state.coefB, 0.0);
    EXPECT_EQ(state.coefC, 0.612);
    EXPECT_EQ(state.stepsPerTick, 1);
    EXPECT_EQ(state.verticalScale, 100);
    EXPECT_EQ(state.pointCount, 30);
    EXPECT_EQ(state.sitePitch, 10.0);
    EXPECT_TRUE(state.previewPending);
    EXPECT_FALSE(state.arrivalWatch);
    EXPECT_FALSE(state.trackInvariants);
}

TEST_F(PresetTest, SettingsOfSelectedRows) {
    run(preset("2) From zero"));
    EXPECT_EQ(state.pointCount, 30);
    EXPECT_EQ(state.verticalScale, 3000);
    EXPECT_EQ(state.stepsPerTick, 60);
    EXPECT_TRUE(state.smallCMode);
    EXPECT_FALSE(state.dropA || state.dropB || state.dropC);
    EXPECT_EQ(state.coefA, 10000.0);
    EXPECT_EQ(state.coefB, 0.0) << "b is left as BeginPreset made it";
    EXPECT_EQ(state.coefC, 0.612);
    EXPECT_EQ(state.kExponent, 40);
    EXPECT_EQ(state.nDivisor, 14);
    EXPECT_TRUE(state.trackInvariants);

    run(preset("8) Rand A eqw V"));
    EXPECT_EQ(state.pointCount, 60);
    EXPECT_EQ(state.sitePitch, 5.0);
    EXPECT_TRUE(state.dropA && state.dropB && !state.dropC);
    EXPECT_EQ(state.coefB, 0.0);
    // The comparison with 0.0 above also accepts -0.0, so the sign has to be checked by itself.
    EXPECT_TRUE(std::signbit(state.coefB)) << "b is a negative zero";
    EXPECT_EQ(state.randomCount, 20);
    EXPECT_EQ(state.randomAmplitude, 10.0);

    // The offset is not among the values BeginPresetModel restores: 0.7 outlives the first run and
    // changes only when a preset brings its own, as the second one does with 0.1.
    state.baselineOffset = 0.7;
    run(preset("---------  +"));
    EXPECT_EQ(state.baselineOffset, 0.7) << "\"+\" leaves the offset";
    run(preset("6) Dark + Light (!!!)"));
    EXPECT_EQ(state.baselineOffset, 0.1);
    EXPECT_EQ(state.coefB, -2.919);
}

TEST_F(PresetTest, ArrivalRunsStartWithoutPreview) {
    for (const char* item : {"--------  t1", "--------- t2"}) {
        state.tickCount = 40;
        run(preset(item));
        EXPECT_TRUE(state.arrivalWatch) << item;
        EXPECT_EQ(state.tickCount, 0) << item;
        EXPECT_FALSE(state.previewPending) << item;
        EXPECT_EQ(state.stepsPerTick, 3) << item;
    }
    // An ordinary preset after an arrival run must switch the watch off and the preview on again,
    // or the earlier run would carry over.
    run(preset("3) The small blocks the big "));
    EXPECT_FALSE(state.arrivalWatch);
    EXPECT_TRUE(state.previewPending);
}

TEST_F(PresetTest, FixedStickProfiles) {
    struct Row {
        const char* item;
        std::map<int, double> profile;
    };
    const Row rows[] = {
        {"2) From zero", {{12, 0.09}, {3, 0.03}, {16, 0.05}}},
        {"3) The small blocks the big ", {{8, 1.95}, {3, 2.11}}},
        {"--------  t1", {{0, 1.95}}},
        {"--------- t2", {{0, 1.95}, {27, 2.13}}},
        {"-------- 1+ 1", {{7, 2.0}, {4, 1.0}}},
        {"-------- 6", {{2, 1.3}, {4, 1.2}, {6, 1.1}, {8, 1.0}, {10, 0.9}, {12, 0.8}}},
        {"--------- 5 + 1", {{37, 2.0}, {4, 1.0}, {6, 1.0}, {8, 1.0}, {10, 1.0}, {12, 1.0}}},
        {"5) Korteweg\u2013de Vries eq.",
         {{12, 0.25}, {3, 0.2}, {16, 0.15}, {20, 0.1}, {25, 0.05}, {7, 0.03}}},
        {"7) Something?", {{12, 0.02}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Refilled for each row: a preset with a longer ring would already have zeroed the place
        // that is checked just past a shorter ring.
        for (double& y : state.profile) y = 5.0;
        run(preset(row.item));
        expectRing(row.profile);
        for (int i = 0; i < state.pointCount; ++i) EXPECT_EQ(state.siteAvailable[i], 1);
        EXPECT_EQ(state.profile[state.pointCount], 5.0) << "past the ring stays";
    }
}

TEST_F(PresetTest, SyncedStickSetsLoseTheirFlatSticks) {
    struct Row {
        const char* item;
        std::int16_t sites[kStickCount];
    };
    // Absent sticks are marked by -1 because 0 is a real site, used by the first stick of both
    // arrival presets.
    const Row rows[] = {
        {"2) From zero", {12, 3, 16, -1, -1, -1}},   {"3) The small blocks the big ", {8, 3, -1, -1, -1, -1}},
        {"--------  t1", {0, -1, -1, -1, -1, -1}},   {"--------- t2", {0, 27, -1, -1, -1, -1}},
        {"7) Something?", {12, -1, -1, -1, -1, -1}},
    };
    for (const Row& row : rows) {
        run(preset(row.item));
        for (int k = 0; k < kStickCount; ++k)
            EXPECT_EQ(state.stickSite[k], row.sites[k]) << row.item << " stick " << k;
    }
}

TEST_F(PresetTest, SixSolitonsRightAfterStart) {
    run(preset("4) Make 6 solitons"));
    // These are the first six draws mod 50: 346 gives 46, 130 gives 30, 10982 gives 32, 1090 gives
    // 40, 11656 gives 6 and 7117 gives 17. No site repeats, so all six heights show in the
    // profile.
    const std::int16_t sites[kStickCount] = {46, 30, 32, 40, 6, 17};
    const std::int32_t heights[kStickCount] = {225, 200, 150, 100, 50, 26};
    for (int k = 0; k < kStickCount; ++k) {
        EXPECT_EQ(state.stickSite[k], sites[k]) << "stick " << k;
        EXPECT_EQ(state.stickHeight[k], heights[k]) << "stick " << k;
    }
    expectRing({{46, 2.25}, {30, 2.0}, {32, 1.5}, {40, 1.0}, {6, 0.5}, {17, 0.26}});
    EXPECT_TRUE(state.trackInvariants);
}

TEST_F(PresetTest, SDrawsAmongTheFirstThirtySitesAndSmooths) {
    // Before the smoothing: the recipe's first steps on their own.
    BeginPresetModel(state);
    ApplyPresetSettings(state, preset("------- S"));
    // Placing writes at the stick sites alone, so without this the 5.0 left by SetUp would remain
    // everywhere else in the ring.
    ZeroRing(state);
    DrawStickSites(state, 30);
    const std::int16_t sites[kStickCount] = {16, 10, 2, 10, 16, 7};
    for (int k = 0; k < kStickCount; ++k) EXPECT_EQ(state.stickSite[k], sites[k]) << "stick " << k;
    for (int k = 0; k < kStickCount; ++k) state.stickHeight[k] = preset("------- S").heights[k];
    PlaceStickSet(state);
    // Four pulses come from six sticks, because the later stick wins on sites 16 and 10.
    expectRing({{16, 0.5}, {10, 1.0}, {2, 1.5}, {7, 0.26}});

    // The whole preset smooths that profile once with the exploring menu's 0.33.
    state.random = RandomSource{};
    run(preset("------- S"));
    for (int k = 0; k < kStickCount; ++k) EXPECT_EQ(state.stickSite[k], sites[k]) << "all six stay listed";
    // The four pulses are at least three sites apart, so their smoothed neighbourhoods do not
    // overlap and each of the three sites holds one height times 0.33. Sites 8 and 9 touch but
    // belong to different pulses.
    expectRing({{1, 1.5 * 0.33},
                {2, 1.5 * 0.33},
                {3, 1.5 * 0.33},
                {6, 0.26 * 0.33},
                {7, 0.26 * 0.33},
                {8, 0.26 * 0.33},
                {9, 1.0 * 0.33},
                {10, 1.0 * 0.33},
                {11, 1.0 * 0.33},
                {15, 0.5 * 0.33},
                {16, 0.5 * 0.33},
                {17, 0.5 * 0.33}});
}

TEST_F(PresetTest, ClustersFillTheUsersRandomSites) {
    run(preset("1) MAKE Clasters"));
    // The test sets neither the number of sites nor the amplitude. The values found match ten
    // sites at 50 percent, the first being 346 * 0.5 / 32768.
    EXPECT_EQ(state.profile[0], 0.005279541015625);
    EXPECT_EQ(state.profile[1], 130 * 0.5 / 32768);
    for (int i = 0; i < 10; ++i) EXPECT_GT(state.profile[i], 0.0) << "site " << i;
    for (int i = 10; i < 30; ++i) EXPECT_EQ(state.profile[i], 0.0) << "site " << i;
    EXPECT_EQ(state.profile[30], 5.0);
    // This is the square of 0.612, the c that BeginPresetModel sets.
    EXPECT_EQ(state.coefC, 0.374544);
    EXPECT_TRUE(state.dropB);
}

TEST_F(PresetTest, RandAeqwVUsesTwentySitesOfATenthAtMost) {
    run(preset("8) Rand A eqw V"));
    // This preset brings its own count of 20 and amplitude of 10 percent, hence the factor 0.1.
    EXPECT_EQ(state.profile[0], 346 * 0.1 / 32768);
    for (int i = 0; i < 20; ++i) EXPECT_LT(state.profile[i], 0.1) << "site " << i;
    for (int i = 20; i < 60; ++i) EXPECT_EQ(state.profile[i], 0.0) << "site " << i;
}

TEST_F(PresetTest, RandomFillWrapsOnceAndStaysInTheProfile) {
    state.pointCount = 30;
    state.randomAmplitude = 100.0;

    state.randomCount = 35;  // draws 31 ... 35 land on sites 0 ... 4 again
    RandomFill(state);
    RandomSource replay;
    for (int j = 0; j < 30; ++j) replay.draw();
    // The fill overwrites and does not add: site 0 holds the 31st draw alone, with nothing left of
    // the first. An amplitude of 100 makes the factor 1.
    EXPECT_EQ(state.profile[0], replay.draw() / 32768.0);

    for (double& y : state.profile) y = 5.0;
    state.randomCount = -5000;  // no draws; the whole ring is zeroed
    // Drawing from a copy shows the next number without advancing the state's own source.
    const int next = RandomSource{state.random}.draw();
    RandomFill(state);
    EXPECT_EQ(state.random.draw(), next);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(state.profile[i], 0.0);
    for (int i = 30; i < kSiteCapacity; ++i) ASSERT_EQ(state.profile[i], 5.0);

    state.randomCount = 1 << 30;  // far past the profile: stops there
    RandomFill(state);
    // The fill goes back to site 0 once, after the ring's 30 sites, and its second pass then runs
    // on past the ring to the end of the profile. The 5.0 in those places is therefore replaced by
    // values below 1.
    for (int i = 30; i < kSiteCapacity; ++i) ASSERT_LT(state.profile[i], 1.0) << "site " << i;
}

TEST_F(PresetTest, DarkAndLightAddsTwoSticksToTheRamp) {
    // The preset sets sticks 0 and 1 and leaves the others as the user had them, so this stick is
    // added to the ramp too and raises site 20 by 1.0.
    state.stickSite[2] = 20;
    state.stickHeight[2] = 100;
    run(preset("6) Dark + Light (!!!)"));
    EXPECT_EQ(state.constLevel, 0.14);
    EXPECT_EQ(state.stepLevel, 0.1575);
    // The ramp starts at 0.14 and stick 0 adds 0.08 there. At site 4 the ramp has risen by 0.0175
    // * 4 / 60 and stick 1, with height -5, takes off 0.05.
    EXPECT_DOUBLE_EQ(state.profile[0], 0.22);
    EXPECT_DOUBLE_EQ(state.profile[4], 0.14 + 0.0175 * 4 / 60 - 0.05);
    EXPECT_DOUBLE_EQ(state.profile[20], 0.14 + 0.0175 * 20 / 60 + 1.0);
    EXPECT_DOUBLE_EQ(state.profile[59], 0.14 + 0.0175 * 59 / 60);
    // Stick 0 keeps the site and height it was given, unsynced.
    EXPECT_EQ(state.stickSite[0], 0);
    EXPECT_EQ(state.stickHeight[1], -5);
}

TEST_F(PresetTest, PlusDipsAndMinusRises) {
    run(preset("---------  +"));
    // The dip is a tent around site 8 in steps of 0.0095, four steps deep at its middle: 0.147 -
    // 0.038 = 0.109.
    const double dip[] = {0.0095, 0.019, 0.0285, 0.038, 0.0285, 0.019, 0.0095};
    for (int i = 0; i < 60; ++i) {
        const double expected = i >= 5 && i <= 11 ? 0.147 - dip[i - 5] : 0.147;
        EXPECT_DOUBLE_EQ(state.profile[i], expected) << "site " << i;
    }

    run(preset("---------  - "));
    for (int i = 0; i < 60; ++i) {
        double expected = 0.1575;
        if (i == 10) expected += 0.05;
        // This tent rises around site 38 in steps of 0.005: one step at sites 35 and 41, four at
        // site 38, which makes 0.1575 + 0.02.
        if (i >= 35 && i <= 41) expected += 0.005 * (4 - std::abs(i - 38));
        EXPECT_DOUBLE_EQ(state.profile[i], expected) << "site " << i;
    }
}

}  // namespace
}  // namespace lattirune

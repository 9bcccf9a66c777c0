/*
 * Holds the preset experiments as a constant table and the model side of running one. A row passes
 * through three steps on the same ModelState: BeginPresetModel puts the shared defaults back,
 * ApplyPresetSettings stores the row's values over them, and BuildPresetProfile fills the profile
 * by the row's recipe. The order matters, because the later steps rely on what the earlier ones
 * left: the recipes read the ring length, the noise settings and the stick set from the state, not
 * from the row alone. The window's own effects happen between and after these calls in
 * ExamplesControls::runPreset.
 */
#include "initial/presets.h"

#include <algorithm>
#include <cstdint>

#include "initial/builder.h"
#include "model/smoothing.h"

namespace lattirune {

namespace {

// Heights are in hundredths of a profile unit, so 225 places 2.25. They fall from stick 0 to stick
// 5, so when two drawn sites coincide the lower, later stick is the one that stays.
constexpr std::array<std::int32_t, kStickCount> kSolitonHeights = {225, 200, 150, 100, 50, 26};

// 0.612 squared: the clusters and the dark solitons keep the c of the
// start-up equation's square.
constexpr double kSquaredC = 0.374544;
// The dark-soliton equation shared by "6) Dark + Light (!!!)", "+" and "-".
constexpr double kDarkA = 2.66;
// Row "7) Something?" takes this b as well, with its own a and c, so a change here reaches four
// rows.
constexpr double kDarkB = -2.919;

// The experiments, in list order.
constexpr Preset kPresets[] = {
    {.item = "1) MAKE Clasters",
     .handler = "Button17Click",
     .dropB = true,
     .coefA = 1.0,
     .coefB = 0.0,
     .coefC = kSquaredC,
     .recipe = PresetRecipe::RandomFill},
    {.item = "2) From zero",
     .handler = "Button23Click",
     .verticalScale = 3000,
     .stepsPerTick = 60,
     .smallCMode = true,
     .coefA = 10000.0,
     .kExponent = 40,
     .nDivisor = 14,
     .tracking = true,
     .sticks = {12, 3, 16, 0, 0, 0},
     .heights = {9, 3, 5, 0, 0, 0},
     .syncSticks = true},
    {.item = "3) The small blocks the big ",
     .handler = "Button21Click",
     .stepsPerTick = 10,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .sticks = {8, 3, 0, 0, 0, 0},
     .heights = {195, 211, 0, 0, 0, 0},
     .syncSticks = true},
    // "t1" and "t2" time the pulse of 1.95 of the row above on its way to site 25.
    {.item = "--------  t1",
     .handler = "Button59Click",
     .stepsPerTick = 3,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .hideHints = false,
     .startsRun = true,
     .markers = PresetMarkers::BeforeBegin,
     .sticks = {0, 1, 1, 1, 1, 1},
     .heights = {195, 0, 0, 0, 0, 0},
     .syncSticks = true},
    {.item = "--------- t2",
     .handler = "Button60Click",
     .stepsPerTick = 3,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .hideHints = false,
     .startsRun = true,
     .markers = PresetMarkers::AfterTracking,
     .sticks = {0, 27, -1, -1, -1, -1},
     .heights = {195, 213, 0, 0, 0, 0}},
    {.item = "4) Make 6 solitons",
     .handler = "Button1Click",
     .pointCount = 50,
     .stepsPerTick = 5,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .recipe = PresetRecipe::DrawnSticks,
     .heights = kSolitonHeights,
     .syncSticks = true},
    {.item = "------- S",
     .handler = "Button67Click",
     .pointCount = 50,
     .stepsPerTick = 5,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .recipe = PresetRecipe::DrawnSticks,
     .heights = kSolitonHeights,
     .siteModulus = 30,
     .smoothAfter = true,
     .syncSticks = true},
    {.item = "-------- 1+ 1",
     .handler = "Button72Click",
     .pointCount = 11,
     .stepsPerTick = 5,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .sticks = {7, 4, -1, -1, -1, -1},
     .heights = {200, 100, 0, 0, 0, 0},
     .syncSticks = true},
    {.item = "-------- 6",
     .handler = "Button70Click",
     .pointCount = 50,
     .stepsPerTick = 5,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .sticks = {2, 4, 6, 8, 10, 12},
     .heights = {130, 120, 110, 100, 90, 80},
     .syncSticks = true},
    {.item = "--------- 5 + 1",
     .handler = "Button71Click",
     .pointCount = 50,
     .stepsPerTick = 5,
     .smallCMode = true,
     .dropA = true,
     .coefA = 0.0,
     .tracking = true,
     .sticks = {37, 4, 6, 8, 10, 12},
     .heights = {200, 100, 100, 100, 100, 100},
     .syncSticks = true},
    {.item = "5) Korteweg\u2013de Vries eq.",
     .handler = "Button34Click",
     .pointCount = 50,
     .verticalScale = 1100,
     .stepsPerTick = 15,
     .dropB = true,
     .coefA = 1.001,
     .coefB = 0.0,
     .coefC = 0.005625,
     .sticks = {12, 3, 16, 20, 25, 7},
     .heights = {25, 20, 15, 10, 5, 3},
     .syncSticks = true},
    {.item = "6) Dark + Light (!!!)",
     .handler = "Button22Click",
     .pointCount = 60,
     .verticalScale = 3000,
     .coefA = kDarkA,
     .coefB = kDarkB,
     .coefC = kSquaredC,
     .randomAmplitude = 10.0,
     .baselineOffset = 0.1,
     .recipe = PresetRecipe::DarkLight},
    {.item = "---------  +",
     .handler = "Button61Click",
     .pointCount = 60,
     .verticalScale = 1800,
     .coefA = kDarkA,
     .coefB = kDarkB,
     .coefC = kSquaredC,
     .randomAmplitude = 10.0,
     .hideHints = false,
     .recipe = PresetRecipe::Dip},
    {.item = "---------  - ",
     .handler = "Button62Click",
     .pointCount = 60,
     .verticalScale = 1200,
     .coefA = kDarkA,
     .coefB = kDarkB,
     .coefC = kSquaredC,
     .randomAmplitude = 10.0,
     .hideHints = false,
     .recipe = PresetRecipe::Humps},
    {.item = "7) Something?",
     .handler = "Button68Click",
     .pointCount = 50,
     .verticalScale = 500,
     .coefA = 16.268,
     .coefB = kDarkB,
     .coefC = 0.4379724,
     .sticks = {12, -1, -1, -1, -1, -1},
     .heights = {2, 0, 0, 0, 0, 0},
     .syncSticks = true},
    {.item = "8) Rand A eqw V",
     .handler = "Button53Click",
     .pointCount = 60,
     .verticalScale = 2500,
     .stepsPerTick = 20,
     .dropA = true,
     .dropB = true,
     // b is stored as a negative zero; its term is off either way.
     .coefA = 0.0,
     .coefB = -0.0,
     .coefC = 0.005625,
     .randomCount = 20,
     .randomAmplitude = 10.0,
     .recipe = PresetRecipe::RandomFill,
     // The stick set is unchanged, but its edits are brought up to date.
     .syncSticks = true},
};

// Weights of the triangles of "+" and "-" over seven sites.
constexpr int kTriangle[7] = {1, 2, 3, 4, 3, 2, 1};

// RingIndex's once-only wrap, for indices that may lie further out: the
// random fill's count is whatever the user typed.
std::int64_t wrapOnce(std::int64_t j, std::int64_t n) {
    // With n = 30, -1 becomes 29 and 30 becomes 0, but 65 becomes 35, still outside the ring.
    // Callers must therefore check the result before using it as an index.
    if (j < 0) return j + n;
    if (j >= n) return j - n;
    return j;
}

}  // namespace

// The span views static storage, so pointers into it stay valid for the whole run. Row order is
// part of the contract: presetForItem indexes by position and Button17Click runs the front row.
std::span<const Preset> presetTable() { return kPresets; }

const Preset* presetForItem(int itemIndex) {
    // Item 1 maps to row 0. Item 0 and a negative index return nullptr here, and so does 17 with
    // sixteen rows.
    if (itemIndex < 1 || itemIndex > static_cast<int>(std::size(kPresets))) return nullptr;
    return &kPresets[itemIndex - 1];
}

// Leaves the noise settings, baselineOffset and the stick set alone, so a row that doesn't store
// them works with the user's current values.
void BeginPresetModel(ModelState& state) {
    state.kExponent = kDefaultKExponent;
    state.nDivisor = kDefaultNDivisor;
    state.coefA = kDefaultCoefA;
    state.coefB = 0.0;
    state.coefC = kDefaultCoefC;
    state.stepsPerTick = kDefaultStepsPerTick;
    state.verticalScale = kDefaultVerticalScale;
    setPointCount(state, kDefaultPointCount);
    state.previewPending = true;
    state.arrivalWatch = false;
    state.trackInvariants = false;
}

void ApplyPresetSettings(ModelState& state, const Preset& preset) {
    // Only ever switches tracking on; a row without it relies on BeginPresetModel having switched
    // it off.
    if (preset.tracking) state.trackInvariants = true;
    if (preset.startsRun) {
        state.arrivalWatch = true;
        state.tickCount = 0;
        // Cancels the preview that BeginPresetModel left pending; otherwise the first tick of the
        // run would only draw.
        state.previewPending = false;
    }
    setPointCount(state, preset.pointCount);
    state.verticalScale = preset.verticalScale;
    state.stepsPerTick = preset.stepsPerTick;
    state.smallCMode = preset.smallCMode;
    state.dropA = preset.dropA;
    state.dropB = preset.dropB;
    state.dropC = preset.dropC;
    state.kExponent = preset.kExponent;
    state.nDivisor = preset.nDivisor;
    // These tests ask whether the optional holds a value, not whether the value is nonzero: a row
    // with coefA = 0.0 does store 0, while an unset one leaves the state as it is.
    if (preset.randomCount) state.randomCount = *preset.randomCount;
    if (preset.randomAmplitude) state.randomAmplitude = *preset.randomAmplitude;
    if (preset.baselineOffset) state.baselineOffset = *preset.baselineOffset;
    if (preset.coefA) state.coefA = *preset.coefA;
    if (preset.coefB) state.coefB = *preset.coefB;
    if (preset.coefC) state.coefC = *preset.coefC;
}

void RandomFill(ModelState& state) {
    const std::int64_t n = state.pointCount;
    // Beyond j = N + 1024 the once-wrapped index is past the profile, and
    // below j = -N it is negative: nothing there could be written.
    const std::int64_t drawn = std::min<std::int64_t>(state.randomCount, n + kSiteCapacity);
    // A count above N goes round again: with N = 30 and a count of 40, j = 30 to 39 redraw sites 0
    // to 9 and the later draw stays.
    for (std::int64_t j = 0; j < drawn; ++j) {
        // Drawn ahead of the range check, so a skipped site still uses up one number of the random
        // sequence.
        const int r = state.random.draw();
        const std::int64_t site = wrapOnce(j, n);
        if (site >= 0 && site < kSiteCapacity) {
            // With an amplitude of 10, a draw of 16384 gives 16384 * 0.1 / 32768 = 0.05.
            state.profile[site] = r * (state.randomAmplitude * 0.01) * (1.0 / 32768.0);
        }
    }
    // Clears what the draws didn't reach: a count of 20 on 60 sites zeroes 20 to 59, and a count
    // of N or more zeroes nothing. A negative count starts below 0 and clears the whole ring.
    for (std::int64_t j = std::max<std::int64_t>(state.randomCount, -n); j < n; ++j) {
        const std::int64_t site = wrapOnce(j, n);
        if (site >= 0 && site < kSiteCapacity) state.profile[site] = 0.0;
    }
}

// Replaces all six sticks, so none of the user's earlier ones survives into PlaceStickSet.
void StoreSticks(ModelState& state, const std::array<std::int16_t, kStickCount>& sites,
                 const std::array<std::int32_t, kStickCount>& heights) {
    std::copy(sites.begin(), sites.end(), state.stickSite);
    std::copy(heights.begin(), heights.end(), state.stickHeight);
}

void DrawStickSites(ModelState& state, std::int32_t modulus) {
    // A modulus of 0 or less becomes 1, which avoids a division by zero and puts every stick on
    // site 0.
    const std::int32_t m = std::max<std::int32_t>(modulus, 1);
    // A draw of 12345 lands on site 15 with modulus 30 and on 45 with modulus 50. Repeated sites
    // are not redrawn.
    for (auto& site : state.stickSite) site = static_cast<std::int16_t>(state.random.draw() % m);
}

void DarkLightProfile(ModelState& state) {
    state.constLevel = 0.14;
    state.stepLevel = 0.1575;
    state.previewPending = true;
    // The ramp must come before AddStickSet, which adds to the values already there. Site 0 ends
    // at 0.14 + 0.08 = 0.22; with N = 60, site 4 ends at about 0.1412 - 0.05 = 0.0912.
    RampProfile(state);
    state.stickSite[0] = 0;
    state.stickHeight[0] = 8;
    state.stickSite[1] = 4;
    state.stickHeight[1] = -5;
    AddStickSet(state);
}

void DipProfile(ModelState& state) {
    std::fill_n(state.profile.data(), siteCount(state), 0.147);
    // The deepest point is site 8, at 0.147 - 4 * 0.0095 = 0.109. The sites are fixed and not
    // wrapped, so the dip lies on the ring only when N is at least 12; its row sets 60.
    for (int j = 0; j < 7; ++j) state.profile[5 + j] = state.profile[5 + j] - 0.0095 * kTriangle[j];
}

void HumpsProfile(ModelState& state) {
    std::fill_n(state.profile.data(), siteCount(state), 0.1575);
    state.profile[10] = state.profile[10] + 0.05;
    // The spike above reaches 0.2075, and this hump peaks at site 38 with 0.1575 + 4 * 0.005 =
    // 0.1775. It needs N of at least 42 to lie wholly on the ring.
    for (int j = 0; j < 7; ++j) state.profile[35 + j] = state.profile[35 + j] + 0.005 * kTriangle[j];
}

void BuildPresetProfile(ModelState& state, const Preset& preset) {
    // There is no default branch: a new recipe without a case here would leave the previous
    // profile standing.
    switch (preset.recipe) {
        case PresetRecipe::RandomFill:
            RandomFill(state);
            break;
        case PresetRecipe::FixedSticks:
            // Placing writes only the sticks' own sites, so the old profile has to be zeroed
            // first. RandomFill needs no such step because it writes its own zeros.
            ZeroRing(state);
            StoreSticks(state, preset.sticks, preset.heights);
            PlaceStickSet(state);
            break;
        case PresetRecipe::DrawnSticks:
            ZeroRing(state);
            // The "S" row sets 30 on a ring of 50, which keeps its sticks on sites below 30; a row
            // with 0 spreads them over the whole ring.
            DrawStickSites(state, preset.siteModulus > 0 ? preset.siteModulus : state.pointCount);
            std::copy(preset.heights.begin(), preset.heights.end(), state.stickHeight);
            PlaceStickSet(state);
            if (preset.smoothAfter) {
                // The exploring menu's "Smoosing": its pass also asks for a preview.
                state.previewPending = true;
                // Runs after placing, since it smooths the sticks themselves, and uses the menu's
                // factor rather than the one of the builder's button.
                SmoothRing(state, kMenuSmoothingFactor);
            }
            break;
        case PresetRecipe::DarkLight:
            DarkLightProfile(state);
            break;
        case PresetRecipe::Dip:
            DipProfile(state);
            break;
        case PresetRecipe::Humps:
            HumpsProfile(state);
            break;
    }
}

}  // namespace lattirune

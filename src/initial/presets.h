#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "model/model_state.h"

// The sixteen prepared experiments of the "EXAMPLES" list as data: one row of
// settings and one profile recipe each. The window runs every row through the
// same sequence (ExamplesControls); the model parts of that sequence are here.
namespace lattirune {

// How a preset builds its starting profile.
enum class PresetRecipe {
    RandomFill,   // the first randomCount sites drawn, the rest of the ring 0
    FixedSticks,  // zero the ring, store the row's sticks, place them
    DrawnSticks,  // zero the ring, draw the sites, store the row's heights, place
    DarkLight,    // a gentle ramp with a light and a dark stick added
    Dip,          // a constant level with a triangular dip
    Humps,        // a constant level with a spike and a triangular hump
};

// When the run markers "^" and "END" appear.
enum class PresetMarkers { None, BeforeBegin, AfterTracking };

// Members left out of a row keep BeginPreset's values: 30 sites, scale 100,
// one step per tick, the normal form, k 20, n 21, every term on.
struct Preset {
    const char* item = "";     // the "EXAMPLES" item that runs it
    const char* handler = "";  // the hidden button's click handler that carries it

    // Settings, written after BeginPreset.
    std::int32_t pointCount = 30;
    std::int32_t verticalScale = 100;
    std::int32_t stepsPerTick = 1;
    bool smallCMode = false;
    bool dropA = false, dropB = false, dropC = false;
    // Unset: left as BeginPreset made it, or as the reset of a box that was checked.
    std::optional<double> coefA{}, coefB{}, coefC{};
    std::int32_t kExponent = 20, nDivisor = 21;
    bool tracking = false;
    std::optional<std::int32_t> randomCount{};
    std::optional<double> randomAmplitude{};
    std::optional<double> baselineOffset{};

    // Window steps of the sequence.
    bool hideHints = true;   // hide the five hint labels
    bool startsRun = false;  // arrival watch armed and the run started at once ("t1", "t2")
    PresetMarkers markers = PresetMarkers::None;

    // Profile.
    PresetRecipe recipe = PresetRecipe::FixedSticks;
    std::array<std::int16_t, kStickCount> sticks = {-1, -1, -1, -1, -1, -1};  // FixedSticks: stored sites
    std::array<std::int32_t, kStickCount> heights = {};  // FixedSticks, DrawnSticks: stored heights
    std::int32_t siteModulus = 0;  // DrawnSticks: sites are draw mod this; 0 means mod N
    bool smoothAfter = false;      // DrawnSticks: one "Smoosing" pass after placing
    bool syncSticks = false;       // syncStickSet after the recipe
};

// Rows in the order of the "EXAMPLES" list: row i is item i + 1 (item 0 is "No").
std::span<const Preset> presetTable();

// The preset of an "EXAMPLES" item, or nullptr for "No", no selection and
// anything out of the list.
const Preset* presetForItem(int itemIndex);

// The model part of BeginPreset: the equation's defaults, 30 sites, scale 100,
// one step per tick, a pending preview, no arrival watch and no tracking.
void BeginPresetModel(ModelState& state);

// Step 7 of the sequence, the model part: the row's stores (the window sets
// the matching radio item and check boxes, whose handlers agree with them).
void ApplyPresetSettings(ModelState& state, const Preset& preset);

// Step 9: builds the profile by the row's recipe.
void BuildPresetProfile(ModelState& state, const Preset& preset);

// Profile steps of the recipes.
// The random fill: y(RingIndex(j)) = draw * (randomAmplitude * 0.01) * 2^-15
// for j < randomCount, then 0 for j = randomCount ... N-1. Places that the
// once-wrapped index puts outside the profile are skipped.
void RandomFill(ModelState& state);
// Stores six sites and heights into the stick set.
void StoreSticks(ModelState& state, const std::array<std::int16_t, kStickCount>& sites,
                 const std::array<std::int32_t, kStickCount>& heights);
// Sites 0 ... 5 drawn in order, each draw mod modulus.
void DrawStickSites(ModelState& state, std::int32_t modulus);
// "6) Dark + Light (!!!)": the ramp from 0.14 to 0.1575 plus a light stick at
// site 0 and a dark one at site 4 (sticks 2 ... 5 as the user left them).
void DarkLightProfile(ModelState& state);
// "+": level 0.147 with a dip over sites 5 ... 11.
void DipProfile(ModelState& state);
// "-": level 0.1575, a spike at site 10 and a hump over sites 35 ... 41.
void HumpsProfile(ModelState& state);

}  // namespace lattirune

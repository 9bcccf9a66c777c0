// Starting states of the laboratory: the examples, the profile builder, the
// stick set and the box-ball patterns.
#include <iterator>
#include <string>

#include "initial/box_ball_patterns.h"
#include "initial/builder.h"
#include "initial/presets.h"
#include "lab/lab.h"
#include "model/smoothing.h"

namespace lattirune {

namespace {

// What a builder button does besides its model operation, in this order.
enum Effect : unsigned {
    NormalForm = 1u << 0,  // "c  NOT sm.l" selected, step limit lifted
    Go = 1u << 1,          // the Go operation, in full
    Ready = 1u << 2,       // "Go" enabled, "Stop" disabled
    Sync = 1u << 3,        // the stick inputs show the stick set
    Preview = 1u << 4,     // the next tick draws only
};

struct BuilderRow {
    BuilderAction action;
    void (*operation)(ModelState&);
    unsigned effects;
};

void smoothOnce(ModelState& state) { SmoothRing(state, kBuilderSmoothingFactor); }
void oneStick(ModelState& state) { RandomSticks(state, 1); }
void twoSticks(ModelState& state) { RandomSticks(state, 2); }
void threeSticks(ModelState& state) { RandomSticks(state, 3); }
void nothing(ModelState&) {}

constexpr BuilderRow kBuilderRows[] = {
    {BuilderAction::Clear, ClearProfile, Preview},
    {BuilderAction::Smooth, smoothOnce, Preview},
    {BuilderAction::Constant, ConstantProfile, Ready | Preview},
    {BuilderAction::Step, StepProfile, Ready | Preview},
    {BuilderAction::Ramp, RampProfile, Ready | Preview},
    // The noise starts the run and at once turns it into a preview, which
    // resets the step count and the sum history on the way.
    {BuilderAction::Noise, AddNoise, Go | Ready | Preview},
    {BuilderAction::RandomPlacedSet, RandomPlacedSet, NormalForm | Ready | Sync | Preview},
    {BuilderAction::AddSticks, AddStickSet, Ready | Preview},
    {BuilderAction::OneStick, oneStick, Sync},
    {BuilderAction::TwoSticks, twoSticks, Sync},
    {BuilderAction::ThreeSticks, threeSticks, Sync},
    {BuilderAction::NegateHeights, NegateHeights, Sync},
    {BuilderAction::ShrinkHeights, ShrinkHeights, Sync},
    {BuilderAction::GrowHeights, GrowHeights, Sync},
    {BuilderAction::ShowSticks, nothing, Sync},
};

constexpr Term kTerms[] = {Term::A, Term::B, Term::C};

}  // namespace

// --- Examples ----------------------------------------------------------------------------

namespace {

std::string exampleRefusal(int item) {
    return "example must be within 0 ... " + std::to_string(kExampleItems - 1) + ", got " +
           std::to_string(item);
}

}  // namespace

Outcome Lab::selectExample(int item) {
    Call call(*this);
    if (item < 0 || item >= kExampleItems) {
        refuse("EXAMPLES", exampleRefusal(item));
        return call.done();
    }
    // Choosing the item that is already chosen runs nothing.
    if (item != m_controls.exampleIndex) {
        m_controls.exampleIndex = item;
        if (const Preset* preset = presetForItem(item)) runPreset(*preset);
    }
    return call.done();
}

Outcome Lab::runExample(int item) { return runExample(item, FirstStickHeights{}); }

Outcome Lab::runExample(int item, const FirstStickHeights& heights) {
    Call call(*this);
    if (item < 0 || item >= kExampleItems) {
        refuse("EXAMPLES", exampleRefusal(item));
        return call.done();
    }
    if (const Preset* preset = presetForItem(item)) {
        Preset row = *preset;
        if (heights.first) row.heights[0] = *heights.first;
        if (heights.second) row.heights[1] = *heights.second;
        runPreset(row);
    }
    return call.done();
}

void Lab::beginPreset() {
    ModelState& m = m_model;
    BeginPresetModel(m);
    beginExperiment();
    m_outcome.clearedSquare = true;
    liftStopTick();
    // A term that was off comes back on with its restart coefficient; a row
    // that writes the coefficient again overrides that.
    for (const Term term : kTerms) setTermDropped(term, false);
}

void Lab::runPreset(const Preset& preset) {
    ModelState& m = m_model;
    if (preset.markers == PresetMarkers::BeforeBegin) showMarkers();
    beginPreset();
    if (preset.markers == PresetMarkers::AfterTracking) showMarkers();
    if (preset.hideHints) hideHints();

    ApplyPresetSettings(m, preset);
    refreshParameterPanel();

    BuildPresetProfile(m, preset);
    if (preset.syncSticks) syncStickSet();

    if (preset.startsRun) {
        // The arrival watch stops this run when the pulse reaches site 25.
        go();
    } else {
        makeReady();
        requestPreview();
    }
}

// --- Profile builder ---------------------------------------------------------------------

Outcome Lab::builder(BuilderAction action) {
    Call call(*this);
    for (const BuilderRow& row : kBuilderRows) {
        if (row.action != action) continue;
        // The c-mode choice still shows the mode from before the operation;
        // selecting the normal form refreshes the panel only if it changes.
        const bool wasSmallC = m_model.smallCMode;
        row.operation(m_model);
        if (row.effects & NormalForm) {
            m_model.smallCMode = false;
            if (wasSmallC) refreshParameterPanel();
            liftStopTick();
        }
        if (row.effects & Go) go();
        if (row.effects & Ready) makeReady();
        if (row.effects & Sync) syncStickSet();
        if (row.effects & Preview) requestPreview();
    }
    return call.done();
}

Outcome Lab::syncStickSet() {
    Call call(*this);
    ModelState& m = m_model;
    // Each written text runs its input's rule, which reads the same number back.
    for (int k = 0; k < kStickCount; ++k) writeInput(stickHeightInput(k), std::to_string(m.stickHeight[k]));
    NormaliseStickSet(m);
    for (int k = 0; k < kStickCount; ++k) writeInput(stickSiteInput(k), std::to_string(m.stickSite[k]));
    return call.done();
}

// --- Box-ball patterns ---------------------------------------------------------------------

Outcome Lab::setStick(int index, int site, std::int32_t height) {
    Call call(*this);
    if (index < 0 || index >= kStickCount) {
        refuse("Sticks", "stick index must be within 0 ... " + std::to_string(kStickCount - 1) + ", got " +
                             std::to_string(index));
    } else if (site < -1 || site >= kSiteCapacity) {
        refuse("Sticks", "stick site must be -1 (no stick) or within 0 ... " +
                             std::to_string(kSiteCapacity - 1) + ", got " + std::to_string(site));
    } else {
        writeInput(stickSiteInput(index), std::to_string(site));
        writeInput(stickHeightInput(index), std::to_string(height));
    }
    return call.done();
}

Outcome Lab::placeStick(int index, std::int32_t height) {
    Call call(*this);
    if (index < 0 || index >= kStickCount) {
        refuse("Sticks", "stick index must be within 0 ... " + std::to_string(kStickCount - 1) + ", got " +
                             std::to_string(index));
        return call.done();
    }
    ModelState& m = m_model;
    writeInput(stickHeightInput(index), std::to_string(height));
    m.stickHeight[index] = height;
    const int site = m.stickSite[index];
    if (site >= 0 && site < kSiteCapacity) m.profile[site] = m.stickHeight[index] * 0.01;
    return call.done();
}

Outcome Lab::runPattern(int pattern) {
    Call call(*this);
    const auto patterns = boxBallPatterns();
    if (pattern < 0 || pattern >= int(patterns.size())) {
        refuse("Box-ball pattern", "pattern must be within 0 ... " + std::to_string(patterns.size() - 1) +
                                       ", got " + std::to_string(pattern));
    } else {
        // The pattern does not look at the automaton's switch: with it off
        // the cells wait for it to be switched on.
        FillPattern(m_model, patterns[std::size_t(pattern)]);
        beginExperiment();
        makeReady();
        requestPreview();
    }
    return call.done();
}

Outcome Lab::clickSquare(int x) {
    Call call(*this);
    if (m_controls.boxBallMode) {
        // A click past the 1024 cells changes no cell but still gives its preview tick.
        ToggleCellAt(m_model, x);
        requestPreview();
    }
    return call.done();
}

}  // namespace lattirune

// Taking the laboratory back to an earlier state, for undo and for "back to
// the start of the run".
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "lab/lab.h"

namespace lattirune {

namespace {

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename T, std::size_t N>
bool sameBytes(const T (&a)[N], const T (&b)[N]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

template <typename T>
bool sameBytes(const SiteArray<T>& a, const SiteArray<T>& b) {
    return a.sameBytes(b);
}

// The model variables a user sets, directly or through an action: what an
// undo step is about. Left out are the run's own counters and record (step
// count, sums, arrival watch, preview flag), scratch rows, the peak finder's
// mask, values that follow from others (discriminant) and the recorder.
bool sameSettings(const ModelState& a, const ModelState& b) {
    return a.pointCount == b.pointCount && sameBytes(a.profile, b.profile) && sameBytes(a.cells, b.cells) &&
           a.stepsPerTick == b.stepsPerTick && sameBits(a.coefA, b.coefA) && sameBits(a.coefB, b.coefB) &&
           sameBits(a.coefC, b.coefC) && a.kExponent == b.kExponent && a.nDivisor == b.nDivisor &&
           a.flowSign == b.flowSign && a.smallCMode == b.smallCMode && a.dropA == b.dropA &&
           a.dropB == b.dropB && a.dropC == b.dropC && a.allowNegative == b.allowNegative &&
           sameBits(a.adjustFactor, b.adjustFactor) && a.verticalScale == b.verticalScale &&
           sameBits(a.baselineOffset, b.baselineOffset) && sameBits(a.sitePitch, b.sitePitch) &&
           a.stopTick == b.stopTick && a.trackInvariants == b.trackInvariants &&
           a.randomCount == b.randomCount && sameBits(a.randomAmplitude, b.randomAmplitude) &&
           sameBits(a.constLevel, b.constLevel) && sameBits(a.stepLevel, b.stepLevel) &&
           sameBytes(a.stickSite, b.stickSite) && sameBytes(a.stickHeight, b.stickHeight);
}

bool sameSettings(const LabControls& a, const LabControls& b) {
    return a.inputs == b.inputs && a.spinners == b.spinners && a.boxBallMode == b.boxBallMode &&
           a.showLogGraph == b.showLogGraph && a.exampleIndex == b.exampleIndex &&
           a.adjustIndex == b.adjustIndex && a.tickInterval == b.tickInterval &&
           a.periodicRow == b.periodicRow && a.carrierCapacity == b.carrierCapacity;
}

}  // namespace

bool Lab::sameUndoableState(const Lab& other) const {
    return sameSettings(m_model, other.m_model) && sameSettings(m_controls, other.m_controls);
}

Outcome Lab::restore(const Lab& snapshot) {
    Call call(*this);
    // Everything comes back but the record of the last run (its sums stay
    // with the chart they were plotted in, ready for "Stop" or an export)
    // and the recorder, which keeps its frame count and goes on or stays off.
    ModelState restored = snapshot.m_model;
    const ModelState& now = m_model;
    std::copy_n(now.sumHistory, kSumHistoryCapacity, restored.sumHistory);
    restored.sumHistoryCount = now.sumHistoryCount;
    restored.totalSum = now.totalSum;
    restored.recordTick = now.recordTick;
    std::memcpy(restored.frameFileName, now.frameFileName, sizeof restored.frameFileName);
    m_model = restored;

    LabControls controls = snapshot.m_controls;
    controls.recording = m_controls.recording;
    controls.chart = std::move(m_controls.chart);
    m_controls = std::move(controls);

    m_controls.running = false;
    m_outcome.clearedSquare = true;
    m_outcome.changedInputs.set();
    makeReady();
    requestPreview();
    return call.done();
}

}  // namespace lattirune

// The laboratory as a shareable experiment, and back.
#include <algorithm>
#include <iterator>
#include <string>

#include "lab/lab.h"
#include "model/number_text.h"
#include "storage/experiment_file.h"

namespace lattirune {

// Gathers model and controls into one value that loadExperiment can put back; the laboratory
// itself is not changed.
Experiment Lab::experiment() const {
    const ModelState& m = m_model;
    Experiment e;
    e.boxBallMode = m_controls.boxBallMode;
    // The clamp also bounds the two copies below, which take this many sites from the model's
    // arrays.
    e.pointCount = std::clamp(m.pointCount, 1, kLargestRing);
    e.stepsPerTick = m.stepsPerTick;
    e.tickInterval = m_controls.tickInterval;
    e.stopTick = m.stopTick;
    e.trackInvariants = m.trackInvariants;
    e.arrivalWatch = m.arrivalWatch;
    e.coefA = m.coefA;
    e.coefB = m.coefB;
    e.coefC = m.coefC;
    e.smallCMode = m.smallCMode;
    e.nDivisor = m.nDivisor;
    e.kExponent = m.kExponent;
    e.dropA = m.dropA;
    e.dropB = m.dropB;
    e.dropC = m.dropC;
    e.allowNegative = m.allowNegative;
    e.flowReversed = m.flowSign == -1;
    // The factor is kept as a value, not as its place in the table; loading looks the place up
    // again.
    e.adjustFactor = m.adjustFactor;
    e.verticalScale = m.verticalScale;
    e.baselineOffset = m.baselineOffset;
    e.showLogGraph = m_controls.showLogGraph;
    e.exampleIndex = m_controls.exampleIndex;
    e.constLevel = m.constLevel;
    e.stepLevel = m.stepLevel;
    e.randomAmplitude = m.randomAmplitude;
    e.randomCount = m.randomCount;
    std::copy(std::begin(m.stickSite), std::end(m.stickSite), e.stickSite.begin());
    std::copy(std::begin(m.stickHeight), std::end(m.stickHeight), e.stickHeight.begin());
    const std::size_t n = std::size_t(e.pointCount);
    e.profile.assign(m.profile.data(), m.profile.data() + n);
    e.cells.assign(m.cells.data(), m.cells.data() + n);
    e.periodicRow = m_controls.periodicRow;
    // In the experiment 0 stands for an unbounded carrier. It cannot be mistaken for a real
    // capacity, since setCarrierCapacity refuses anything below 1.
    e.carrierCapacity = m_controls.carrierCapacity == kUnboundedCapacity ? 0 : m_controls.carrierCapacity;
    return e;
}

// Puts back what experiment() gathered. Nothing in e is checked here, so the caller must pass a
// point count within the model's limits and a profile and cells that fit its arrays.
Outcome Lab::loadExperiment(const Experiment& e) {
    Call call(*this);
    ModelState& m = m_model;
    m_controls.running = false;
    m_controls.boxBallMode = e.boxBallMode;
    m_controls.showLogGraph = e.showLogGraph;
    m_controls.exampleIndex = e.exampleIndex;
    m_controls.tickInterval = e.tickInterval;
    m_controls.periodicRow = e.periodicRow;
    m_controls.carrierCapacity = e.carrierCapacity == 0 ? kUnboundedCapacity : e.carrierCapacity;
    const auto factor = std::find(kAdjustFactors.begin(), kAdjustFactors.end(), e.adjustFactor);
    // The third factor of the table gives index 2. A factor that is not found gives the table's
    // size, which setAdjustIndex ignores, so the earlier factor stays in use.
    setAdjustIndex(int(factor - kAdjustFactors.begin()));

    // Set directly and not through "Points=", whose rule would turn down a longer ring.
    setPointCount(m, e.pointCount);
    m.stepsPerTick = e.stepsPerTick;
    m.stopTick = e.stopTick;
    m.trackInvariants = e.trackInvariants;
    m.arrivalWatch = e.arrivalWatch;
    m.coefA = e.coefA;
    m.coefB = e.coefB;
    m.coefC = e.coefC;
    m.smallCMode = e.smallCMode;
    m.nDivisor = e.nDivisor;
    m.kExponent = e.kExponent;
    m.dropA = e.dropA;
    m.dropB = e.dropB;
    m.dropC = e.dropC;
    m.allowNegative = e.allowNegative;
    m.flowSign = e.flowReversed ? -1 : 1;
    m.verticalScale = e.verticalScale;
    m.baselineOffset = e.baselineOffset;
    m.constLevel = e.constLevel;
    m.stepLevel = e.stepLevel;
    m.randomAmplitude = e.randomAmplitude;
    m.randomCount = e.randomCount;
    std::copy(e.stickSite.begin(), e.stickSite.end(), m.stickSite);
    std::copy(e.stickHeight.begin(), e.stickHeight.end(), m.stickHeight);
    // The sites past N are cleared, so what comes of a later larger N is the
    // same whatever the laboratory held before.
    std::fill(std::begin(m.profile), std::end(m.profile), 0.0);
    std::fill(std::begin(m.cells), std::end(m.cells), std::uint8_t{0});
    std::copy(e.profile.begin(), e.profile.end(), m.profile.data());
    std::copy(e.cells.begin(), e.cells.end(), m.cells.data());
    // The experiment carries no such marks, so they are all set afresh and none remain from the
    // earlier row.
    std::fill(std::begin(m.siteAvailable), std::end(m.siteAvailable), 1);
    m.tickCount = 0;
    beginExperiment();

    // The inputs show the loaded values; each text reads back to the same
    // value, so their rules change nothing. The stick set is written as it
    // is, without the sync that would drop its low sticks.
    writeInput(Input::PointCount, std::to_string(m.pointCount));
    writeInput(Input::StepsPerTick, std::to_string(m.stepsPerTick));
    writeInput(Input::Delay, std::to_string(m_controls.tickInterval));
    writeInput(Input::VerticalScale, std::to_string(m.verticalScale));
    writeInput(Input::StopTick, std::to_string(m.stopTick));
    // The rule reads this text back into the model, so it must give exactly the loaded double: 0.1
    // + 0.2 has to be written as 0.30000000000000004, since "0.3" would change the value.
    writeInput(Input::BaselineOffset, formatRoundTrip(m.baselineOffset));
    writeInput(Input::ConstLevel, formatRoundTrip(m.constLevel));
    writeInput(Input::StepLevel, formatRoundTrip(m.stepLevel));
    writeInput(Input::RandomAmplitude, formatRoundTrip(m.randomAmplitude));
    for (int k = 0; k < kStickCount; ++k) {
        // These writes run the stick rules, which put the same heights and sites back into the
        // model.
        writeInput(stickHeightInput(k), std::to_string(m.stickHeight[k]));
        writeInput(stickSiteInput(k), std::to_string(m.stickSite[k]));
    }
    refreshParameterPanel();  // k, n, the random count and the discriminant

    // The "Points=" rule marks this only when its text changes, so loading an experiment with the
    // same N as before would otherwise leave the old drawing in the square.
    m_outcome.clearedSquare = true;
    hideHints();
    makeReady();
    requestPreview();
    return call.done();
}

}  // namespace lattirune

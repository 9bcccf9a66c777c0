/*
 * Carries out the timer tick, the run buttons, the drawing scale and the mode switches. Operations
 * that return an Outcome open a Call, change the model and controls, and gather events in one
 * shared Outcome that the outermost call hands over. A tick passes through beginTick, which takes
 * the sum and tests the stop conditions, then a lattice or box-ball step, then endTick, which
 * updates the shown values and tells the observers. A preview follows the same path without the
 * step.
 */
#include "lab/lab.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "lab/run_rules.h"
#include "model/box_ball.h"
#include "model/lattice.h"
#include "model/peaks.h"

namespace lattirune {

namespace {

// The peak sums shown before the first tracked tick.
constexpr std::array<double, 6> kStartPeaks = {2.25, 2, 1.5, 1, 0.5, 0.25};

// The integer part of a scaled drawing scale, held inside the int range so
// that "+" pressed many times stops at the largest scale instead of wrapping.
std::int32_t saturatedScale(double value) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // NaN has to be caught before the clamp, which would pass it through to an integer conversion
    // that is undefined for it.
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lo, hi)));
}

}  // namespace

Lab::Lab() {
    for (std::size_t i = 0; i < kInputCount; ++i) m_controls.inputs[i] = kInitialInputTexts[i];
    for (std::size_t i = 0; i < kSpinnerCount; ++i) m_controls.spinners[i] = kSpinners[i].initial;
    startUp();
    // Events raised during start-up are dropped, so the first operation does not hand them over as
    // its own.
    m_outcome = {};
}

void Lab::startUp() {
    ModelState& m = m_model;
    setSpinner(Spinner::NDivisor, m.nDivisor);
    setSpinner(Spinner::KExponent, m.kExponent);
    setSpinner(Spinner::StepsPerTick, m.stepsPerTick);
    syncStickSet();
    m_controls.goEnabled = false;
    m_controls.stopEnabled = false;

    // The c-mode choice starts with nothing selected; selecting "c NOT sm.l"
    // runs its handler once, which refreshes the panel.
    m.smallCMode = false;
    refreshParameterPanel();
    setAdjustIndex(1);

    m_controls.shown.peaks = kStartPeaks;
    writeInput(Input::VerticalScale, std::to_string(m.verticalScale));
    writeInput(Input::KExponent, std::to_string(m.startKExponent));

    // These coefficients change after the panel's first refresh, so it is refreshed once more
    // below.
    m.coefA = 1.001;
    m.coefC = kDefaultCoefC;
    refreshParameterPanel();
}

// The depth tells an outermost call from a nested one. Only at depth 1 are pending steps ended, so
// an operation called from inside another never cuts them short.
Lab::Call::Call(Lab& lab, Pending pending) : m_lab(lab) {
    ++lab.m_depth;
    if (lab.m_depth == 1 && pending == Pending::End && lab.m_pending) lab.endPendingSteps();
}

Lab::Call::~Call() { --m_lab.m_depth; }

Outcome Lab::Call::done() {
    // Must run while the Call still exists, because the destructor lowers the depth. When close()
    // calls go(), go() is at depth 2 and returns an empty Outcome; its events stay in m_outcome
    // until close() takes them and leaves it empty.
    return m_lab.m_depth == 1 ? std::exchange(m_lab.m_outcome, Outcome{}) : Outcome{};
}

void Lab::message(std::string caption, std::string text) {
    m_outcome.messages.push_back({std::move(caption), std::move(text)});
}

void Lab::refuse(std::string caption, std::string text) {
    message(std::move(caption), std::move(text));
    m_outcome.refused = true;
}

void Lab::endRun(StopReason reason) {
    m_controls.running = false;
    // The first reason wins: a tick that stops on arrival and then also reaches the step limit
    // reports the arrival.
    if (m_outcome.stop == StopReason::None) m_outcome.stop = reason;
}

void Lab::stopRun(StopReason reason) {
    endRun(reason);
    plotHistory();
    makeReady();
}

Outcome Lab::makeReady() {
    Call call(*this);
    m_controls.goEnabled = true;
    m_controls.stopEnabled = false;
    return call.done();
}

Outcome Lab::requestPreview() {
    Call call(*this);
    m_model.previewPending = true;
    m_controls.running = true;
    return call.done();
}

void Lab::plotHistory() {
    const ModelState& m = m_model;
    ChartData& chart = m_controls.chart;
    chart.logProfile = m_controls.showLogGraph;
    chart.values.clear();
    if (chart.logProfile) {
        const int n = siteCount(m);
        chart.values.reserve(std::size_t(n));
        // A site that is zero or negative has no logarithm and is plotted as 0, which keeps point
        // i on site i.
        for (int i = 0; i < n; ++i) chart.values.push_back(m.profile[i] > 0 ? std::log(m.profile[i]) : 0.0);
    } else {
        const int count = std::clamp(m.sumHistoryCount, 0, kSumHistoryCapacity);
        chart.values.assign(m.sumHistory, m.sumHistory + count);
    }
    m_outcome.chartReplotted = true;
}

// --- Run control -------------------------------------------------------------------

Outcome Lab::tick() {
    Call call(*this);
    ModelState& m = m_model;
    if (!beginTick()) return call.done();
    // Read only after beginTick, which may clear the preview flag when it ends the tick early.
    bool stepped = !m.previewPending;
    if (stepped) {
        if (m_controls.boxBallMode) {
            stepped = stepBoxBallRow();
        } else if (const StepFault fault = LatticeStep(m); fault != StepFault::None) {
            // A fault skips endTick, so the tick is not reported as made and the observers are not
            // shown it.
            reportFault(int(fault));
            return call.done();
        }
    }
    endTick(stepped);
    return call.done();
}

bool Lab::beginTick() {
    ModelState& m = m_model;
    ShownValues& shown = m_controls.shown;

    if (m_controls.boxBallMode) {
        m_outcome.clearedSquare = true;
        if (countBalls(m) == 0) stopRun(StopReason::EmptyRow);  // the tick goes on after it
    }
    if (!m.previewPending) hideHints();

    const double sum = profileSum(m);
    m.totalSum = sum;
    if (m.sumHistoryCount < kSumHistoryCapacity) {
        m.sumHistory[m.sumHistoryCount++] = sum;
        // Keeps one step count per stored sum even if the two lengths differed before. With 4 sums
        // and 2 step counts, the new sum makes 5, the resize pads the step counts with zeros to 4,
        // and the push makes 5. Once the history is full, both stay as they are.
        m_sumSteps.resize(std::size_t(m.sumHistoryCount) - 1);
        m_sumSteps.push_back(runStep());
    }

    if (sumBlewUp(sum)) {
        // endTick is not reached from here, so the pending preview has to be dropped at this
        // point.
        m.previewPending = false;
        endRun(StopReason::BlowUp);
        m_controls.recording = false;
        message("Warning", "SUM > 10000");
        return false;
    }

    shown.steps = m.tickCount;
    shown.sum = sum;
    shown.sumTracked = false;

    if (m.arrivalWatch && pulseArrived(m, m.profile[m.watchedSite])) {
        // The watch is switched off as it fires, so one arrival stops the run once. The tick still
        // goes on to its step.
        m.arrivalWatch = false;
        stopRun(StopReason::Arrival);
    }

    // The step count is the 32-bit number data.cfg stores. A tick that would
    // carry it past its largest value is not run: the run ends there, as at
    // the step limit, instead of counting on from a negative number.
    constexpr std::int32_t kLargestCount = std::numeric_limits<std::int32_t>::max();
    // Subtracting on the right avoids the overflow that adding to tickCount could cause;
    // stepsPerTick > 0 keeps the subtraction in range too. With 5 steps per tick, a count of
    // 2147483642 still runs and ends exactly on the largest value, while 2147483643 is stopped.
    if (!m.previewPending && !m_controls.boxBallMode && m.stepsPerTick > 0 &&
        m.tickCount > kLargestCount - m.stepsPerTick) {
        endRun(StopReason::StepLimit);
        message("Information", "Nsteps = " + std::to_string(m.tickCount) + ": the next " +
                                   std::to_string(m.stepsPerTick) + " steps would pass " +
                                   std::to_string(kLargestCount) +
                                   ", the largest step count, so the run stops here.");
        return false;
    }
    return true;
}

void Lab::endTick(bool stepped) {
    ModelState& m = m_model;
    ShownValues& shown = m_controls.shown;

    m_outcome.drewSticks = true;

    if (m.tickCount == m.stopTick) {
        endRun(StopReason::StepLimit);
        shown.steps = m.tickCount;
    }

    // beginTick showed the sum and count from before the step; with tracking on, both are replaced
    // by those after it, so they match the peaks found here.
    if (m.trackInvariants) {
        shown.sum = profileSum(m);
        shown.sumTracked = true;
        shown.steps = m.tickCount;
        shown.peaks = FindPeaks(m);
    }

    std::copy_n(m.profile.data(), shown.values.size(), shown.values.begin());
    shown.valuesShown = true;

    if (m.previewPending) {
        m.previewPending = false;
        // A preview's end is no stop, so the flag is lowered directly and no stop reason is
        // recorded.
        m_controls.running = false;
    }
    if (stepped) notifyStepped();
    m_outcome.ticked = true;
}

void Lab::reportFault(int fault) {
    // The profile still holds the last complete step. Stop the run first so
    // the box is shown once, not once per tick.
    stopRun(StopReason::Fault);
    m_controls.shown.steps = m_model.tickCount;
    message("Arithmetic fault", std::string(describe(StepFault(fault))) + "\nThe run was stopped at step " +
                                    std::to_string(m_model.tickCount) +
                                    "; the profile shows the last complete step.");
}

// The profile is left alone, so a run starts from whatever stands there. The sum count and its
// step counts are cleared together because they are paired entry by entry.
Outcome Lab::go() {
    Call call(*this);
    m_model.tickCount = 0;
    m_model.sumHistoryCount = 0;
    m_sumSteps.clear();
    startRunAnalysis();
    m_controls.goEnabled = false;
    m_controls.stopEnabled = true;
    m_controls.running = true;
    m_outcome.runStarted = true;
    return call.done();
}

Outcome Lab::stop() {
    Call call(*this);
    stopRun(StopReason::Stop);
    return call.done();
}

Outcome Lab::liftStopTick() {
    Call call(*this);
    m_model.stopTick = 1000000;
    writeInput(Input::StopTick, "1000000");
    return call.done();
}

Outcome Lab::clearSquare() {
    Call call(*this);
    m_outcome.clearedSquare = true;
    return call.done();
}

Outcome Lab::hideHints() {
    Call call(*this);
    m_controls.hintsShown = false;
    m_outcome.hintsHidden = true;
    return call.done();
}

void Lab::showMarkers() { m_controls.markersShown = true; }

Outcome Lab::growScale() {
    Call call(*this);
    // The fraction is cut off at each press: 100 becomes 150, then 225, then 337.
    m_model.verticalScale = saturatedScale(m_model.verticalScale * 1.5);
    writeInput(Input::VerticalScale, std::to_string(m_model.verticalScale));
    return call.done();
}

Outcome Lab::shrinkScale() {
    Call call(*this);
    m_model.verticalScale = saturatedScale(m_model.verticalScale * 2.0 / 3.0);
    // Cutting off the fraction turns 1 into 0, from which no later multiplication could grow the
    // scale again.
    if (m_model.verticalScale == 0) m_model.verticalScale = 1;
    writeInput(Input::VerticalScale, std::to_string(m_model.verticalScale));
    return call.done();
}

Outcome Lab::setBoxBallMode(bool on) {
    Call call(*this);
    const bool was = m_controls.boxBallMode;
    m_controls.boxBallMode = on;
    if (!on) {
        if (was) {
            // The balls and the row's notes belong to the automaton: the
            // square shows the profile again, and the next row starts clean.
            m_lastBoxBallStep = {};
            m_boxBallSteps = 0;
            m_outcome.clearedSquare = true;
            m_outcome.drewSticks = true;
        }
        return call.done();
    }
    // The automaton's own start: a slow tick, a row of 50 boxes and the
    // first pattern.
    m_controls.tickInterval = 1000;
    writeInput(Input::Delay, "1000");
    // The number is set in the model as well as written as text, because writing a text that is
    // already there runs no input rule.
    m_model.pointCount = 50;
    writeInput(Input::PointCount, "50");
    m_model.verticalScale = 100;
    writeInput(Input::VerticalScale, "100");
    runPattern(0);
    return call.done();
}

Outcome Lab::setShowLogGraph(bool on) {
    Call call(*this);
    m_controls.showLogGraph = on;
    return call.done();
}

Outcome Lab::close() {
    Call call(*this);
    // What the laboratory always did on the way out; none of it outlives it.
    stopRun(StopReason::Stop);
    runExample(1);
    go();
    stopRun(StopReason::Stop);
    m_controls.running = false;
    m_controls.recording = false;
    Outcome outcome = call.done();
    // The run that go() began above has already been stopped, so the caller is not told that one
    // started.
    outcome.runStarted = false;
    return outcome;
}

}  // namespace lattirune

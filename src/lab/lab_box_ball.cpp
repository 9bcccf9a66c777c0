// The box-ball laboratory beside the original automaton: the periodic row,
// the carrier of finite capacity, rows typed as text, and what a panel shows
// of the row (ball count, soliton content, the carrier's load).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "model/box_ball.h"
#include "model/box_ball_carrier.h"
#include "model/box_ball_ring.h"
#include "model/box_ball_row_text.h"
#include "model/box_ball_solitons.h"

namespace lattirune {

namespace {

// The row's content as the laboratory reads it: an open row is empty beyond
// both ends, a periodic one wraps round.
std::vector<int> contentOf(std::span<const std::uint8_t> row, bool periodic, std::string* problem) {
    if (!periodic) return SolitonContent(row);
    RingContent ring = RingSolitonContent(row);
    if (problem) *problem = ring.refusal;
    return std::move(ring.lengths);
}

}  // namespace

Outcome Lab::setPeriodicRow(bool on) {
    Call call(*this);
    // Balls leave only an open row: its last exit says nothing of a ring.
    if (on != m_controls.periodicRow) m_lastBoxBallStep.hasExit = false;
    m_controls.periodicRow = on;
    return call.done();
}

Outcome Lab::setCarrierCapacity(int capacity) {
    Call call(*this);
    if (capacity < 1) {
        refuse("Carrier capacity", "The carrier must hold at least 1 ball, not " + std::to_string(capacity) +
                                       ".\nThe capacity stays as it was.");
    } else {
        m_controls.carrierCapacity = capacity;
    }
    return call.done();
}

Outcome Lab::enterRow(std::string_view text) {
    Call call(*this);
    RowReading reading = ReadRow(text);
    if (!reading.ok()) {
        refuse("Enter row", reading.refusal + "\nThe row stays as it was.");
        return call.done();
    }
    ModelState& m = m_model;
    const int n = int(reading.cells.size());
    // Cells beyond the row are emptied too, so that a longer N typed later
    // shows empty boxes rather than an old pattern.
    std::fill(std::begin(m.cells), std::end(m.cells), std::uint8_t{0});
    std::copy(reading.cells.begin(), reading.cells.end(), m.cells.data());
    setPointCount(m, n);
    writeInput(Input::PointCount, std::to_string(n));
    beginExperiment();
    // Shown as a pattern is: ready for "Go", the next tick draws it.
    makeReady();
    requestPreview();
    return call.done();
}

bool Lab::stepBoxBallRow() {
    ModelState& m = m_model;
    const LabControls& c = m_controls;
    const int n = siteCount(m);
    const std::span<std::uint8_t> row(m.cells.data(), std::size_t(n));
    const std::vector<std::uint8_t> before(row.begin(), row.end());
    std::vector<int> load(std::size_t(n), 0);

    std::string refusal;
    if (c.periodicRow) {
        refusal = RingStep(row, c.carrierCapacity, load).refusal;
    } else if (c.carrierCapacity != kUnboundedCapacity) {
        refusal = CarrierStep(row, c.carrierCapacity, load).refusal;
    } else {
        // The original automaton steps the row itself; the carrier walks a
        // copy only to tell the panel its load (with unbounded capacity both
        // give the same row).
        std::vector<std::uint8_t> copy = before;
        CarryAlong(copy, kUnboundedCapacity, 0, load);
        BoxBallStep(m);
    }
    if (!refusal.empty()) {
        stopRun(StopReason::RingRefused);
        message(c.periodicRow ? "Periodic row" : "Carrier capacity",
                refusal + "\nThe run was stopped; the row is as it was.");
        return false;
    }

    ++m_boxBallSteps;
    BoxBallStepRecord& record = m_lastBoxBallStep;
    record.step = m_boxBallSteps;
    record.carrierLoad = std::move(load);
    const auto ballsIn = [](std::span<const std::uint8_t> cells) {
        return int(std::count_if(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell != 0; }));
    };
    const int lost = ballsIn(before) - ballsIn(row);
    if (lost > 0) {
        // Only the open row loses balls: the content it kept until now changes.
        record.hasExit = true;
        record.lastExit = {m_boxBallSteps, lost, SolitonContent(before), SolitonContent(row)};
    }
    return true;
}

BoxBallReadout Lab::boxBallReadout() const {
    const ModelState& m = m_model;
    const std::span<const std::uint8_t> row(m.cells.data(), std::size_t(siteCount(m)));
    BoxBallReadout out;
    out.balls = countBalls(m);
    out.periodic = m_controls.periodicRow;
    out.capacity = m_controls.carrierCapacity;
    out.content = contentOf(row, out.periodic, &out.contentProblem);
    out.step = m_boxBallSteps;
    out.loadStep = m_lastBoxBallStep.step;
    out.carrierLoad = m_lastBoxBallStep.carrierLoad;
    out.hasExit = m_lastBoxBallStep.hasExit;
    out.lastExit = m_lastBoxBallStep.lastExit;
    return out;
}

}  // namespace lattirune

// Long runs of lattice steps in slices: a tick or a frame's step of many
// steps, split so that a window can stay live between the slices.
#include <algorithm>
#include <utility>

#include "lab/lab.h"
#include "model/lattice.h"

namespace lattirune {

Outcome Lab::tickSlice(std::int32_t maxSteps) {
    Call call(*this, Call::Pending::Continue);
    ModelState& m = m_model;
    if (m_pending) {
        m_outcome = std::move(m_pending->outcome);
    } else {
        if (!beginTick()) return call.done();
        // A preview, a box-ball step and a tick without steps are short:
        // they run whole.
        if (m.previewPending || m_controls.boxBallMode || m.stepsPerTick <= 0) {
            bool stepped = !m.previewPending;
            if (stepped && m_controls.boxBallMode) stepped = stepBoxBallRow();
            endTick(stepped);
            return call.done();
        }
        m_pending = PendingSteps{PendingSteps::Kind::Tick, m.stepsPerTick, {}};
    }
    runPendingSlice(maxSteps);
    return call.done();
}

Outcome Lab::endStepsPending() {
    Call call(*this);  // the outermost call ends what is pending
    return call.done();
}

void Lab::runPendingSlice(std::int32_t maxSteps) {
    PendingSteps& pending = *m_pending;
    const std::int32_t steps = std::min(pending.remaining, std::max<std::int32_t>(maxSteps, 1));
    const StepFault fault = LatticeSteps(m_model, steps);
    pending.remaining -= steps;
    if (fault == StepFault::None && pending.remaining > 0) {
        // The events so far wait for the slice that ends the steps.
        pending.outcome = std::exchange(m_outcome, Outcome{});
        return;
    }
    const PendingSteps::Kind kind = pending.kind;
    m_pending.reset();
    if (fault != StepFault::None) {
        if (kind == PendingSteps::Kind::Tick) {
            reportFault(int(fault));
        } else {
            stopRecordingWith("After frame " + std::to_string(m_model.recordTick - 1) + ": " +
                              describe(fault) + " The recording has stopped.");
        }
        return;
    }
    if (kind == PendingSteps::Kind::Tick) endTick(true);
}

void Lab::endPendingSteps() {
    PendingSteps pending = std::move(*m_pending);
    m_pending.reset();
    m_outcome = std::move(pending.outcome);
    // The steps run so far are a whole tick of fewer steps: it ends as such.
    if (pending.kind == PendingSteps::Kind::Tick) endTick(true);
}

}  // namespace lattirune

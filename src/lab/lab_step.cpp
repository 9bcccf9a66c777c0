// Stepping the laboratory by hand, one tick at a time.
#include "lab/lab.h"

namespace lattirune {

Outcome Lab::step() {
    Call call(*this);
    // A run that is going on ends first, chart and all, so a step never
    // races the run timer; a pending preview is drawn before anything moves.
    if (runGoing()) stopRun(StopReason::Stop);
    if (m_model.previewPending) tick();
    tick();
    // The stop conditions of the tick may have ended nothing: the timer
    // stays off all the same.
    m_controls.running = false;
    return call.done();
}

}  // namespace lattirune

/*
 * Turns one finished operation into the status bar's line. actionText looks in a fixed order:
 * first at file, undo and restart actions, which have words of their own, then at a run that
 * ended, and last at what the action started or changed. The laboratory is only read, and its
 * counts go into the words, so it must already stand as the operation left it.
 */
#include "window/status_text.h"

namespace lattirune {

namespace {

// Gives "1 step", but "0 steps" and "2 steps".
std::string steps(std::int64_t count) { return std::to_string(count) + (count == 1 ? " step" : " steps"); }

// Why the run ended; the counts are those "Nsteps=" shows, or in box-ball
// mode, where "Nsteps=" counts only the lattice, those of the automaton that
// its panel shows.
std::string stopped(StopReason reason, const Lab& lab) {
    const std::int64_t shown = lab.controls().boxBallMode ? lab.boxBallSteps() : lab.controls().shown.steps;
    switch (reason) {
        case StopReason::None:
            break;
        case StopReason::Stop:
            return "Stopped after " + steps(shown);
        case StopReason::EmptyRow:
            return "Stopped: no ball left in the row after " + steps(shown);
        case StopReason::Arrival:
            return "Stopped: pulse reached site 25 after " + steps(shown);
        case StopReason::StepLimit:
            return "Stopped: the step limit of " + steps(lab.model().stopTick) + " was reached";
        case StopReason::BlowUp:
            return "Stopped: SUM > 10000";
        case StopReason::Fault:
            return "Stopped: arithmetic fault at step " + std::to_string(lab.model().tickCount);
        case StopReason::RingRefused:
            // The automaton counts its own steps; the message box says why.
            return "Stopped: the box-ball step was refused after " + steps(lab.boxBallSteps());
    }
    return {};
}

// What the action itself did, before any note of a new experiment.
std::string actionText(const StatusEvent& event, const Outcome& outcome, const Lab& lab) {
    // A message counts as a failure only for data.cfg; the experiment files go by event.failed
    // alone.
    const bool failed = event.failed || !outcome.messages.empty();
    switch (event.action) {
        case StatusAction::WriteAll:
            return failed ? "data.cfg was not saved; it keeps what it held" : "Saved data.cfg";
        case StatusAction::ReadAll:
            return failed ? "data.cfg was not loaded; nothing has changed" : "Loaded data.cfg";
        case StatusAction::SaveExperiment:
            return event.failed ? "The experiment was not saved" : "Saved experiment " + event.file;
        case StatusAction::OpenExperiment:
            return event.failed ? event.file + " was not loaded; nothing has changed"
                                : "Loaded experiment " + event.file + ": F5 runs it, Ctrl+Z takes it back";
        case StatusAction::Undo:
            return "Undone: " + event.caption;
        case StatusAction::Redo:
            return "Redone: " + event.caption;
        case StatusAction::BackToStart:
            return "Back at the start of the run: F5 runs it again";
        default:
            break;
    }

    // A single step that ends with the plain Stop is no news and gets its own line below. If the
    // same step ends by Arrival, say, that reason is told instead.
    if (outcome.stop != StopReason::None &&
        !(event.action == StatusAction::Step && outcome.stop == StopReason::Stop)) {
        return stopped(outcome.stop, lab);
    }
    const bool running = lab.runGoing();
    switch (event.action) {
        case StatusAction::Go:
            return "Running: Esc or F6 stops the run and plots S(t)";
        case StatusAction::Step:
            return "Stepped one tick: " + steps(lab.runStep()) + " so far";
        case StatusAction::None:
            // recordTick is one past the frame named: at 8 the line says frame 7.
            if (event.frameWritten) return "Recording frame " + std::to_string(lab.model().recordTick - 1);
            // A message while the recorder is off tells that it stopped; a timer tick with neither
            // a frame nor this leaves the line empty.
            if (!outcome.messages.empty() && !lab.controls().recording) return "Recording stopped";
            return {};
        case StatusAction::Typing:
            return {};
        default:
            break;
    }
    // Asked before event.changed, so that during a run the control is named even when the undo
    // history took no step.
    if (running) return event.caption + ": running";
    if (!event.changed) return {};
    // With goEnabled on, the caption "4) Make 6 solitons" gives "4) Make 6 solitons: ready, F5
    // runs it; Ctrl+Z takes it back".
    return event.caption + (lab.controls().goEnabled ? ": ready, F5 runs it" : ": done") +
           "; Ctrl+Z takes it back";
}

}  // namespace

std::string statusText(const StatusEvent& event, const Outcome& outcome, const Lab& lab) {
    // The note is joined only to a line that has words, so typing that begins a new experiment
    // stays silent.
    std::string text = actionText(event, outcome, lab);
    // The panels that went blank say why.
    if (outcome.experimentBegan && !text.empty()) text += std::string(kNewExperimentNote);
    return text;
}

}  // namespace lattirune

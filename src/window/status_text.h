#pragma once

#include <string>
#include <string_view>

#include "lab/lab.h"

namespace lattirune {

// What the user did, as far as the status bar needs to know.
enum class StatusAction {
    None,    // a tick of the run timer or a frame of the recorder
    Other,   // any other control or menu item
    Typing,  // a typed input or a spinner: too frequent to report
    Go,
    Step,
    WriteAll,
    ReadAll,
    SaveExperiment,
    OpenExperiment,
    Undo,
    Redo,
    BackToStart,
};

struct StatusEvent {
    StatusAction action = StatusAction::None;
    std::string caption;        // the control as the user knows it ("4) Make 6 solitons"), or the step undone
    std::string file;           // the file saved or loaded, by name
    bool changed = false;       // the action became a step of the undo history
    bool failed = false;        // a file could not be written or read
    bool frameWritten = false;  // the recorder wrote a frame
};

// Added to the status line of an action that set up a new experiment.
inline constexpr std::string_view kNewExperimentNote =
    " · new experiment: tracks, S(t) and the space-time history cleared";

// The status bar's line after one operation: what it did, in plain words
// ("Saved data.cfg", "Stopped: pulse reached site 25 after 4962 steps"),
// or an empty text when there is nothing new to say.
std::string statusText(const StatusEvent& event, const Outcome& outcome, const Lab& lab);

}  // namespace lattirune

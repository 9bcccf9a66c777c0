#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/sweep.h"

namespace lattirune::batch {

struct ModelField;

// A problem found while reading or checking a script. line is 0 for a
// problem of the script as a whole.
struct ScriptError {
    int line = 0;
    std::string what;
    int status = 1;  // the exit status when a running command fails this way
};

// --- Lexer -------------------------------------------------------------------

// The words of one line: blank-separated; a word in double quotes may hold
// blanks, with \" and \\ as its only escapes (any other backslash is kept,
// so Windows-style paths need no doubling). A line that is blank or whose
// first non-blank character is '#' has no words. A trailing CR is dropped.
struct LexedLine {
    std::vector<std::string> words;
    std::string error;  // empty when the line could be split
};
LexedLine splitWords(std::string_view line);

// --- Commands ----------------------------------------------------------------

enum class Op {
    Click,
    Type,
    Keys,
    Clear,
    Select,
    Spin,
    Mouse,
    Tick,
    Timer,
    Print,
    Pixel,
    Screenshot,
    Close,
    ExportProfile,
    ExportSums,
    SpaceTime,    // files for other programs
    PictureSize,  // checks a written picture
    Sweep,        // a parameter sweep on laboratories of its own
    ExportTracks,
    ExportSpaceTime,  // the soliton tracks and the space-time matrix as CSV
    Row,              // a box-ball row from text
};

// What one name of a print command asks for.
enum class PrintWhat {
    Field,          // a ModelState field
    Text,           // the text of an edit or the caption of a control
    Visible,        // NAME.visible
    Enabled,        // NAME.enabled
    Checked,        // NAME.checked
    Index,          // NAME.index (radio group)
    Position,       // NAME.position (up-down)
    TimerEnabled,   // Timer1.enabled, Timer2.enabled
    TimerInterval,  // Timer1.interval, Timer2.interval
    Series,         // Series7
    SeriesCount,    // Series7.count
    Solitons,       // the box-ball row's soliton content
    Balls,          // the box-ball row's ball count
};

struct PrintItem {
    std::string label;    // as written in the script; printed before " = "
    std::string control;  // the control's name (label without its suffix)
    PrintWhat what = PrintWhat::Text;
    const ModelField* field = nullptr;  // set for PrintWhat::Field
};

struct Command {
    Op op = Op::Close;
    int line = 0;
    std::string name;        // control, timer or file name
    std::string text;        // type, keys, row
    std::int64_t count = 1;  // tick, timer; the item of select
    int x = 0;               // mouse, pixel (name: a picture file instead of the client area)
    int y = 0;
    bool up = false;               // spin
    std::vector<PrintItem> items;  // print
    // sweep: the base, the parameter and its values; name is the FILE. The
    // laboratory that "current" copies is the session's when the command runs.
    std::optional<SweepRequest> sweep;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first problem, if any
};

// Reads a whole script: the commands, their argument counts and the form of
// each argument. Names of controls are checked later, against the window.
ParsedScript parseScript(std::string_view text);

// --- Checking against the window ---------------------------------------------

enum class ControlKind {
    Missing,   // no control of that name
    Button,    // push button, check box, radio button
    MenuItem,  // a menu's item (an action)
    Menu,      // a menu or submenu of the menu bar
    Edit,
    Label,
    GroupBox,
    RadioGroup,
    UpDown,
    Widget,  // any other named widget (panels, images, charts)
};

// What the checker needs to know about the window.
class ControlCatalog {
public:
    virtual ~ControlCatalog() = default;
    virtual ControlKind kindOf(const std::string& name) const = 0;
    // Items of the radio group name.
    virtual int itemCount(const std::string& name) const = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
};

// Checks every name the script uses against the window and the model's
// fields, and fills in the print items. Returns the first problem.
std::optional<ScriptError> checkScript(std::vector<Command>& commands, const ControlCatalog& catalog);

// The command table of --help.
std::string_view commandTable();

}  // namespace lattirune::batch

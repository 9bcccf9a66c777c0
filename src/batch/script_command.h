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
    Capacity,         // the box-ball carrier's capacity
    Periodic,         // the box-ball row read as a ring
    Content,          // the soliton content of run lengths, outside the window
    ContentFile,
    ExportCollisions,  // the tracks' collisions as CSV
    ExportView,        // a picture of a window as PNG, SVG or PDF
    Colormap,          // the space-time diagram's colours
    ColorRange,
    LogScale,
    RecordVideo,  // a film of the run
    StopVideo,
};

// The pictures export-view writes, in the order of its WINDOW words.
inline constexpr std::string_view kViewWindows[] = {"spacetime", "solitons", "chart", "sweep", "square"};

// One command of the language: its word, the arguments it takes and what
// running it does to the window.
struct CommandSyntax {
    std::string_view word;
    Op op;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
    // It only looks at the window or writes files: the window is as it was,
    // so a picture of it taken before still holds.
    bool leavesWindowAlone;
};

// The command called word, or nullptr.
const CommandSyntax* findCommand(std::string_view word);
const CommandSyntax& syntaxOf(Op op);

// A word of the script as an error names it: in double quotes.
std::string quoted(std::string_view word);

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
    std::string name;  // control, timer or file name
    std::string text;  // type, keys, row
    // tick, timer; the item of select; capacity (kUnboundedCapacity: none);
    // export-view: the resolution (dpi); color-range: 0 automatic, 1 from-to,
    // 2 percentile; record-video: every how many ticks a frame
    std::int64_t count = 1;
    int x = 0;  // mouse, pixel (name: a picture file instead of the client area)
    int y = 0;
    bool up = false;               // spin; periodic (on)
    std::vector<PrintItem> items;  // print
    int window = 0;                // export-view: the index of WINDOW in kViewWindows
    double from = 0.0;             // color-range: FROM, or the percentile
    double to = 0.0;               // color-range: TO
    // sweep: the base, the parameter and its values; name is the FILE. The
    // laboratory that "current" copies is the session's when the command runs.
    std::optional<SweepRequest> sweep;
};

}  // namespace lattirune::batch

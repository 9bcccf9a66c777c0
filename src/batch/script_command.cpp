/*
 * Holds the script language's command table and the lookups into it. findCommand goes from a
 * written word to its row, and syntaxOf from an Op to the same row by using the Op as an index. A
 * compile-time check keeps the rows in step with the enumeration, and the table is constant, so
 * the lookups share no changing state.
 */
#include "batch/script_command.h"

#include <limits>

namespace lattirune::batch {

namespace {

// Stands for "no upper limit" in maxArgs, so a comparison with the argument count needs no special
// case.
constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();

// In the order of Op.
constexpr CommandSyntax kCommands[] = {
    {"click", Op::Click, 1, 1, "click NAME", false},
    {"type", Op::Type, 2, 2, "type NAME TEXT", false},
    {"keys", Op::Keys, 2, 2, "keys NAME TEXT", false},
    {"clear", Op::Clear, 1, 1, "clear NAME", false},
    {"select", Op::Select, 2, 2, "select NAME INDEX", false},
    {"spin", Op::Spin, 2, 2, "spin NAME up|down", false},
    {"mouse", Op::Mouse, 2, 2, "mouse X Y", false},
    {"tick", Op::Tick, 0, 1, "tick [COUNT]", false},
    {"timer", Op::Timer, 1, 2, "timer Timer1|Timer2 [COUNT]", false},
    {"print", Op::Print, 1, kMany, "print NAME ...", true},
    {"pixel", Op::Pixel, 2, 3, "pixel X Y [FILE]", true},
    {"screenshot", Op::Screenshot, 1, 1, "screenshot FILE", true},
    {"close", Op::Close, 0, 0, "close", false},
    {"export-profile", Op::ExportProfile, 1, 1, "export-profile FILE", true},
    {"export-sums", Op::ExportSums, 1, 1, "export-sums FILE", true},
    {"spacetime", Op::SpaceTime, 1, 1, "spacetime FILE", true},
    {"size", Op::PictureSize, 1, 1, "size FILE", true},
    {"sweep", Op::Sweep, 6, 6, "sweep BASE PARAM FROM TO STEP FILE", true},
    {"export-tracks", Op::ExportTracks, 1, 1, "export-tracks FILE", true},
    {"export-spacetime", Op::ExportSpaceTime, 1, 1, "export-spacetime FILE", true},
    {"row", Op::Row, 1, 1, "row TEXT", false},
    {"capacity", Op::Capacity, 1, 1, "capacity M|none", false},
    {"periodic", Op::Periodic, 1, 1, "periodic on|off", false},
    {"content", Op::Content, 1, 1, "content runs:A,B,...", true},
    {"content-file", Op::ContentFile, 1, 1, "content-file FILE", true},
    {"export-collisions", Op::ExportCollisions, 1, 1, "export-collisions FILE", true},
    {"export-view", Op::ExportView, 2, 3, "export-view WINDOW FILE [DPI]", true},
    {"colormap", Op::Colormap, 1, 1, "colormap NAME", false},
    {"color-range", Op::ColorRange, 1, 2, "color-range FROM TO|auto|percentile P", false},
    {"log-scale", Op::LogScale, 1, 1, "log-scale on|off", false},
    {"record-video", Op::RecordVideo, 1, 2, "record-video FILE [EVERY]", false},
    {"stop-video", Op::StopVideo, 0, 0, "stop-video", false},
};

// Compares each row's op with its position. It walks the rows present, so a new enumerator at the
// end of Op needs its row added along with it.
constexpr bool inOrderOfOp() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (kCommands[i].op != Op(i)) return false;
    }
    return true;
}
// Swapping the tick and timer rows, for example, stops the build here.
static_assert(inOrderOfOp(), "syntaxOf finds a command by its Op as an index");

}  // namespace

// The match is exact and case-sensitive: "click" is found, "Click" gives nullptr. The pointer
// refers to the static table and stays valid while the program runs.
const CommandSyntax* findCommand(std::string_view word) {
    for (const CommandSyntax& command : kCommands) {
        if (command.word == word) return &command;
    }
    return nullptr;
}

const CommandSyntax& syntaxOf(Op op) { return kCommands[std::size_t(op)]; }

std::string quoted(std::string_view word) {
    // Parentheses matter: they ask for one quote character, where braces would build a string of
    // two characters. Quotes inside word are copied unescaped, as the result is for messages.
    std::string text(1, '"');
    text.append(word);
    text += '"';
    return text;
}

}  // namespace lattirune::batch

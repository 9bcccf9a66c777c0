/*
 * Maps readable names to control names through one constant table, which callers can either walk
 * whole or search by name.
 */
#include "batch/aliases.h"

#include <algorithm>
#include <iterator>

namespace lattirune::batch {

namespace {

// Names must be unique, since the search stops at the first match, but targets may repeat: "KdV"
// and its full caption both give RadioGroup5 with 11. The entries with a number all share that
// control, so the number alone tells them apart.
constexpr Alias kAliases[] = {
    {"Go", "Button7"},
    {"Stop", "Button2"},
    {"Nsteps", "Label5"},
    {"Points", "Edit21"},
    {"Speed", "Edit12"},
    {"SpeedSpinner", "UpDown3"},
    {"Delay", "Edit23"},
    {"Baseline", "Edit20"},
    {"Scale", "Edit1"},
    {"ScaleUp", "Button49"},
    {"ScaleDown", "Button50"},
    {"Sum", "Label9"},
    {"Examples", "RadioGroup5"},
    {"WriteAll", "WriteAll1"},
    {"ReadAll", "ReadAll1"},
    {"BoxBall", "Havecellsoliton1"},
    {"DetTime", "dettime1"},
    {"DetTime2", "dettime21"},
    {"About", "About1"},
    // The examples, by a short name and by their caption without the
    // blanks around it.
    {"NoExample", "RadioGroup5", 0},
    {"Clusters", "RadioGroup5", 1},
    {"1) MAKE Clasters", "RadioGroup5", 1},
    {"FromZero", "RadioGroup5", 2},
    {"2) From zero", "RadioGroup5", 2},
    {"SmallBlocksBig", "RadioGroup5", 3},
    {"3) The small blocks the big", "RadioGroup5", 3},
    {"t1", "RadioGroup5", 4},
    {"t2", "RadioGroup5", 5},
    {"SixSolitons", "RadioGroup5", 6},
    {"4) Make 6 solitons", "RadioGroup5", 6},
    {"SixSolitonsS", "RadioGroup5", 7},
    {"OnePlusOne", "RadioGroup5", 8},
    {"SixInARow", "RadioGroup5", 9},
    {"FivePlusOne", "RadioGroup5", 10},
    {"KdV", "RadioGroup5", 11},
    {"5) Korteweg\u2013de Vries eq.", "RadioGroup5", 11},
    {"DarkLight", "RadioGroup5", 12},
    {"6) Dark + Light (!!!)", "RadioGroup5", 12},
    {"DarkPlus", "RadioGroup5", 13},
    {"DarkMinus", "RadioGroup5", 14},
    {"Something", "RadioGroup5", 15},
    {"7) Something?", "RadioGroup5", 15},
    {"RandAeqwV", "RadioGroup5", 16},
    {"8) Rand A eqw V", "RadioGroup5", 16},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const Alias> aliasTable() { return kAliases; }

// Compares whole names exactly, case included: "Go" is found, "go" is not. Captions must match to
// the character too, so a plain hyphen does not match the dash in the Korteweg entry.
const Alias* findAlias(std::string_view name) {
    const auto found = std::find_if(std::begin(kAliases), std::end(kAliases),
                                    [name](const Alias& alias) { return alias.name == name; });
    // Null means the name is no alias, and callers must test for it; otherwise the pointer is into
    // the table and must not be freed.
    return found == std::end(kAliases) ? nullptr : found;
}

}  // namespace lattirune::batch

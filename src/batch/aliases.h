#pragma once

#include <span>
#include <string_view>

namespace lattirune::batch {

// A readable name a script may use beside a control's designer name: "Go"
// for Button7. An example's name stands for its item of the "EXAMPLES" list:
// "click SixSolitons" selects "4) Make 6 solitons".
struct Alias {
    std::string_view name;
    std::string_view control;  // the designer name
    int item = -1;             // the item of the radio group control, or -1
};

std::span<const Alias> aliasTable();

// The alias called name, or nullptr. Designer names come first: a control
// that is really called name is never an alias.
const Alias* findAlias(std::string_view name);

}  // namespace lattirune::batch

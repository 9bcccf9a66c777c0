#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/model_state.h"

namespace lattirune::batch {

// One field of ModelState that a script can print by name.
struct ModelField {
    std::string_view name;
    std::string (*print)(const ModelState& state);
};

// Every field of ModelState, in the order of its declaration. Integers print
// in decimal, bools as 0 or 1, doubles as formatRoundTrip gives them; arrays
// print their live entries separated by single blanks (the first pointCount
// sites, the first sumHistoryCount sums, all six sticks).
std::span<const ModelField> modelFields();

// The field called name, or nullptr.
const ModelField* findModelField(std::string_view name);

}  // namespace lattirune::batch

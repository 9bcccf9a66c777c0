#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lab/lab.h"

// The words by which Python code names the laboratory's buttons, tools and
// events. Python passes strings where C++ passes enums: one table per enum,
// so that the accepted words, the lookup and the error text that lists them
// cannot disagree.
namespace lattirune::python {

template <typename Enum>
struct NamedValue {
    const char* name;
    Enum value;
};

std::span<const NamedValue<BuilderAction>> builderActionNames();
std::span<const NamedValue<ProfileTool>> profileToolNames();
std::span<const NamedValue<Term>> termNames();
std::span<const NamedValue<CoefficientAction>> coefficientActionNames();
std::span<const NamedValue<StopReason>> stopReasonNames();

// The value a word names, or nothing for a word not in the table.
template <typename Enum>
std::optional<Enum> lookUp(std::span<const NamedValue<Enum>> table, std::string_view name) {
    for (const auto& row : table)
        if (name == row.name) return row.value;
    return std::nullopt;
}

// The word of a value; every value of an enum has one.
template <typename Enum>
const char* nameOf(std::span<const NamedValue<Enum>> table, Enum value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    return "";
}

// The words of a table, for error messages and the module's tuples.
template <typename Enum>
std::vector<std::string> namesOf(std::span<const NamedValue<Enum>> table) {
    std::vector<std::string> names;
    for (const auto& row : table) names.emplace_back(row.name);
    return names;
}

// "'a', 'b' or 'c'": the choices of an error message.
std::string listChoices(const std::vector<std::string>& names);

// The "EXAMPLES" items as the list shows them, item 0 ("No") first.
std::vector<std::string> exampleNames();

// The item an example name stands for: the list's text, with or without the
// spaces some items carry at either end.
std::optional<int> exampleItem(std::string_view name);

// The box-ball patterns by their menu action ("N2X11"), in menu order.
std::vector<std::string> patternNames();

// The pattern a name stands for: its menu action or its caption ("2 X 1").
std::optional<int> patternIndex(std::string_view name);

}  // namespace lattirune::python

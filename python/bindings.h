#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lab_handle.h"
#include "names.h"

// The parts of the module, one file each, and the helpers they share.
namespace lattirune::python {

namespace py = pybind11;

using LabClass = py::class_<LabHandle>;

void bindRunControl(LabClass& lab);
void bindParameters(LabClass& lab);
void bindInitial(LabClass& lab);
void bindBoxBall(LabClass& lab);
void bindTracks(py::module_& module, LabClass& lab);
void bindSweep(py::module_& module);
void bindBigRows(py::module_& module);
void bindSolitaryWave(py::module_& module, LabClass& lab);

// A fresh array that owns a copy of count values: it stays valid and
// unchanged whatever happens to the laboratory afterwards.
template <typename T>
py::array_t<T> copyToArray(const T* values, std::size_t count) {
    py::array_t<T> array(static_cast<py::ssize_t>(count));
    std::copy_n(values, count, array.mutable_data());
    return array;
}

// A Python int as a 32-bit engine number, or a ValueError naming the argument.
std::int32_t int32Argument(const char* name, long long value);

// The engine reads typed inputs as text; numbers from Python are written the
// way a user would type them.
std::string inputText(std::int32_t value);
std::string inputText(double value);

// The value a word of a table names, or a KeyError that lists the words.
template <typename Enum>
Enum namedArgument(std::span<const NamedValue<Enum>> table, const char* what, const std::string& name) {
    if (const auto value = lookUp(table, name)) return *value;
    throw py::key_error("unknown " + std::string(what) + " '" + name + "'; choose " +
                        listChoices(namesOf(table)));
}

}  // namespace lattirune::python

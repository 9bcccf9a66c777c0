#pragma once

#include "lab/lab.h"

namespace lattirune {

// The model of a laboratory as tests, benchmarks and fuzzers set it up: a
// state that no operation reaches in one call (a recorder at frame 23, a
// pulse standing at the watched site, a step limit met on the next step).
// Nothing that a user drives includes this; the program's own parts change
// the model only through the laboratory's operations.
struct LabTestAccess {
    static ModelState& model(Lab& lab) { return lab.m_model; }
};

}  // namespace lattirune

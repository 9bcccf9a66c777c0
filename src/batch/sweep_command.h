#pragma once

#include <iosfwd>
#include <optional>

#include "batch/script_command.h"

namespace lattirune {
class Lab;
}

namespace lattirune::batch {

// Carries out a parsed sweep command: "current" copies lab; the runs go on
// all cores. Prints "sweep PARAM VALUE = STEPS END" per value to out and
// writes the CSV to the command's file. A laboratory the sweep cannot copy
// fails with status 1, a file that cannot be written with status 2.
std::optional<ScriptError> runSweepCommand(const Command& command, const Lab& lab, std::ostream& out);

}  // namespace lattirune::batch

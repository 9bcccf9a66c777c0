#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "batch/script_command.h"

namespace lattirune::batch {

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first problem, if any
};

// Reads a whole script: the commands, their argument counts and the form of
// each argument. Names of controls are checked later, against the window.
ParsedScript parseScript(std::string_view text);

}  // namespace lattirune::batch

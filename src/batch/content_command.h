#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/script_command.h"

// The soliton content of open rows of any length, given by their run
// lengths (balls first, then empty boxes, alternating; any run may be 0),
// outside the window: "content runs:A,B,..." and "content-file FILE".
namespace lattirune::batch {

// The runs of "runs:2,2,2,1,2", or why the text is none.
std::optional<std::vector<std::int64_t>> readContentRuns(std::string_view text, std::string& problem);

// The runs of a run-length file: whole numbers separated by blanks, commas
// or line breaks; from a # to the end of its line is a comment.
std::optional<std::vector<std::int64_t>> readRunsFile(std::string_view text, std::string& problem);

// Prints "content TEXT = L1 L2 ..." or "content-file FILE = L1 L2 ...", the
// lengths ascending as "print solitons" writes them. A file that cannot be
// read or holds no runs fails with status 2.
std::optional<ScriptError> runContentCommand(const Command& command, std::ostream& out);

}  // namespace lattirune::batch

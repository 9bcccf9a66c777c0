/*
 * Runs a parsed sweep to its end, prints one line per result row, then writes the same rows as
 * CSV, turning a failure of either stage into a ScriptError.
 */
#include "batch/sweep_command.h"

#include <ostream>
#include <string>

#include "lab/lab.h"
#include "storage/file_io.h"

namespace lattirune::batch {

std::optional<ScriptError> runSweepCommand(const Command& command, const Lab& lab, std::ostream& out) {
    // Works on a copy because the command is const and a Current base still needs its snapshot
    // pointer, which borrows lab for this call.
    SweepRequest request = *command.sweep;
    if (request.base.kind == SweepBaseKind::Current) request.base.snapshot = &lab;
    const SweepResult result = runSweep(request, 0);
    if (!result.error.empty()) return ScriptError{command.line, "sweep: " + result.error};

    const std::string word(sweepParameterWord(request.first.parameter));
    for (const SweepRow& row : result.rows) {
        out << "sweep " << word << ' ' << sweepValueText(request.first.parameter, row.value) << " = "
            << row.steps << ' ' << sweepEndWord(row.end) << '\n';
    }
    const std::string csv = sweepCsv(request, result.rows);
    std::string error;
    // Comes after the printing, so a failed write still leaves the results on out.
    if (!writeFileAtomically(
            command.name, std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()), error)) {
        return ScriptError{command.line, "cannot write \"" + command.name + "\": " + error, 2};
    }
    return std::nullopt;
}

}  // namespace lattirune::batch

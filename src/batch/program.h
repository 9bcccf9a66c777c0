#pragma once

namespace lattirune::batch {

// The whole batch program: arguments, reading, checking, running. Returns
// the exit status.
int runProgram(int argc, char** argv);

}  // namespace lattirune::batch

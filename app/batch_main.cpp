#include "batch/program.h"

int main(int argc, char** argv) { return lattirune::batch::runProgram(argc, argv); }

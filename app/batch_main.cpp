#include <QtGlobal>

#include "batch/session.h"

int main(int argc, char** argv) {
    // The window's resources live in a static library: pull them in.
    Q_INIT_RESOURCE(lattirune);
    return lattirune::batch::runProgram(argc, argv);
}

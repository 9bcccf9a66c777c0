#pragma once

#include <QStringList>
#include <string>

namespace lattirune {

// What the command line asks of the laboratory before any window exists.
struct CommandLineAnswer {
    bool handled = false;  // answered here: the program ends with exitCode
    int exitCode = 0;
    std::string text;    // for standard output (help, version) or standard error (a mistake)
    bool error = false;  // text goes to standard error
};

// --help and --version are answered from the arguments alone, so they work
// on a terminal without a display. Before the application exists (strict
// false) an unknown option may still be one of Qt's own (-platform, -style)
// and is left to it; afterwards (strict true, Qt's options removed) it is a
// mistake answered with exit status 1.
CommandLineAnswer answerCommandLine(const QStringList& arguments, bool strict);

}  // namespace lattirune

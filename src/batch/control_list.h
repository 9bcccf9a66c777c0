#pragma once

#include <string>

namespace lattirune {
class TForm1;
}

namespace lattirune::batch {

// Every control of the window a script can name, grouped by what a script
// can do with it, each with its caption (or text), its readable alias and
// whether a user can reach it; then the names of the examples. For --help.
std::string controlList(TForm1& form);

}  // namespace lattirune::batch

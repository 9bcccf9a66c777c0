#pragma once

#include <string>

#include "batch/script_command.h"

namespace lattirune {
class TForm1;
}

namespace lattirune::batch {

// The value a print command shows for one checked item, read from the
// window and its laboratory as they are now.
std::string readPrintItem(TForm1& form, const PrintItem& item);

}  // namespace lattirune::batch

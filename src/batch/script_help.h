#pragma once

#include <string_view>

namespace lattirune::batch {

// The command table of --help.
std::string_view commandTable();

}  // namespace lattirune::batch

#pragma once

#include <limits>

namespace lattirune::special_values {

// A quiet NaN, as a profile or a text may hold one.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace lattirune::special_values

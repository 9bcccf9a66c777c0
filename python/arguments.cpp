// Python values as the engine's numbers and typed texts.
#include <limits>
#include <string>

#include "bindings.h"
#include "model/number_text.h"

namespace lattirune::python {

// Narrows Python ints to the engine's 32-bit numbers, raising ValueError instead of wrapping, and
// turns numbers into text. The value arrives as long long, so 2147483648 can still be named in
// full in the message.
std::int32_t int32Argument(const char* name, long long value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw py::value_error(std::string(name) + " must fit in 32 bits (-2147483648 ... 2147483647), got " +
                              std::to_string(value));
    return std::int32_t(value);
}

std::string inputText(std::int32_t value) { return std::to_string(value); }

std::string inputText(double value) { return formatRoundTrip(value); }

}  // namespace lattirune::python

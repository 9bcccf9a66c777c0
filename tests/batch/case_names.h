#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace lattirune::batch {

// A readable test name for a case of a parameterised suite: its number, then
// the letters and digits of its text with every run of anything else as one
// '_', cut short. The number keeps names unique.
inline std::string caseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : text) {
        if (name.size() >= 48) break;
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

}  // namespace lattirune::batch

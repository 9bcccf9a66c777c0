/*
 * Turns seconds into short text; the unit is chosen before rounding, so 119.6 gives "120 s" and
 * 7199 gives "120 min".
 */
#include "sweep/sweep_duration.h"

#include <cstdio>

namespace lattirune {

std::string sweepDurationText(double seconds) {
    char text[32];
    if (seconds < 120) {
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    } else if (seconds < 7200) {
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
    } else {
        std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
    }
    return text;
}

}  // namespace lattirune

#pragma once

#include <string>

namespace lattirune {

// A sweep's elapsed or remaining time as its progress shows it: whole
// seconds up to two minutes ("95 s"), whole minutes up to two hours
// ("47 min"), then hours to a tenth ("2.5 h").
std::string sweepDurationText(double seconds);

}  // namespace lattirune

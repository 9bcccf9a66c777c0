#include "analysis/track_csv.h"

#include "model/number_text.h"

namespace lattirune {

std::string TracksCsv(std::span<const Track> tracks) {
    std::string out = "track,first_step,last_step,amplitude,speed,collisions\n";
    for (const Track& t : tracks) {
        out += std::to_string(t.id);
        out += ',';
        out += std::to_string(t.firstStep);
        out += ',';
        out += std::to_string(t.lastStep);
        out += ',';
        out += formatRoundTrip(t.meanAmplitude);
        out += ',';
        out += formatRoundTrip(t.speed);
        out += ',';
        out += std::to_string(t.collisions.size());
        out += '\n';
    }
    return out;
}

}  // namespace lattirune

/*
 * Writes tracks as two CSV tables, one line per track and one per collision, both starting with
 * the track's id so that they can be joined on it.
 */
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
        // Counts the collisions still held, not those a long track has dropped, so it equals the
        // number of lines CollisionsCsv writes for this track.
        out += std::to_string(t.collisions.size());
        out += '\n';
    }
    return out;
}

// A track without collisions adds no line, and an empty span gives the header alone. The other
// track's id is written as it stands, without a lookup in the span.
std::string CollisionsCsv(std::span<const Track> tracks) {
    std::string out = "track,other_track,step,phase_shift,phase_shift_error\n";
    for (const Track& t : tracks) {
        for (const Collision& c : t.collisions) {
            out += std::to_string(t.id);
            out += ',';
            out += std::to_string(c.otherId);
            out += ',';
            out += std::to_string(c.step);
            out += ',';
            out += formatRoundTrip(c.phaseShift);
            out += ',';
            out += formatRoundTrip(c.phaseShiftError);
            out += '\n';
        }
    }
    return out;
}

}  // namespace lattirune

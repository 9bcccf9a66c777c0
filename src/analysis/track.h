#pragma once

#include <cstdint>
#include <vector>

// What the soliton tracker reports: plain values, copied out of the tracker.
namespace lattirune {

// One sighting of a soliton.
struct TrackPoint {
    std::int64_t step = 0;   // lattice step count (tickCount) of the sighting
    double position = 0.0;   // site, unwrapped: grows past N - 1 instead of wrapping to 0
    double amplitude = 0.0;  // as SolitonPeak::amplitude
};

// Two tracks that came within the collision distance of each other (or passed
// each other between two sightings) and moved apart again.
struct Collision {
    int otherId = 0;        // id of the other track
    std::int64_t step = 0;  // step of their closest approach
    // Sites: how far the collision moved the track on, beyond its free
    // motion. Two parallel lines are fitted together to the track's isolated
    // stretches just before and just after the collision (one slope, the
    // track's speed there, and one offset per stretch); the shift is the
    // offset after less the offset before: the mean position after less the
    // line of the motion before, extrapolated to the same steps. Positive:
    // pushed on towards higher sites. The common slope keeps a short stretch
    // (two collisions in quick succession) from tilting the extrapolation.
    // NaN without a sighting in each stretch and two distinct steps in all.
    // Collisions whose contacts overlap (three or more solitons at once)
    // share their stretches, so each shows the shift of the whole event.
    double phaseShift = 0.0;
};

struct Track {
    int id = 0;                  // 1, 2, ... in order of first sighting; never reused until a reset
    std::int64_t firstStep = 0;  // step of the first sighting
    std::int64_t lastStep = 0;   // step of the latest sighting
    // Mean amplitude over the sightings where the track was isolated (no other
    // track within the collision distance), or over all of them when it never was.
    double meanAmplitude = 0.0;
    // Sites per lattice step, positive towards higher sites: the least-squares
    // slope of the unwrapped position over the step, fitted to the isolated
    // stretches together, each with its own offset (so that the phase shifts
    // between them do not tilt it). NaN without two isolated sightings in a stretch.
    double speed = 0.0;
    // In the order they ended: the latest ones, between half of the
    // tracker's collision limit and all of it once a track passed it (a ring
    // run of millions of steps), as its points are thinned. Speed and
    // amplitude still count the stretches of the dropped ones.
    std::vector<Collision> collisions;
    // Sightings in step order. All of them up to the tracker's point limit;
    // beyond it every other one is dropped and only every second sighting is
    // kept from then on, so the points span the whole track at half the density.
    // Speed, amplitude and phase shifts are computed from every sighting,
    // whatever was dropped here.
    std::vector<TrackPoint> points;
    // Still followed: seen in the latest call, or hidden inside a neighbour's
    // peak during a collision.
    bool alive = false;
};

}  // namespace lattirune

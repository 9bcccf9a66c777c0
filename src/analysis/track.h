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
    // Sites: the least-squares standard error of phaseShift, from the
    // scatter of the two stretches about their parallel lines. NaN when the
    // stretches hold too few sightings to show a scatter.
    double phaseShiftError = 0.0;
};

struct Track {
    int id = 0;                  // 1, 2, ... in order of first sighting; never reused until a reset
    std::int64_t firstStep = 0;  // step of the first sighting
    std::int64_t lastStep = 0;   // step of the latest sighting
    // Mean amplitude over the sightings where the track was isolated (no other
    // track within the collision distance), or over all of them when it never
    // was. A lattice pulse's amplitude swings as it hops from site to site:
    // once it has hopped twice in one isolated stretch, only the sightings of
    // whole hops count, so the mean does not depend on where a run stopped.
    double meanAmplitude = 0.0;
    // Sites per lattice step, positive towards higher sites. A lattice pulse
    // moves in hops of one site; its position runs ahead and falls behind
    // its steady motion within each hop. So the tracker times the hops: the
    // step at which the position passes each half site (interpolated between
    // two sightings) lies on a straight line over the sites passed, exactly
    // for a pulse of steady shape, whatever the wobble within a hop. The
    // line's slope (steps per site, one offset per isolated stretch so that
    // the phase shifts between them do not tilt it) gives the speed as its
    // inverse. A track with too few hops for a scatter, and every box-ball
    // block, is fitted instead by the least-squares slope of its position
    // over the step in the same isolated stretches. NaN without two isolated
    // sightings in a stretch.
    double speed = 0.0;
    // The standard error of speed from the scatter about the fitted lines;
    // NaN when there are too few points to show one (and 0 for a motion that
    // fits exactly, as a free box-ball block's does).
    double speedError = 0.0;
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

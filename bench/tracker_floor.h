#pragma once

// The least work per call that the soliton tracker's results rest on, to
// bound its cost from below. Whatever else a tracker does (link peaks to
// tracks, gate, test pairs for contact, keep collisions), each sighting
// needs at least:
//   - its track's speed, a division of the fit so far, and the predicted place;
//   - on the lattice, the height term of the candidate's cost, a log;
//   - its point kept;
//   - the running fit of every sighting;
//   - if isolated, the running fit of its stretch and the reference height.
// The floor does only that, for the sightings the tracker itself made, so
// that a bench of it beside the tracker's shows what is left for all the
// rest. It keeps nothing else and links nothing: it is no tracker.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/soliton_peaks.h"
#include "analysis/track.h"

namespace lattirune {

struct FloorSighting {
    std::size_t track;  // index into the tracks the sightings came from
    bool isolated;
    TrackPoint point;
};

// The sightings of each call, from the tracker's tracks: call k holds those
// at step k * stride. isolated(peaks, i) says whether peak i of a call's
// peaks stands alone; a sighting is matched to the peak nearest its place on
// the ring of n sites.
template <typename Isolated>
std::vector<std::vector<FloorSighting>> FloorCalls(const std::vector<Track>& tracks,
                                                   const std::vector<std::vector<SolitonPeak>>& peaksOfCall,
                                                   std::int64_t stride, double n, Isolated&& isolated) {
    std::vector<std::vector<FloorSighting>> calls(peaksOfCall.size());
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        for (const TrackPoint& point : tracks[t].points) {
            const auto call = std::size_t(point.step / stride);
            const std::vector<SolitonPeak>& peaks = peaksOfCall.at(call);
            double place = std::fmod(point.position, n);
            if (place < 0.0) place += n;
            const auto after =
                std::lower_bound(peaks.begin(), peaks.end(), place,
                                 [](const SolitonPeak& p, double x) { return p.position < x; });
            auto nearest = std::size_t(after - peaks.begin());
            if (after == peaks.end() ||
                (after != peaks.begin() && place - (after - 1)->position < after->position - place))
                --nearest;
            calls[call].push_back({t, isolated(peaks, nearest), point});
        }
    }
    return calls;
}

class TrackerFloor {
public:
    explicit TrackerFloor(const std::vector<std::vector<FloorSighting>>& calls) {
        std::size_t tracks = 0;
        for (const auto& call : calls)
            for (const FloorSighting& s : call) tracks = std::max(tracks, s.track + 1);
        m_follows.resize(tracks);
    }

    // A new run; the points' storage stays, so that the floor pays for no
    // allocation a tracker could avoid.
    void reset() {
        for (Follow& f : m_follows) {
            std::vector<TrackPoint> points = std::move(f.points);
            points.clear();
            f = Follow{};
            f.points = std::move(points);
        }
    }

    // One call's sightings; heights: the lattice's cost term of a peak's height.
    double take(std::span<const FloorSighting> call, bool heights) {
        double sum = 0.0;  // what the caller keeps from being optimised away
        for (const FloorSighting& s : call) {
            Follow& f = m_follows[s.track];
            const TrackPoint& p = s.point;
            double speed = f.reference;
            if (f.stretch.stepSpread > 0.0)
                speed = f.stretch.coSpread / f.stretch.stepSpread;
            else if (f.all.stepSpread > 0.0)
                speed = f.all.slope();
            const double predicted = f.position + speed * double(p.step - f.lastStep);
            sum += std::abs(p.position - predicted);
            if (heights)
                sum += std::abs(std::log(std::max(p.amplitude, 1e-300) / std::max(f.reference, 1e-300)));
            if (f.points.empty()) f.reference = p.amplitude;
            f.position = p.position;
            f.lastStep = p.step;
            f.points.push_back(p);
            f.all.add(p.step, p.position, p.amplitude);
            if (s.isolated) {
                f.stretch.add(p.step, p.position, p.amplitude);
                f.isolated = std::min<std::int64_t>(f.isolated + 1, 200);
                f.reference += (p.amplitude - f.reference) / double(f.isolated);
            }
        }
        return sum;
    }

private:
    struct Follow {
        LineFit all;
        LineFit stretch;
        double position = 0.0;
        double reference = 0.0;
        std::int64_t lastStep = 0;
        std::int64_t isolated = 0;
        std::vector<TrackPoint> points;
    };
    std::vector<Follow> m_follows;
};

}  // namespace lattirune

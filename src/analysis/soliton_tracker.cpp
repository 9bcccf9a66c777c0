#include "analysis/soliton_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "analysis/ring_remainder.h"

namespace lattirune {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A track's reference amplitude is the mean of its isolated sightings up to
// this many, then a running average over about as many: long enough to span
// a few hops of a pulse (whose amplitude swings within each), short enough
// to follow a pulse that is still settling into its shape.
constexpr std::int64_t kAmplitudeMemory = 200;

// Two tracks in contact trade peaks by height only when the heights say so
// clearly: the summed |log| mismatch of the peaks' amplitudes against the
// tracks' must be this much smaller than that of the pairing by position.
// Two pulses of close heights swing past each other as they hop; without
// the margin they would swap tracks across sites for nothing.
constexpr double kSwapMargin = 0.3;

// Sites of distance that a peak's height, off by a factor e from a track's,
// costs on the lattice: a pulse keeps its height within a fraction of a
// percent while it travels alone, so in a crowd of narrow pulses, where the
// nearest peak may be a neighbour's, the height tells whose it is.
constexpr double kHeightWeight = 8.0;

// Isolated sightings of both tracks after a contact before their heights
// are compared (see checkIdentities), and how much better, in summed
// |log| of height ratios, the crossed pairing must fit to swap them.
constexpr std::int64_t kIdentitySightings = 10;
// The relative change of height within those sightings that shows a pulse
// still exchanging mass with another: the comparison then starts again.
constexpr double kSteadyHeight = 0.05;
// Identity checks pending at most (a few kilobytes).
constexpr std::size_t kMostChecks = 256;
constexpr double kIdentityMargin = 0.1;

// Below this many tracks every pair is tested; the sorted sweep only pays
// for itself on crowded profiles.
constexpr std::size_t kAllPairsBelow = 12;

std::uint64_t pairKey(int a, int b) {
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{low} << 32) | high;
}

}  // namespace

SolitonTracker::SolitonTracker(const TrackerSettings& settings) : m_settings(settings) {
    m_settings.maxPointsPerTrack = std::max<std::size_t>(m_settings.maxPointsPerTrack, 2);
}

void SolitonTracker::observe(std::span<const double> profile, std::int64_t step) {
    if (repeatsLastCall(Geometry::Ring, profile.size(), step)) return;
    FindProfilePeaks(profile, m_settings.peaks, m_scratch, m_peaks);
    advance(Geometry::Ring, static_cast<int>(profile.size()), step);
}

void SolitonTracker::observeCells(std::span<const std::uint8_t> cells, std::int64_t step, bool ring) {
    const Geometry geometry = ring ? Geometry::BallRing : Geometry::Row;
    if (repeatsLastCall(geometry, cells.size(), step)) return;
    FindBallBlocks(cells, m_peaks, ring);
    advance(geometry, static_cast<int>(cells.size()), step);
}

void SolitonTracker::reset() {
    m_geometry = Geometry::None;
    m_sites = 0;
    m_lastStep = 0;
    m_nextId = 1;
    m_alive.clear();
    m_ended.clear();
    m_pairs.clear();
    m_checks.clear();
    m_ringOrder.clear();
}

bool SolitonTracker::repeatsLastCall(Geometry geometry, std::size_t sites, std::int64_t step) const {
    return geometry == m_geometry && sites == std::size_t(m_sites) && step == m_lastStep;
}

void SolitonTracker::advance(Geometry geometry, int sites, std::int64_t step) {
    if (m_geometry != Geometry::None && (geometry != m_geometry || sites != m_sites || step < m_lastStep))
        endAll();
    m_geometry = geometry;
    m_sites = sites;
    m_siteInverse = sites > 0 ? 1.0 / double(sites) : 0.0;
    m_lastStep = step;

    linkPeaks(step);
    // From here to retireEnded the tracks keep their places in m_alive.
    listIds();
    findContacts(step);
    updateContacts(step);
    updatePairs();
    checkIdentities();
    retireEnded();
    for (Record& r : m_alive) {
        r.previousFramePosition = r.framePosition;
        r.hasPrevious = true;
    }
}

// --- Geometry ----------------------------------------------------------------

[[gnu::always_inline]] inline double SolitonTracker::wrapOffset(double d) const {
    if (!wraps() || m_sites <= 0) return d;
    const double n = m_sites;
    d = RingRemainder(d, n, m_siteInverse);
    if (d >= 0.5 * n)
        d -= n;
    else if (d < -0.5 * n)
        d += n;
    return d;
}

[[gnu::always_inline]] inline double SolitonTracker::ringPosition(double u) const {
    if (!wraps() || m_sites <= 0) return u;
    const double n = m_sites;
    double p = RingRemainder(u, n, m_siteInverse);
    if (p < 0.0) p += n;
    return p >= n ? p - n : p;
}

double SolitonTracker::gateOf(const Record& r) const {
    if (balls()) return m_settings.gateDistance + 2.0 * r.referenceAmplitude;
    // A hidden track's prediction misses the shift its collision gives it.
    return r.seenLastCall ? m_settings.gateDistance : m_settings.gateDistance + m_settings.collisionDistance;
}

double SolitonTracker::priorSpeed(const Record& r) const {
    // A free box-ball block moves its length each step. Pulses of the lattice
    // have no speed law that holds for every equation: they start still.
    return balls() ? r.referenceAmplitude : 0.0;
}

double SolitonTracker::velocityOf(const Record& r) const {
    const LineFit& current = r.stretches.back().fit;
    const double spread = r.pastStepSpread + current.stepSpread;
    if (spread > 0.0) return (r.pastCoSpread + current.coSpread) / spread;
    // No isolated stretch yet (a track born in a crowd): its motion so far.
    if (r.allSightings.stepSpread > 0.0) return r.allSightings.slope();
    return priorSpeed(r);
}

// --- Linking -----------------------------------------------------------------

void SolitonTracker::findGroups() {
    // Tracks joined by a contact of the last call, by union-find over the
    // indices of m_alive. m_pairs holds exactly the pairs in contact then.
    const std::size_t count = m_alive.size();
    m_group.resize(count);
    for (std::size_t i = 0; i < count; ++i) m_group[i] = i;
    const auto root = [this](std::size_t i) {
        while (m_group[i] != i) {
            m_group[i] = m_group[m_group[i]];
            i = m_group[i];
        }
        return i;
    };
    for (const PairContact& pair : m_pairs) {
        const std::size_t a = root(pair.low);
        const std::size_t b = root(pair.high);
        if (a != b) m_group[std::max(a, b)] = std::min(a, b);
    }
    for (std::size_t i = 0; i < count; ++i) m_group[i] = root(i);
}

double SolitonTracker::costOf(const Record& r, const SolitonPeak& peak, double offset) const {
    if (balls()) return std::abs(offset);
    const double mismatch =
        std::abs(std::log(std::max(peak.amplitude, 1e-300) / std::max(r.referenceAmplitude, 1e-300)));
    return std::abs(offset) + kHeightWeight * mismatch;
}

bool SolitonTracker::heightsDecide(std::size_t tall, std::size_t small, std::size_t tallPeak,
                                   std::size_t smallPeak) const {
    const Record& t = m_alive[tall];
    const Record& u = m_alive[small];
    const auto mismatch = [](double seen, double expected) {
        return std::abs(std::log(std::max(seen, 1e-300) / std::max(expected, 1e-300)));
    };
    const double byHeight = mismatch(m_peaks[tallPeak].amplitude, t.referenceAmplitude) +
                            mismatch(m_peaks[smallPeak].amplitude, u.referenceAmplitude);
    const double crossed = mismatch(m_peaks[smallPeak].amplitude, t.referenceAmplitude) +
                           mismatch(m_peaks[tallPeak].amplitude, u.referenceAmplitude);
    const auto distance = [this](std::size_t track, std::size_t peak) {
        return std::abs(wrapOffset(m_peaks[peak].position - m_alive[track].predicted));
    };
    const bool heightsNearer = distance(tall, tallPeak) + distance(small, smallPeak) <=
                               distance(tall, smallPeak) + distance(small, tallPeak);
    return heightsNearer || crossed - byHeight >= kSwapMargin;
}

void SolitonTracker::takePeak(std::size_t track, std::size_t peak, double offset, std::int64_t step) {
    m_trackTaken[track] = 1;
    m_peakTaken[peak] = 1;
    Record& r = m_alive[track];
    r.framePosition = r.predicted + offset;
    r.position = r.framePosition;
    r.amplitude = m_peaks[peak].amplitude;
    r.lastSeenStep = step;
    r.visible = true;
    r.hiddenCalls = 0;
    keepPoint(r, {step, r.position, r.amplitude});
    r.allSightings.add(step, r.position, r.amplitude);
}

[[gnu::always_inline]] inline std::size_t SolitonTracker::peakBucket(double x) const {
    // Rises with x (rounding keeps the order): so a peak at or after x is in
    // x's bucket or a later one.
    if (!(x > 0.0)) return 0;
    return std::size_t(std::min(std::floor(x * m_bucketScale), double(m_peaks.size() + 1)));
}

void SolitonTracker::indexPeaks() {
    const std::size_t count = m_peaks.size();
    m_bucketScale = m_sites > 0 ? double(count) / double(m_sites) : 0.0;
    m_peakBuckets.assign(count + 2, count);
    m_peaksIndexed = m_sites > 0;
    std::size_t bucket = 0;
    for (std::size_t p = 0; p < count && m_peaksIndexed; ++p) {
        const double x = m_peaks[p].position;
        // The buckets only stand for a search over peaks in order on the row.
        m_peaksIndexed = x >= 0.0 && x <= m_sites && (p == 0 || !(x < m_peaks[p - 1].position));
        for (const std::size_t key = peakBucket(x); bucket <= key; ++bucket) m_peakBuckets[bucket] = p;
    }
}

[[gnu::always_inline]] inline std::size_t SolitonTracker::firstPeakFrom(double low) const {
    if (!m_peaksIndexed)
        return std::size_t(
            std::lower_bound(m_peaks.begin(), m_peaks.end(), low,
                             [](const SolitonPeak& peak, double value) { return peak.position < value; }) -
            m_peaks.begin());
    // Every peak before the bucket's first lies before low; the few in the
    // bucket are passed one by one.
    std::size_t p = m_peakBuckets[peakBucket(low)];
    while (p < m_peaks.size() && m_peaks[p].position < low) ++p;
    return p;
}

template <typename Visit>
void SolitonTracker::forPeaksNear(double predicted, double gate, Visit&& visit) const {
    // Peaks are in increasing position: only those within the gate are
    // visited, in up to two ranges when the gate crosses the seam.
    const auto range = [&](double low, double high) {
        for (auto it = m_peaks.begin() + std::ptrdiff_t(firstPeakFrom(low));
             it != m_peaks.end() && it->position <= high; ++it) {
            const auto p = std::size_t(it - m_peaks.begin());
            const double offset = wrapOffset(it->position - predicted);
            if (std::abs(offset) <= gate) visit(p, offset);
        }
    };
    const double n = m_sites;
    if (!wraps()) {
        range(predicted - gate, predicted + gate);
    } else if (2.0 * gate >= n) {
        range(0.0, n);
    } else {
        const double q = ringPosition(predicted);
        if (q - gate < 0.0) {
            range(q - gate + n, n);
            range(0.0, q + gate);
        } else if (q + gate >= n) {
            range(q - gate, n);
            range(0.0, q + gate - n);
        } else {
            range(q - gate, q + gate);
        }
    }
}

void SolitonTracker::linkPeaks(std::int64_t step) {
    indexPeaks();
    const std::size_t trackCount = m_alive.size();
    const std::size_t peakCount = m_peaks.size();
    for (Record& r : m_alive) {
        r.predicted = r.position + velocityOf(r) * double(step - r.lastSeenStep);
        r.seenLastCall = r.visible;
        r.visible = false;
    }
    m_trackTaken.assign(trackCount, 0);
    m_peakTaken.assign(peakCount, 0);
    findGroups();
    // Group members next to each other, groups by root, members by index:
    // a counting sort, as a group's root is the lowest index in it.
    m_groupSize.assign(trackCount, 0);
    for (std::size_t t = 0; t < trackCount; ++t) ++m_groupSize[m_group[t]];
    // m_members holds each group's next place in m_order until the pairs need it.
    m_members.resize(trackCount);
    std::size_t filled = 0;
    for (std::size_t g = 0; g < trackCount; ++g) {
        m_members[g] = filled;
        filled += m_groupSize[g];
    }
    m_order.resize(trackCount);
    for (std::size_t t = 0; t < trackCount; ++t) m_order[m_members[m_group[t]]++] = t;
    const auto inPair = [this](std::size_t t) { return m_groupSize[m_group[t]] == 2; };

    // Every track but those of a pair in contact takes the nearest peak
    // within its gate, nearest first (on the lattice, a peak of another
    // height counts as further off; see costOf); ties go to the older track
    // and the lower peak.
    const auto cheaper = [this](const Candidate& a, const Candidate& b) {
        if (a.cost != b.cost) return a.cost < b.cost;
        // m_alive is in order of id: the older track has the lower index.
        if (a.track != b.track) return a.track < b.track;
        return a.peak < b.peak;
    };
    // While the candidates are made: the first of each track under `cheaper`
    // (a track's candidates are made together) and the first of each peak.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    m_candidates.clear();
    m_peakFirst.assign(peakCount, kNone);
    bool ordered = true;
    for (std::size_t t = 0; t < trackCount; ++t) {
        if (inPair(t)) continue;
        const std::size_t from = m_candidates.size();
        forPeaksNear(m_alive[t].predicted, gateOf(m_alive[t]), [&](std::size_t p, double offset) {
            m_candidates.push_back({costOf(m_alive[t], m_peaks[p], offset), t, p, offset, false});
        });
        std::size_t first = from;
        for (std::size_t i = from; i < m_candidates.size(); ++i) {
            const Candidate& c = m_candidates[i];
            ordered = ordered && c.cost == c.cost;
            if (i != from && cheaper(c, m_candidates[first])) first = i;
            std::size_t& peakFirst = m_peakFirst[c.peak];
            if (peakFirst == kNone || cheaper(c, m_candidates[peakFirst])) peakFirst = i;
        }
        if (first < m_candidates.size()) m_candidates[first].firstOfTrack = true;
    }
    // The greedy pass below takes a candidate when neither its track nor its
    // peak is taken yet. One that comes first among its track's and among its
    // peak's candidates is taken wherever it stands in the sorted order, and
    // those it takes the track or peak of come after it and are refused: so
    // these are taken unsorted, and only the others sorted. No two candidates
    // are equal under `cheaper`, so that order does not depend on where they
    // stood before (unless a cost is NaN: then all are sorted, as they come).
    if (ordered) {
        for (std::size_t i = 0; i < m_candidates.size(); ++i) {
            const Candidate& c = m_candidates[i];
            if (c.firstOfTrack && m_peakFirst[c.peak] == i) takePeak(c.track, c.peak, c.offset, step);
        }
        std::erase_if(m_candidates,
                      [this](const Candidate& c) { return m_trackTaken[c.track] || m_peakTaken[c.peak]; });
    }
    std::sort(m_candidates.begin(), m_candidates.end(), cheaper);
    for (const Candidate& c : m_candidates)
        if (!m_trackTaken[c.track] && !m_peakTaken[c.peak]) takePeak(c.track, c.peak, c.offset, step);

    // Two tracks in contact with each other only share the peaks around them
    // by amplitude: the taller track (by its amplitude from before the
    // contact) takes the taller peak. Positions cannot tell who is who while
    // a tall pulse overtakes a small one: the two swap places in a jump, or
    // stay put and trade heights. Heights decide only when they clearly do
    // (see heightsDecide); otherwise each keeps the peak nearer to it. In a
    // crowd of three or more, heights mix too much to go by and the nearest
    // peak decides, as above.
    for (std::size_t first = 0; first < trackCount;) {
        const std::size_t g = m_group[m_order[first]];
        const std::size_t end = first + m_groupSize[g];
        if (m_groupSize[g] != 2) {
            first = end;
            continue;
        }
        m_members.assign(m_order.begin() + std::ptrdiff_t(first), m_order.begin() + std::ptrdiff_t(end));
        first = end;
        m_groupPeaks.clear();
        // The peaks near either track: the taller one may have to jump to
        // where the other was.
        for (const std::size_t t : m_members) {
            forPeaksNear(m_alive[t].predicted, gateOf(m_alive[t]), [&](std::size_t p, double) {
                if (!m_peakTaken[p]) m_groupPeaks.push_back(p);
            });
        }
        std::sort(m_groupPeaks.begin(), m_groupPeaks.end());
        m_groupPeaks.erase(std::unique(m_groupPeaks.begin(), m_groupPeaks.end()), m_groupPeaks.end());
        std::sort(m_members.begin(), m_members.end(), [this](std::size_t a, std::size_t b) {
            const Record& ra = m_alive[a];
            const Record& rb = m_alive[b];
            return ra.referenceAmplitude != rb.referenceAmplitude
                       ? ra.referenceAmplitude > rb.referenceAmplitude
                       : ra.id < rb.id;
        });
        std::sort(m_groupPeaks.begin(), m_groupPeaks.end(), [this](std::size_t a, std::size_t b) {
            return m_peaks[a].amplitude != m_peaks[b].amplitude ? m_peaks[a].amplitude > m_peaks[b].amplitude
                                                                : a < b;
        });
        const std::size_t shared = std::min(m_members.size(), m_groupPeaks.size());
        if (shared == 2 && !heightsDecide(m_members[0], m_members[1], m_groupPeaks[0], m_groupPeaks[1]))
            std::swap(m_groupPeaks[0], m_groupPeaks[1]);
        for (std::size_t k = 0; k < shared; ++k) {
            const std::size_t t = m_members[k];
            const std::size_t p = m_groupPeaks[k];
            takePeak(t, p, wrapOffset(m_peaks[p].position - m_alive[t].predicted), step);
        }
    }

    for (Record& r : m_alive) {
        if (r.visible) continue;
        r.framePosition = r.predicted;
        ++r.hiddenCalls;
    }

    for (std::size_t p = 0; p < peakCount; ++p) {
        if (m_peakTaken[p]) continue;
        const SolitonPeak& peak = m_peaks[p];
        Record r;
        r.id = m_nextId++;
        r.firstStep = step;
        r.lastSeenStep = step;
        r.stretches.emplace_back();
        r.position = peak.position;
        r.amplitude = peak.amplitude;
        r.referenceAmplitude = peak.amplitude;
        r.predicted = peak.position;
        r.framePosition = peak.position;
        keepPoint(r, {step, r.position, r.amplitude});
        r.allSightings.add(step, r.position, r.amplitude);
        m_alive.push_back(std::move(r));
    }
}

void SolitonTracker::keepPoint(Record& r, const TrackPoint& point) const {
    const std::int64_t index = r.sightings++;
    // keepEvery is a power of two.
    if ((index & (r.keepEvery - 1)) != 0) return;
    if (r.points.size() >= m_settings.maxPointsPerTrack) {
        // Keep every other point and every second sighting from now on: the
        // kept points stay evenly spread over the whole track.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < r.points.size(); i += 2) r.points[kept++] = r.points[i];
        r.points.resize(kept);
        r.keepEvery *= 2;
        if ((index & (r.keepEvery - 1)) != 0) return;
    }
    r.points.push_back(point);
}

// --- Contacts ----------------------------------------------------------------

[[gnu::always_inline]] inline bool SolitonTracker::mayTouch(const SweepTrack& a, const SweepTrack& b,
                                                            double distance) const {
    // Most pairs a sweep meets are well apart: the distance of their places
    // on the ring, which the sweep has at hand, shows it without testPair's
    // reductions of unwrapped positions. It may differ from testPair's by
    // the rounding of numbers as large as the positions, hence the margin.
    const double margin = 1e-9 * (std::abs(a.frame) + std::abs(b.frame) + std::abs(a.previous) +
                                  std::abs(b.previous) + 4.0 * m_sites);
    double reach;
    if (balls()) {
        // In contact only while the gap is shorter than the rear block.
        reach = 0.5 * (a.length + b.length) + std::max(a.length, b.length);
    } else {
        reach = std::max(m_settings.collisionDistance, m_settings.releaseDistance);
    }
    if (!(distance >= reach + margin)) return true;
    if (!a.hasPrevious || !b.hasPrevious) return false;
    // Passing each other takes a relative move at least half the distance now.
    const double move = (a.frame - a.previous) - (b.frame - b.previous);
    return !(distance >= 2.0 * std::abs(move) + margin);
}

void SolitonTracker::findContacts(std::int64_t step) {
    for (PairContact& pair : m_pairs) pair.seen = false;
    const std::size_t count = m_alive.size();
    double largestMove = 0.0;
    double longest = 0.0;
    double farthest = 0.0;  // the largest |position| the pairs' tests reduce
    for (Record& r : m_alive) {
        r.touching = false;
        r.touchesVisible = false;
        if (r.hasPrevious)
            largestMove = std::max(largestMove, std::abs(r.framePosition - r.previousFramePosition));
        longest = std::max({longest, r.amplitude, r.referenceAmplitude});
        farthest = std::max({farthest, std::abs(r.framePosition), std::abs(r.previousFramePosition)});
        // A box-ball block whose next free step would take balls past the
        // row's end is not moving freely.
        if (m_geometry == Geometry::Row && r.visible) {
            const double start = r.framePosition - 0.5 * (r.amplitude - 1.0);
            if (start + 2.0 * r.amplitude > m_sites) r.touching = true;
        }
    }

    // Tracks in position order; a pair further apart than the reach can be
    // neither in contact nor have passed each other since the last call.
    const bool ring = wraps();
    const double n = m_sites;
    const double contactReach =
        balls() ? 2.0 * longest + 1.0 : std::max(m_settings.collisionDistance, m_settings.releaseDistance);
    const double reach = std::max(contactReach, 2.0 * largestMove) + 1.0;
    // On a ring shorter than twice the reach, a sweep would meet a pair from
    // both of its tracks: every pair is tested instead, as on few tracks.
    if (count < kAllPairsBelow || (ring && 2.0 * reach >= n)) {
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j) testPair(i, j, step);
    } else {
        sortForSweep();
        // Each track's own reach, within the common one. A block is in
        // contact with one ahead of it only while the gap between them is
        // shorter than itself, the rear block; and two tracks that passed
        // each other are now no further apart than the two moved together.
        // The margin covers the rounding of the sweep's distances, as in
        // mayTouch.
        const double slack = 1.0 + 1e-9 * (4.0 * farthest + 4.0 * n);
        for (std::size_t i = 0; i < count; ++i) {
            const SweepTrack& a = m_sweep[i];
            const double contactA = balls() ? 1.5 * a.length + 0.5 * longest : contactReach;
            const double passingA = a.hasPrevious ? std::abs(a.frame - a.previous) + largestMove : 0.0;
            const double reachA = std::min(reach, std::max(contactA, passingA) + slack);
            const std::size_t ahead = ring ? count - 1 : count - 1 - i;
            for (std::size_t k = 1; k <= ahead; ++k) {
                const SweepTrack& b = m_sweep[i + k < count ? i + k : i + k - count];
                double distance = b.ring - a.ring;
                if (ring && distance < 0.0) distance += n;
                if (distance > reachA) break;
                if (!mayTouch(a, b, distance)) continue;
                testPair(a.index, b.index, step);
            }
        }
    }

    // A hidden track lives on only inside the peak of a track that is seen.
    for (Record& r : m_alive) {
        if (!r.visible && (!r.touchesVisible || r.hiddenCalls > m_settings.maxHiddenCalls)) r.alive = false;
    }
}

void SolitonTracker::sortForSweep() {
    const std::size_t count = m_alive.size();
    if (m_ringOrder.size() > count) m_ringOrder.clear();
    for (std::size_t i = m_ringOrder.size(); i < count; ++i) m_ringOrder.push_back(i);
    m_sweep.clear();
    bool comparable = true;
    for (const std::size_t index : m_ringOrder) {
        const Record& r = m_alive[index];
        const double ring = ringPosition(r.framePosition);
        comparable = comparable && ring == ring;
        m_sweep.push_back({ring, r.framePosition, r.previousFramePosition,
                           r.visible ? r.amplitude : r.referenceAmplitude, index, r.hasPrevious});
    }
    const auto before = [](const SweepTrack& a, const SweepTrack& b) { return a.ring < b.ring; };
    if (comparable) {
        // The tracks barely change places from call to call: the last call's
        // order, put right by insertion, costs about one pass. Tracks at one
        // place may come out in another order than a full sort would give
        // them, which changes nothing: the sweep meets the same pairs, and a
        // pair at one place is in contact whichever of the two comes first.
        for (std::size_t i = 1; i < count; ++i) {
            if (!before(m_sweep[i], m_sweep[i - 1])) continue;
            const SweepTrack moving = m_sweep[i];
            std::size_t j = i;
            do {
                m_sweep[j] = m_sweep[j - 1];
                --j;
            } while (j > 0 && before(moving, m_sweep[j - 1]));
            m_sweep[j] = moving;
        }
    } else {
        // A place that is NaN orders nothing: the order of a full sort from
        // the order of m_alive, as the sweep has always had it.
        std::sort(m_sweep.begin(), m_sweep.end(),
                  [](const SweepTrack& a, const SweepTrack& b) { return a.index < b.index; });
        std::sort(m_sweep.begin(), m_sweep.end(), before);
    }
    for (std::size_t i = 0; i < count; ++i) m_ringOrder[i] = m_sweep[i].index;
}

void SolitonTracker::testPair(std::size_t ia, std::size_t ib, std::int64_t step) {
    Record& a = m_alive[ia];
    Record& b = m_alive[ib];
    // The pair's entry is looked up only when it matters: most pairs a
    // sweep meets are neither in contact nor near enough to be.
    const std::uint64_t key = pairKey(a.id, b.id);
    auto it = m_pairs.end();
    bool lookedUp = false;
    const auto wasInContact = [&] {
        if (!lookedUp) {
            it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                  [](const PairContact& p, std::uint64_t k) { return p.key < k; });
            lookedUp = true;
        }
        return it != m_pairs.end() && it->key == key;
    };

    const double offset = wrapOffset(a.framePosition - b.framePosition);
    const double distance = std::abs(offset);
    bool contact;
    if (balls()) {
        const double lengthA = a.visible ? a.amplitude : a.referenceAmplitude;
        const double lengthB = b.visible ? b.amplitude : b.referenceAmplitude;
        const double gap = distance - 0.5 * (lengthA + lengthB);
        contact = gap < (offset < 0.0 ? lengthA : lengthB);
    } else {
        contact =
            distance < m_settings.collisionDistance ||
            (wasInContact() && distance < std::max(m_settings.collisionDistance, m_settings.releaseDistance));
    }
    if (!contact && a.hasPrevious && b.hasPrevious) {
        // Passed each other since the last call: the offset went through 0.
        const double before = wrapOffset(a.previousFramePosition - b.previousFramePosition);
        const double after = before + ((a.framePosition - a.previousFramePosition) -
                                       (b.framePosition - b.previousFramePosition));
        contact = before * after <= 0.0;
    }
    if (!contact) return;

    a.touching = true;
    b.touching = true;
    a.touchesVisible = a.touchesVisible || b.visible;
    b.touchesVisible = b.touchesVisible || a.visible;
    if (wasInContact()) {
        it->seen = true;
        if (distance < it->closestDistance) {
            it->closestDistance = distance;
            it->closestStep = step;
        }
    } else {
        m_pairs.insert(it, PairContact{key, std::min(ia, ib), std::max(ia, ib), step, distance, true});
    }
}

void SolitonTracker::updateContacts(std::int64_t step) {
    for (Record& r : m_alive) {
        if (!r.alive) continue;
        if (r.touching) {
            if (r.inContact) {
                r.contacts.back().lastStep = step;
            } else {
                r.contacts.push_back({step, step});
                r.pastCoSpread += r.stretches.back().fit.coSpread;
                r.pastStepSpread += r.stretches.back().fit.stepSpread;
                r.stretches.emplace_back();
                dropOldContacts(r);
            }
        } else if (r.visible) {
            r.stretches.back().add(step, r.position, r.amplitude, !balls());
            r.isolatedSightings = std::min(r.isolatedSightings + 1, kAmplitudeMemory);
            r.referenceAmplitude += (r.amplitude - r.referenceAmplitude) / double(r.isolatedSightings);
        }
        r.inContact = r.touching;
    }
}

void SolitonTracker::listIds() {
    m_ids.clear();
    for (const Record& r : m_alive) m_ids.push_back(r.id);
}

SolitonTracker::Record* SolitonTracker::aliveRecord(int id) {
    // m_alive stays in order of id: new tracks get rising ids and go at the
    // back, and ended ones leave by a stable partition.
    // m_ids holds their ids, in the same order.
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id) return nullptr;
    Record& r = m_alive[std::size_t(it - m_ids.begin())];
    return r.alive ? &r : nullptr;
}

void SolitonTracker::updatePairs() {
    std::erase_if(m_pairs, [this](const PairContact& pair) {
        Record* a = &m_alive[pair.low];
        Record* b = &m_alive[pair.high];
        if (!a->alive || !b->alive) return true;  // one of them ended: merged for good or gone, no collision
        if (pair.seen) return false;
        // Apart again: a collision of each with the other, filed under the
        // contact of each track that held their closest approach.
        if (!balls()) {
            // Pulses that never part for long enough leave their checks
            // pending; the oldest go first.
            if (m_checks.size() >= kMostChecks) m_checks.erase(m_checks.begin());
            m_checks.push_back({a->id, b->id, a->referenceAmplitude, b->referenceAmplitude, m_lastStep});
        }
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            std::size_t k = self->contacts.size();
            while (k > 0 && self->contacts[k - 1].firstStep > pair.closestStep) --k;
            self->collisions.push_back(
                {other->id, pair.closestStep, self->droppedContacts + (k > 0 ? k - 1 : 0)});
            dropOldContacts(*self);
        }
        return true;
    });
}

// A lattice pulse's height stays within a fraction of a percent while it is
// on its own, and two solitons that collide differ in height (the taller
// catches up), so after a contact the heights tell who is who, whatever
// peaks the tracks followed through it: two pulses of close heights trade
// them, and three at once mix them. Heights are compared over the first
// sightings on their own after the contact (a mean, so that a hop caught
// mid-way does not count) while the two stay apart, against the heights
// from before it. Narrow pulses three sites apart do not touch, so the two
// need not be isolated from everyone else, only from each other.
void SolitonTracker::checkIdentities() {
    const double apart = std::max(m_settings.collisionDistance, m_settings.releaseDistance);
    std::erase_if(m_checks, [this, apart](IdentityCheck& check) {
        Record* a = aliveRecord(check.a);
        Record* b = aliveRecord(check.b);
        if (a == nullptr || b == nullptr) return true;
        if (!a->visible || !b->visible || std::abs(wrapOffset(a->position - b->position)) < apart)
            return false;
        const auto steady = [](double now, double first) {
            return std::abs(now - first) <= kSteadyHeight * first;
        };
        if (check.seen == 0 || !steady(a->amplitude, check.firstA) || !steady(b->amplitude, check.firstB)) {
            check.firstA = a->amplitude;
            check.firstB = b->amplitude;
            check.sumA = 0.0;
            check.sumB = 0.0;
            check.seen = 0;
        }
        check.sumA += a->amplitude;
        check.sumB += b->amplitude;
        if (++check.seen < kIdentitySightings) return false;
        const double heightA = check.sumA / double(check.seen);
        const double heightB = check.sumB / double(check.seen);
        const auto mismatch = [](double seen, double expected) {
            return std::abs(std::log(std::max(seen, 1e-300) / std::max(expected, 1e-300)));
        };
        const double kept = mismatch(heightA, check.heightA) + mismatch(heightB, check.heightB);
        const double crossed = mismatch(heightA, check.heightB) + mismatch(heightB, check.heightA);
        if (kept - crossed > kIdentityMargin) swapSolitons(*a, *b, check.since);
        return true;
    });
}

// The two tracks go on with each other's soliton: what each followed since
// the contact ended becomes the other's.
void SolitonTracker::swapSolitons(Record& a, Record& b, std::int64_t since) const {
    std::swap(a.position, b.position);
    std::swap(a.amplitude, b.amplitude);
    std::swap(a.predicted, b.predicted);
    std::swap(a.framePosition, b.framePosition);
    std::swap(a.previousFramePosition, b.previousFramePosition);
    std::swap(a.hasPrevious, b.hasPrevious);
    std::swap(a.visible, b.visible);
    std::swap(a.seenLastCall, b.seenLastCall);
    std::swap(a.lastSeenStep, b.lastSeenStep);
    std::swap(a.hiddenCalls, b.hiddenCalls);
    std::swap(a.stretches.back(), b.stretches.back());
    std::swap(a.referenceAmplitude, b.referenceAmplitude);
    std::swap(a.isolatedSightings, b.isolatedSightings);
    const auto tailOf = [since](const std::vector<TrackPoint>& points) {
        return std::partition_point(points.begin(), points.end(),
                                    [since](const TrackPoint& p) { return p.step <= since; }) -
               points.begin();
    };
    const auto tailA = tailOf(a.points);
    const auto tailB = tailOf(b.points);
    std::vector<TrackPoint> movedA(a.points.begin() + tailA, a.points.end());
    a.points.resize(std::size_t(tailA));
    a.points.insert(a.points.end(), b.points.begin() + tailB, b.points.end());
    b.points.resize(std::size_t(tailB));
    b.points.insert(b.points.end(), movedA.begin(), movedA.end());
}

// Past the limit, the older half of the collisions goes, and with them the
// contacts and stretches no kept collision refers to. Their stretches' sums
// stay, so speed and amplitude still come from every sighting. Halving keeps
// the cost of dropping to a constant per collision.
void SolitonTracker::dropOldContacts(Record& r) const {
    const std::size_t most = std::max<std::size_t>(m_settings.maxCollisionsPerTrack, 1);
    if (r.collisions.size() > most)
        r.collisions.erase(r.collisions.begin(), r.collisions.end() - std::ptrdiff_t(most / 2 + 1));
    // Contacts without a collision (a pair that merged) count against the
    // limit too, or they would grow without one.
    if (r.contacts.size() <= 2 * most) return;
    std::size_t oldestUsed = r.droppedContacts + r.contacts.size() - most;
    for (const CollisionMark& mark : r.collisions) oldestUsed = std::min(oldestUsed, mark.contact);
    const std::size_t drop = oldestUsed - r.droppedContacts;
    for (std::size_t k = 0; k < drop; ++k) {
        const Stretch& s = r.stretches[k];
        r.droppedIsolated += s.fit.count;
        r.droppedAmplitudeSum += s.fit.meanAmplitude * double(s.fit.count);
        r.droppedWholeCount += s.wholeCount;
        r.droppedWholeAmplitude += s.wholeAmplitude;
        r.droppedFits.add(s.fit);
        r.droppedHops.add(s.hops);
    }
    r.contacts.erase(r.contacts.begin(), r.contacts.begin() + std::ptrdiff_t(drop));
    r.stretches.erase(r.stretches.begin(), r.stretches.begin() + std::ptrdiff_t(drop));
    r.droppedContacts += drop;
}

void SolitonTracker::retireEnded() {
    // The tracks alive keep their order, and the ended ones go in theirs.
    constexpr std::size_t kEnded = std::numeric_limits<std::size_t>::max();
    const std::size_t count = m_alive.size();
    m_newIndex.resize(count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = m_alive[i];
        if (r.alive) {
            if (kept != i) m_alive[kept] = std::move(r);
            m_newIndex[i] = kept++;
            continue;
        }
        m_newIndex[i] = kEnded;
        m_ended.push_back(std::move(r));
        if (m_ended.size() > m_settings.maxEndedTracks) m_ended.pop_front();
    }
    if (kept == count) return;
    m_alive.erase(m_alive.begin() + std::ptrdiff_t(kept), m_alive.end());
    // Pairs hold only tracks alive (updatePairs dropped the others).
    for (PairContact& pair : m_pairs) {
        pair.low = m_newIndex[pair.low];
        pair.high = m_newIndex[pair.high];
    }
    std::erase_if(m_ringOrder, [this](std::size_t i) { return m_newIndex[i] == kEnded; });
    for (std::size_t& i : m_ringOrder) i = m_newIndex[i];
}

void SolitonTracker::endAll() {
    for (Record& r : m_alive) r.alive = false;
    m_pairs.clear();
    retireEnded();
}

// --- Reports -----------------------------------------------------------------

namespace {

// The speed of a track and its standard error: from the timed hops when
// they leave a scatter to judge it by, else from the positions.
std::pair<double, double> speedOf(const ParallelLines& fits, const ParallelLines& hops) {
    const double stepsPerSite = hops.slope();
    if (hops.count - hops.lines - 1 >= 1 && std::isfinite(stepsPerSite) && stepsPerSite != 0.0) {
        // v = 1/T, so the error of v is that of T over T^2.
        return {1.0 / stepsPerSite, hops.slopeError() / (stepsPerSite * stepsPerSite)};
    }
    return {fits.slope(), fits.slopeError()};
}

// Two parallel lines, one through each stretch, with the slope fitted to
// both together: the shift is the offset between them, in the fit's
// "position" per unit of its "step", and its standard error.
std::pair<double, double> offsetBetween(const LineFit& before, const LineFit& after) {
    ParallelLines both;
    both.add(before);
    both.add(after);
    if (before.count == 0 || after.count == 0 || !(both.stepSpread > 0.0)) return {kNaN, kNaN};
    const double slope = both.slope();
    const double stepGap = after.meanStep - before.meanStep;
    const double shift = (after.meanPosition - before.meanPosition) - slope * stepGap;
    const double variance =
        both.residualVariance() *
        (1.0 / double(before.count) + 1.0 / double(after.count) + stepGap * stepGap / both.stepSpread);
    return {shift, std::sqrt(variance)};
}

}  // namespace

void SolitonTracker::Stretch::add(std::int64_t step, double position, double amplitude, bool timeHops) {
    fit.add(step, position, amplitude);
    if (timeHops && seen && position != lastPosition) {
        // Every half site m + 0.5 passed since the last sighting, in the
        // order passed. A pulse that wobbles back over the half site it just
        // passed does not pass it again.
        const bool up = position > lastPosition;
        const double low = std::min(position, lastPosition);
        const double high = std::max(position, lastPosition);
        const auto first = static_cast<long long>(std::floor(low - 0.5)) + 1;
        const auto last = static_cast<long long>(std::floor(high - 0.5));
        for (long long k = 0; k <= last - first; ++k) {
            const long long m = up ? first + k : last - k;
            if (hopped && m == lastHop) continue;
            const double fraction = (double(m) + 0.5 - lastPosition) / (position - lastPosition);
            hops.add(m, double(lastStep) + fraction * double(step - lastStep), 0.0);
            // The sightings between two hops make one whole hop.
            if (hopped) {
                wholeAmplitude += pendingAmplitude;
                wholeCount += pendingCount;
            }
            pendingAmplitude = 0.0;
            pendingCount = 0;
            lastHop = m;
            hopped = true;
        }
    }
    pendingAmplitude += amplitude;
    ++pendingCount;
    seen = true;
    lastStep = step;
    lastPosition = position;
}

bool SolitonTracker::reported(const Record& r) const {
    // A box-ball block is exact: no ripple ever makes one.
    return balls() || r.lastSeenStep - r.firstStep >= m_settings.minLifetime;
}

Track SolitonTracker::toTrack(const Record& r) const {
    Track t;
    t.id = r.id;
    t.firstStep = r.firstStep;
    t.lastStep = r.lastSeenStep;
    t.alive = r.alive;
    t.points = r.points;

    std::int64_t isolated = r.droppedIsolated;
    double amplitudeSum = r.droppedAmplitudeSum;
    std::int64_t wholeCount = r.droppedWholeCount;
    double wholeAmplitude = r.droppedWholeAmplitude;
    ParallelLines fits = r.droppedFits;
    ParallelLines hops = r.droppedHops;
    for (const Stretch& s : r.stretches) {
        isolated += s.fit.count;
        amplitudeSum += s.fit.meanAmplitude * double(s.fit.count);
        wholeCount += s.wholeCount;
        wholeAmplitude += s.wholeAmplitude;
        fits.add(s.fit);
        hops.add(s.hops);
    }
    t.meanAmplitude = wholeCount > 0 ? wholeAmplitude / double(wholeCount)
                      : isolated > 0 ? amplitudeSum / double(isolated)
                                     : r.allSightings.meanAmplitude;
    std::tie(t.speed, t.speedError) = speedOf(fits, hops);

    for (const CollisionMark& mark : r.collisions) {
        const Stretch& before = r.stretches[mark.contact - r.droppedContacts];
        const Stretch& after = r.stretches[mark.contact - r.droppedContacts + 1];
        // By the hops where both stretches have one: their lines are free of
        // the wobble within a hop. Steps per site there, so the offset in
        // steps over the steps per site is the shift in sites, against.
        auto [shift, error] = offsetBetween(before.hops, after.hops);
        ParallelLines both;
        both.add(before.hops);
        both.add(after.hops);
        const double stepsPerSite = both.slope();
        if (std::isfinite(shift) && std::isfinite(error) && std::isfinite(stepsPerSite) &&
            stepsPerSite != 0.0) {
            shift = -shift / stepsPerSite;
            error = error / std::abs(stepsPerSite);
        } else {
            std::tie(shift, error) = offsetBetween(before.fit, after.fit);
        }
        t.collisions.push_back({mark.otherId, mark.step, shift, error});
    }
    return t;
}

std::vector<Track> SolitonTracker::tracks() const {
    std::vector<Track> out;
    out.reserve(m_ended.size() + m_alive.size());
    for (const Record& r : m_ended)
        if (reported(r)) out.push_back(toTrack(r));
    for (const Record& r : m_alive)
        if (reported(r)) out.push_back(toTrack(r));
    std::sort(out.begin(), out.end(), [](const Track& a, const Track& b) { return a.id < b.id; });
    // Collisions with a track too young to be reported are left out with it.
    if (m_settings.minLifetime > 0) {
        std::vector<int> ids;
        ids.reserve(out.size());
        for (const Track& t : out) ids.push_back(t.id);
        for (Track& t : out)
            std::erase_if(t.collisions, [&ids](const Collision& c) {
                return !std::binary_search(ids.begin(), ids.end(), c.otherId);
            });
    }
    return out;
}

}  // namespace lattirune

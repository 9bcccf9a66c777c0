#pragma once

// The tracker as it was before its fast paths: every pair tested by
// reductions of unwrapped positions, candidates sorted in full, the profile
// copied twice over and scanned from its lowest site. Kept only to show that
// the fast paths give the same tracks to the bit.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/soliton_peaks.h"
#include "analysis/soliton_tracker.h"
#include "analysis/track.h"

namespace lattirune::reference {

// The peak finder of those days.
void FindProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks);

class ReferenceTracker {
public:
    explicit ReferenceTracker(const TrackerSettings& settings = {});

    // One tick of a lattice run: profile y(0 ... N-1) on a ring of N sites,
    // step the lattice's step count.
    void observe(std::span<const double> profile, std::int64_t step);
    // One tick of a box-ball run: cells[0 ... N-1], 0 empty; a soliton is a
    // block of consecutive balls. On a periodic row (ring) the last box is
    // followed by the first: a block may span the seam, and positions are
    // unwrapped across it as on the lattice's ring.
    void observeCells(std::span<const std::uint8_t> cells, std::int64_t step, bool ring = false);

    // Every track kept, ended and alive, in order of id.
    std::vector<Track> tracks() const;
    // Forgets every track; ids start again at 1.
    void reset();

    const TrackerSettings& settings() const { return m_settings; }
    // The rules for spurious peaks and tracks may change during a run: new
    // peaks go by the new rule, and tracks() reports by the new lifetime.
    void setSpuriousRule(const SpuriousRule& rule) {
        m_settings.peaks.spreadFactor = rule.spreadFactor;
        m_settings.minLifetime = rule.minLifetime;
    }
    SpuriousRule spuriousRule() const { return {m_settings.peaks.spreadFactor, m_settings.minLifetime}; }

private:
    // The lattice's ring of sites, the box-ball row, or the row closed into a ring.
    enum class Geometry { None, Ring, Row, BallRing };
    bool wraps() const { return m_geometry == Geometry::Ring || m_geometry == Geometry::BallRing; }
    bool balls() const { return m_geometry == Geometry::Row || m_geometry == Geometry::BallRing; }

    // Steps of one contact of a track with any other (overlapping contacts
    // with several tracks make one).
    struct Contact {
        std::int64_t firstStep;
        std::int64_t lastStep;
    };
    struct CollisionMark {
        int otherId;
        std::int64_t step;
        std::size_t contact;  // index of the track's contact it belongs to, counting dropped ones
    };
    // One isolated stretch of a track: its sightings, and the hops timed in it.
    struct Stretch {
        LineFit fit;   // (step, position, amplitude) of each isolated sighting
        LineFit hops;  // (half site passed, step it was passed at) of each hop
        std::int64_t lastStep = 0;
        double lastPosition = 0.0;
        long long lastHop = 0;  // the half site passed last: lastHop + 0.5
        bool seen = false;      // lastStep and lastPosition hold a sighting
        bool hopped = false;    // lastHop holds a hop
        // Amplitudes since the last hop, and those of the whole hops between
        // the first hop and the last.
        double pendingAmplitude = 0.0;
        std::int64_t pendingCount = 0;
        double wholeAmplitude = 0.0;
        std::int64_t wholeCount = 0;

        void add(std::int64_t step, double position, double amplitude, bool timeHops);
    };
    struct Record {
        int id = 0;
        std::int64_t firstStep = 0;
        std::int64_t lastSeenStep = 0;
        std::vector<TrackPoint> points;
        std::int64_t keepEvery = 1;  // sightings per kept point
        std::int64_t sightings = 0;
        std::vector<Contact> contacts;
        // Isolated stretches: stretches[k] lies before contacts[k], the last
        // one after the last contact (always contacts.size() + 1 of them).
        std::vector<Stretch> stretches;
        double pastCoSpread = 0.0;    // LineFit::coSpread of the stretches before the last
        double pastStepSpread = 0.0;  // LineFit::stepSpread of the stretches before the last
        // The oldest contacts and their stretches, dropped with the
        // collisions that referred to them: how many, and their stretches'
        // sums, added in the order toTrack adds the kept ones.
        std::size_t droppedContacts = 0;
        std::int64_t droppedIsolated = 0;
        double droppedAmplitudeSum = 0.0;
        std::int64_t droppedWholeCount = 0;
        double droppedWholeAmplitude = 0.0;
        ParallelLines droppedFits;
        ParallelLines droppedHops;
        // Isolated sightings so far: their count gives the weight of the
        // newest one in referenceAmplitude.
        std::int64_t isolatedSightings = 0;
        LineFit allSightings;  // every sighting: the fallback of speed and amplitude
        std::vector<CollisionMark> collisions;
        bool alive = true;

        // Following.
        double position = 0.0;            // unwrapped position at lastSeenStep
        double amplitude = 0.0;           // amplitude at lastSeenStep
        double referenceAmplitude = 0.0;  // averaged over isolated sightings; frozen in contact
        double predicted = 0.0;           // unwrapped position expected at this call's step
        double framePosition = 0.0;       // this call's position: seen, or predicted while hidden
        double previousFramePosition = 0.0;
        bool hasPrevious = false;  // previousFramePosition is from the call before
        bool visible = true;       // took a peak in this call
        bool seenLastCall = true;  // took a peak in the call before
        bool inContact = false;    // in contact at this call (after the contact pass)
        bool touching = false;     // scratch of the contact pass
        bool touchesVisible = false;
        int hiddenCalls = 0;
    };
    // Two tracks in contact now.
    struct PairContact {
        std::uint64_t key;  // low id << 32 | high id: the sort key of m_pairs
        std::int64_t closestStep;
        double closestDistance;
        bool seen;  // scratch: still in contact at this call
    };
    // Two tracks whose contact ended: once each has been seen on its own a
    // while, their heights tell whether they came out with each other's
    // soliton.
    struct IdentityCheck {
        int a;
        int b;
        double heightA;  // reference amplitudes from before the contact
        double heightB;
        std::int64_t since;  // the step the contact ended
        // Amplitudes of each seen since, apart by the release distance, as
        // long as neither changed much (a third pulse may still be at work).
        double sumA = 0.0;
        double sumB = 0.0;
        double firstA = 0.0;
        double firstB = 0.0;
        std::int64_t seen = 0;
    };
    struct Candidate {
        double cost;
        std::size_t track;
        std::size_t peak;
        double offset;
    };

    bool repeatsLastCall(Geometry geometry, std::size_t sites, std::int64_t step) const;
    void advance(Geometry geometry, int sites, std::int64_t step);
    void linkPeaks(std::int64_t step);
    void findGroups();
    // Whether the taller track of a pair in contact takes the taller of two
    // peaks: when that is also the nearer pairing, or the heights fit it
    // clearly better than the crossed one.
    double costOf(const Record& r, const SolitonPeak& peak, double offset) const;
    bool heightsDecide(std::size_t tall, std::size_t small, std::size_t tallPeak,
                       std::size_t smallPeak) const;
    void takePeak(std::size_t track, std::size_t peak, double offset, std::int64_t step);
    template <typename Visit>
    void forPeaksNear(double predicted, double gate, Visit&& visit) const;
    void findContacts(std::int64_t step);
    void testPair(Record& a, Record& b, std::int64_t step);
    void updateContacts(std::int64_t step);
    void updatePairs();
    void checkIdentities();
    void swapSolitons(Record& a, Record& b, std::int64_t since) const;
    void retireEnded();
    void endAll();
    Record* aliveRecord(int id);

    double wrapOffset(double d) const;
    double ringPosition(double u) const;
    double gateOf(const Record& r) const;
    double priorSpeed(const Record& r) const;
    double velocityOf(const Record& r) const;
    void keepPoint(Record& r, const TrackPoint& point) const;
    void dropOldContacts(Record& r) const;
    Track toTrack(const Record& r) const;
    bool reported(const Record& r) const;

    TrackerSettings m_settings;
    Geometry m_geometry = Geometry::None;
    int m_sites = 0;
    std::int64_t m_lastStep = 0;
    int m_nextId = 1;
    std::vector<Record> m_alive;
    std::deque<Record> m_ended;
    std::vector<PairContact> m_pairs;
    std::vector<IdentityCheck> m_checks;

    // Working rows, kept between calls so that calls do not allocate.
    PeakScratch m_scratch;
    std::vector<SolitonPeak> m_peaks;
    std::vector<Candidate> m_candidates;
    std::vector<std::uint8_t> m_peakTaken;
    std::vector<std::uint8_t> m_trackTaken;
    std::vector<std::size_t> m_order;
    std::vector<double> m_ringPositions;              // per track, by index in m_alive
    std::vector<std::size_t> m_group;                 // union-find parent, then group root, per track
    std::vector<std::pair<int, std::size_t>> m_byId;  // (id, index in m_alive), sorted
    std::vector<std::size_t> m_groupSize;             // tracks per group root
    std::vector<std::size_t> m_members;
    std::vector<std::size_t> m_groupPeaks;
};

}  // namespace lattirune::reference

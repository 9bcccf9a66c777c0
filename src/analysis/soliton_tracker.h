#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/soliton_peaks.h"
#include "analysis/track.h"

namespace lattirune {

struct TrackerSettings {
    PeakRule peaks;  // which maxima of a profile are solitons (box-ball blocks always are)

    // Sites: how far from its predicted position a track still takes a peak.
    // In box-ball rows the track's length is added twice over, the most a
    // collision can move a block away from its free path.
    double gateDistance = 3.0;
    // Sites between two profile tracks below which they come into contact.
    // The lattice's pulses are one or two sites wide and move each other only
    // when about two sites apart; four leaves room for the half site by which
    // a hopping pulse's position wobbles.
    double collisionDistance = 4.0;
    // Sites two profile tracks in contact must move apart before the contact
    // ends. Pulses that drift apart slowly wobble across any single threshold
    // for many ticks; without this margin each crossing would count as a
    // collision of its own.
    double releaseDistance = 5.0;
    // In box-ball rows neither distance applies: two blocks are in contact
    // when the gap in front of the rear one is shorter than the rear block,
    // so that the next step cannot move it freely.

    // Sightings kept per track (24 bytes each) before they are thinned out
    // (see Track::points); at least 2.
    std::size_t maxPointsPerTrack = 4096;
    // Collisions kept per track (see Track::collisions); at least 1. On a
    // ring two blocks collide again on every lap, for as long as the run goes.
    std::size_t maxCollisionsPerTrack = 4096;
    // Ended tracks kept; beyond it the oldest is dropped.
    std::size_t maxEndedTracks = 1000;
    // Calls a track may stay hidden inside a neighbour's peak before it ends.
    int maxHiddenCalls = 1000;
    // Steps from its first sighting to its last that a track needs before
    // it is reported: a ripple that a collision throws up for a moment is no
    // soliton. Younger tracks are followed all the same (they may grow old
    // enough) but left out of tracks(), and so are the collisions with them.
    // Box-ball blocks are always reported.
    std::int64_t minLifetime = 0;
};

// What the laboratory's tracker takes for noise rather than a soliton: a
// peak below spreadFactor times the background's spread (PeakRule), and a
// track that lived fewer than minLifetime steps (TrackerSettings).
struct SpuriousRule {
    double spreadFactor = 0.0;
    std::int64_t minLifetime = 0;
};

// The laboratory's rule unless the user sets another: a track must live 500
// steps, a hundred ticks of five steps (a soliton of the examples lives for
// thousands; a ripple that a collision or a dispersing tail throws up, for
// tens). The spread rule is off: on a ring as crowded as that of "5)
// Korteweg-de Vries eq." the tails raise the spread to the height of its
// smaller solitons, which it would then lose.
inline constexpr SpuriousRule kDefaultSpuriousRule{0.0, 500};

// Follows the solitons of one run from tick to tick.
//
// Each call finds the solitons of the profile or row and links them to the
// tracks of the previous calls. Every track predicts its position at the new
// step from its speed so far (a box-ball block starts at its length per step,
// a lattice pulse at rest). A track on its own takes the nearest peak within
// the gate of its prediction, nearest pairs first; on the lattice a peak of
// another height than the track's counts as further off (a lone pulse keeps
// its height within a fraction of a percent, so in a crowd of narrow pulses
// the height tells whose a peak is). Two tracks in contact with each other
// only share the peaks near either of them by height: the taller track (by
// its amplitude before the contact) takes the taller peak when the heights
// clearly say so, else each the nearer. So when a tall pulse overtakes a
// small one, the tall track stays with the tall pulse, whether the two swap
// places in a jump or stay put and trade heights as KdV solitons of close
// heights do. Three or more tracks in contact go by the nearest peak. After
// every collision on the lattice the two tracks' heights, once steady and
// apart, are compared with those from before it: a pair that came out with
// each other's soliton trades what it followed since (see checkIdentities).
// Positions are unwrapped across the ring's seam: a track that passes site
// N - 1 goes on at N, N + 1, ...
//
// A track that gets no peak is hidden while its predicted position stays in
// contact with a track that did get one (the two peaks merged into one); the
// taller of the two keeps the merged peak, and the hidden one takes the
// smaller peak again when the merged one splits. A track that gets no peak
// and is near no other ends at its last sighting; a peak that no track takes
// starts a new track.
//
// Two tracks come into contact within the collision distance, or when they
// passed each other since the last call, and leave it beyond the release
// distance; a contact that ends with both tracks alive is a collision of each
// with the other. A sighting outside any contact is isolated (in box-ball rows
// also: the block's next free step stays within the row); speeds and phase
// shifts are fitted to isolated sightings only.
//
// A call at the same step as the previous one is ignored (a preview draws
// without stepping). A call at an earlier step, on another number of sites or
// in the other mode starts a new run: every track alive ends first.
//
// Memory: 24 bytes per kept sighting, at most maxPointsPerTrack (4096) per
// track, so at most 96 KiB of points per track; besides about 300 bytes per
// track and 250 per contact, of which at most about 2 x maxCollisionsPerTrack
// are kept, and at most 256 pending identity checks of 80 bytes. At most
// maxEndedTracks ended tracks are kept.
// Instances share nothing: one per laboratory.
class SolitonTracker {
public:
    explicit SolitonTracker(const TrackerSettings& settings = {});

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
        // Where the two are in m_alive (the low id first): kept up to date
        // as tracks leave it (retireEnded).
        std::size_t low;
        std::size_t high;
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
        bool firstOfTrack;  // the track's first candidate under linkPeaks' order
    };
    // What the contact sweep reads of a track, gathered in ring order so
    // that the sweep walks one short row instead of the tracks' records.
    struct SweepTrack {
        double ring;      // place on the ring (the position itself in a row)
        double frame;     // Record::framePosition
        double previous;  // Record::previousFramePosition
        double length;    // box-ball rows: the block's length, seen or remembered
        std::size_t index;
        bool hasPrevious;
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
    // Buckets of equal width over the row, about a peak each, with the first
    // peak at or after each: where a gate's peaks start, without a search.
    void indexPeaks();
    std::size_t peakBucket(double x) const;
    // The first peak at or after low (of a binary search in position).
    std::size_t firstPeakFrom(double low) const;
    template <typename Visit>
    void forPeaksNear(double predicted, double gate, Visit&& visit) const;
    void findContacts(std::int64_t step);
    // False when the sweep's ring distance shows that testPair would find
    // the two neither in contact nor past each other.
    bool mayTouch(const SweepTrack& a, const SweepTrack& b, double distance) const;
    // Tracks ia and ib of m_alive, in the order the sweep meets them.
    void testPair(std::size_t ia, std::size_t ib, std::int64_t step);
    // m_sweep and m_ringOrder: the tracks by their place on the ring.
    void sortForSweep();
    void updateContacts(std::int64_t step);
    void updatePairs();
    void checkIdentities();
    void swapSolitons(Record& a, Record& b, std::int64_t since) const;
    void retireEnded();
    void endAll();
    // m_ids from m_alive, which is in order of id (see aliveRecord).
    void listIds();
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
    double m_siteInverse = 0.0;  // 1 / m_sites, for RingRemainder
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
    std::vector<std::size_t> m_peakBuckets;  // indexPeaks: each bucket's first peak
    double m_bucketScale = 0.0;              // buckets per site
    bool m_peaksIndexed = false;             // else the peaks are out of order: searched
    std::vector<std::size_t> m_peakFirst;    // per peak, its first candidate (linkPeaks)
    // The tracks by place on the ring at the last call, as indices in
    // m_alive: nearly the order of this call, which the sweep repairs.
    std::vector<std::size_t> m_ringOrder;
    std::vector<SweepTrack> m_sweep;
    std::vector<std::size_t> m_newIndex;   // retireEnded: each track's place after it
    std::vector<std::size_t> m_group;      // union-find parent, then group root, per track
    std::vector<int> m_ids;                // the ids of m_alive, in its order (listIds)
    std::vector<std::size_t> m_groupSize;  // tracks per group root
    std::vector<std::size_t> m_members;
    std::vector<std::size_t> m_groupPeaks;
};

}  // namespace lattirune

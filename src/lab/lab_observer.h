#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/soliton_tracker.h"
#include "analysis/spacetime_history.h"

// What follows a laboratory's runs tick by tick. The laboratory tells its
// observers what a tick did and knows nothing of what they make of it, so a
// new measurement or recorder is one more observer and no line of the tick.
namespace lattirune {

// What a tick that stepped left behind, as the laboratory holds it right
// after the tick. The spans are valid only during the call.
struct TickEvent {
    std::int64_t step = 0;                // tickCount, or the box-ball steps since "Go"
    bool boxBall = false;                 // the automaton's row stepped, not the lattice
    bool periodicRow = false;             // box-ball: the last box is followed by the first
    std::span<const double> profile;      // y(0) ... y(N-1)
    std::span<const std::uint8_t> cells;  // the N boxes of the row, 1 for a ball
};

class LabObserver {
public:
    virtual ~LabObserver() = default;
    // Whether it takes the ticks: an observer that is off is handed them and
    // ignores them, and a run that nobody watches need not hand them at all.
    bool on = false;
    // "Go": a run begins, its step count from 0.
    virtual void runStarted() = 0;
    // After each tick that stepped (a preview, a tick ended by the blow-up
    // warning or by a fault, and the frame recorder's steps are no such ticks).
    virtual void tickStepped(const TickEvent& event) = 0;
};

// The soliton tracker as an observer: off by default, so a laboratory nobody
// watches pays nothing for it. "Go" starts its tracks afresh.
class TrackingObserver final : public LabObserver {
public:
    TrackingObserver() { tracker.setSpuriousRule(kDefaultSpuriousRule); }

    SolitonTracker tracker;

    void runStarted() override { tracker.reset(); }
    void tickStepped(const TickEvent& event) override;
};

// The space-time history as an observer: one row per tick that stepped, the
// profile or the cells as 0 and 1. "Go" and a switch between the lattice and
// the row start it afresh. Off by default: a sweep's thousands of runs would
// each fill up to the memory bound for nobody.
//
// A copy of a laboratory takes the setting and the memory bound, not the
// rows: the window copies its laboratory at every action for undo, and a
// full history copied that often would be hundreds of megabytes each time.
//
// A ring or row longer than kSpaceTimeWidestRow is held decimated: its
// sites are split into kSpaceTimeWidestRow runs of consecutive sites, as
// even as they go, and each column holds the largest value of its run (for
// cells: 1 if the run holds a ball). So a picture of a ring of millions of
// sites costs what one of 4096 does, and a pulse narrower than a column
// still shows at its full height.
inline constexpr int kSpaceTimeWidestRow = 4096;

class SpaceTimeObserver final : public LabObserver {
public:
    SpaceTimeObserver() = default;
    SpaceTimeObserver(const SpaceTimeObserver& other);
    SpaceTimeObserver& operator=(const SpaceTimeObserver& other);
    SpaceTimeObserver(SpaceTimeObserver&&) = default;
    SpaceTimeObserver& operator=(SpaceTimeObserver&&) = default;

    bool cellRows = false;  // the rows held are box-ball cells
    SpaceTimeHistory history;
    // Sites of the ring whose rows are held: history.sites(), or more when
    // they are decimated (see firstSiteOfColumn).
    std::int64_t ringSites = 0;

    void runStarted() override { history.clear(); }
    void tickStepped(const TickEvent& event) override;

private:
    void addProfile(std::span<const double> profile, std::int64_t step);
    // Rows of the lattice and rows of cells are not one run, even of one
    // width, and neither are rings of two lengths decimated to one width.
    void takeRowsOf(bool cells, std::int64_t sites);

    std::vector<double> m_row;  // a decimated row or the cells as values, kept between ticks
};

}  // namespace lattirune

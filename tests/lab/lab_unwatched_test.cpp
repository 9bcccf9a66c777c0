/*
 * Checks that runTicks, which makes many ticks in one call, ends bit for bit where the same number
 * of plain tick() calls ends. unwatchedCases() lists set-ups with the way each should end; a
 * laboratory is prepared and started, then copied. plainTickRun drives one of the two and runTicks
 * the other. Model, controls, merged outcome, sums, tracks and space-time rows are then compared,
 * and expectRecordedRun holds the plain history to rules of its own, so that the two cannot agree
 * on a wrong one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/same_tracks.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab_compare.h"
#include "model/lattice_shared.h"

namespace lattirune::testing {
namespace {

// The step count stops at the largest 32-bit value, so a limit this large is out of its reach.
constexpr std::int64_t kUnlimitedSteps = std::numeric_limits<std::int64_t>::max();

// The plain loop runTicks stands for: tick() after tick() under the same
// conditions, the events of all merged.
Lab::TickRun plainTickRun(Lab& lab, std::int64_t ticks, std::int64_t stepLimit) {
    Lab::TickRun run;
    // The limit is looked at before a tick, not within it, so the last tick may run past it. With
    // 7 steps a tick and a limit of 5,000, tick 714 ends at 4,998, one more is made, and the run
    // ends at 5,005.
    while (run.ticks < ticks && lab.controls().running && lab.model().tickCount < stepLimit) {
        run.outcome = merged(run.outcome, lab.tick());
        ++run.ticks;
    }
    return run;
}

// ticks is the most a run may make. Rows that name a stop reason set it far beyond the tick where
// they should stop, so that the reason and not the number ends them.
struct UnwatchedCase {
    const char* what;
    std::function<void(Lab&)> prepare;  // before "Go"
    std::int64_t ticks;
    std::int64_t stepLimit = kUnlimitedSteps;
    StopReason stop = StopReason::None;  // how the plain loop ends, checked so the case means what it says
    bool outrunsHistory = false;         // the run makes more rows than the space-time history holds
    bool tracks = false;                 // the plain loop's tracker reports tracks
};

// Gives the rows write access to the model, past the laboratory's own actions, for states such as
// a divisor of 0.
ModelState& heldModel(Lab& lab) { return LabTestAccess::model(lab); }

// An example chosen and its first tick made, which runs the new choice.
void chooseExample(Lab& lab, int item) {
    (void)lab.selectExample(item);
    (void)lab.tick();
}

// The table is built once, on the first call. Its lambdas outlive the loops that make them, so
// they capture loop variables by value.
const std::vector<UnwatchedCase>& unwatchedCases() {
    static const std::vector<UnwatchedCase> rows = [] {
        std::vector<UnwatchedCase> r;
        r.push_back({"travel time: the pulse arrives",
                     [](Lab& lab) { (void)lab.travelTime(TravelTimeItem::SinglePulse); }, 100000,
                     kUnlimitedSteps, StopReason::Arrival});
        r.push_back({"pulse pair, two steps a tick: the pulse arrives",
                     [](Lab& lab) {
                         (void)lab.travelTime(TravelTimeItem::PulsePair);
                         (void)lab.tick();
                         // Written after the tick that runs the set-up, so nothing the set-up does
                         // can replace it.
                         heldModel(lab).stepsPerTick = 2;
                     },
                     100000, kUnlimitedSteps, StopReason::Arrival});
        r.push_back({"the step limit, met exactly",
                     [](Lab& lab) {
                         chooseExample(lab, 1);
                         heldModel(lab).stopTick = 2777;
                     },
                     100000, kUnlimitedSteps, StopReason::StepLimit});
        r.push_back({"a caller's limit, not a multiple of the steps of a tick",
                     [](Lab& lab) {
                         chooseExample(lab, 4);
                         heldModel(lab).stepsPerTick = 7;
                         // The row expects no stop reason at all: the caller's limit has to be
                         // what ends the run.
                         heldModel(lab).arrivalWatch = false;
                     },
                     100000, 5000});
        // The number of ticks has to stay above what the sum history holds, or the row no longer
        // covers a full history.
        r.push_back(
            {"more ticks than the sum history holds", [](Lab& lab) { chooseExample(lab, 2); }, 12345});
        r.push_back({"division by zero on the first step",
                     [](Lab& lab) {
                         heldModel(lab).smallCMode = true;
                         heldModel(lab).nDivisor = 0;
                         heldModel(lab).profile[4] = 1.0;
                     },
                     5000, kUnlimitedSteps, StopReason::Fault});
        r.push_back({"overflow deep in a stretch",
                     [](Lab& lab) {
                         // Ticks of many steps: the values overflow between two
                         // looks at the sum.
                         heldModel(lab).coefA = 1e150;
                         heldModel(lab).profile[3] = 1e-3;
                         heldModel(lab).profile[4] = 2e-3;
                         heldModel(lab).stepsPerTick = 50;
                     },
                     5000, kUnlimitedSteps, StopReason::Fault});
        r.push_back({"overflow on the first step, in the stepping itself",
                     [](Lab& lab) {
                         heldModel(lab).allowNegative = true;
                         // The product of this coefficient and the value -2.0 below is -2e308,
                         // already beyond the largest double of about 1.8e308. allowNegative keeps
                         // that value from being lost before it is used.
                         heldModel(lab).coefA = 1e308;
                         heldModel(lab).profile[3] = 1.0;
                         heldModel(lab).profile[4] = -2.0;
                     },
                     5000, kUnlimitedSteps, StopReason::Fault});
        r.push_back({"a sum that blows up at once", [](Lab& lab) { heldModel(lab).profile[0] = 20000.0; },
                     5000, kUnlimitedSteps, StopReason::BlowUp});
        r.push_back({"a sum that grows until it blows up",
                     [](Lab& lab) {
                         // Only the C term is left here, as in the overflow rows further down, but
                         // without allowNegative. The sum then grows until the warning, where
                         // theirs stays below it.
                         heldModel(lab).dropA = true;
                         heldModel(lab).dropB = true;
                         heldModel(lab).coefC = 0.5;
                         heldModel(lab).profile[0] = 1.0;
                     },
                     100000, kUnlimitedSteps, StopReason::BlowUp});
        r.push_back({"negative values kept, the flow reversed",
                     [](Lab& lab) {
                         chooseExample(lab, 3);
                         heldModel(lab).allowNegative = true;
                         heldModel(lab).flowSign = -1;
                     },
                     3000});
        // The watched site 300 lies far outside a ring of 40. The run must go its full 4,000 ticks
        // without an arrival and without reading beyond the ring.
        r.push_back({"the watched site beyond a short ring",
                     [](Lab& lab) {
                         (void)lab.travelTime(TravelTimeItem::SinglePulse);
                         (void)lab.tick();
                         (void)lab.setPoints(40);
                         (void)lab.setWatchedSite(300);
                     },
                     4000});
        r.push_back({"a ring longer than the stack rows",
                     [](Lab& lab) {
                         chooseExample(lab, 6);
                         (void)lab.setPoints(3 * kSiteCapacity + 5);
                         heldModel(lab).trackInvariants = false;
                     },
                     300});
        for (const std::int32_t threads : {1, 0}) {
            r.push_back({threads == 1 ? "a ring shared among no threads, too long to keep eight rows of"
                                      : "a ring shared among all cores, too long to keep eight rows of",
                         [threads](Lab& lab) {
                             chooseExample(lab, 6);
                             (void)lab.setPoints(kParallelRing + 3);
                             (void)lab.setStepThreads(threads);
                             heldModel(lab).trackInvariants = false;
                             heldModel(lab).stepsPerTick = 1;
                             // At one step a tick the limit comes after 11 of the 40 ticks
                             // offered, so the run ends by the limit and not by the number of
                             // ticks.
                             heldModel(lab).stopTick = 11;
                         },
                         40, kUnlimitedSteps, StopReason::StepLimit});
        }
        r.push_back({"the step count at its largest",
                     [](Lab& lab) {
                         chooseExample(lab, 1);
                         heldModel(lab).stepsPerTick = 3;
                         // "Go" starts the count from 0: a step limit of 0 asks the
                         // test to set it near the largest after "Go".
                         heldModel(lab).stopTick = 0;
                     },
                     5000, kUnlimitedSteps, StopReason::StepLimit});
        // trackInvariants and arrivalWatch stay as the example leaves them, so they are at work
        // beside the tracker. The tracked rows that follow turn both off.
        r.push_back({"watched: the tracker sees every tick",
                     [](Lab& lab) {
                         chooseExample(lab, 5);
                         lab.setTracking(true);
                     },
                     700, kUnlimitedSteps, StopReason::None, false, true});
        // The tracker alone, and with the history: they take every row the
        // ordinary ticks would give them.
        for (const bool recorded : {false, true}) {
            r.push_back({recorded ? "tracked and recorded: six solitons" : "tracked: six solitons",
                         [recorded](Lab& lab) {
                             chooseExample(lab, 5);
                             heldModel(lab).trackInvariants = false;
                             heldModel(lab).arrivalWatch = false;
                             lab.setTracking(true);
                             lab.setSpaceTimeRecording(recorded);
                         },
                         1500, kUnlimitedSteps, StopReason::None, false, true});
        }
        // The ring has seven sites more than twice the widest row held, so its length is no whole
        // multiple of the width it is held at.
        r.push_back({"tracked: six solitons on a ring held decimated",
                     [](Lab& lab) {
                         chooseExample(lab, 5);
                         (void)lab.setPoints(2 * kSpaceTimeWidestRow + 7);
                         heldModel(lab).trackInvariants = false;
                         heldModel(lab).arrivalWatch = false;
                         lab.setTracking(true);
                         lab.setSpaceTimeRecording(true);
                     },
                     400, kUnlimitedSteps, StopReason::None, false, true});
        r.push_back({"box-ball", [](Lab& lab) { (void)lab.setBoxBallMode(true); }, 300});

        // The space-time history recording: it alone takes every row the
        // ordinary ticks would give it.
        r.push_back({"recorded: a short ring to the step limit",
                     [](Lab& lab) {
                         chooseExample(lab, 1);
                         heldModel(lab).stopTick = 2777;
                         lab.setSpaceTimeRecording(true);
                     },
                     100000, kUnlimitedSteps, StopReason::StepLimit});
        r.push_back({"recorded: the pulse arrives, two steps a tick",
                     [](Lab& lab) {
                         (void)lab.travelTime(TravelTimeItem::PulsePair);
                         (void)lab.tick();
                         heldModel(lab).stepsPerTick = 2;
                         lab.setSpaceTimeRecording(true);
                     },
                     100000, kUnlimitedSteps, StopReason::Arrival});
        r.push_back({"recorded: a long ring held decimated",
                     [](Lab& lab) {
                         chooseExample(lab, 6);
                         (void)lab.setPoints(2 * kSpaceTimeWidestRow + 7);
                         heldModel(lab).trackInvariants = false;
                         lab.setSpaceTimeRecording(true);
                     },
                     300});
        r.push_back({"recorded: a ring too long to keep eight rows of, held decimated",
                     [](Lab& lab) {
                         // One step thread keeps this row to the decimated history on a long ring;
                         // sharing a ring among threads has rows of its own above.
                         chooseExample(lab, 6);
                         (void)lab.setPoints(kParallelRing + 3);
                         (void)lab.setStepThreads(1);
                         heldModel(lab).trackInvariants = false;
                         heldModel(lab).stepsPerTick = 1;
                         lab.setSpaceTimeRecording(true);
                     },
                     30});
        r.push_back({"recorded: past the memory bound the oldest rows make room",
                     [](Lab& lab) {
                         // The run offers 5,000 rows to a history with room for one chunk. The row
                         // is marked as outrunning the history, so the test also checks that old
                         // rows were dropped.
                         chooseExample(lab, 4);
                         heldModel(lab).arrivalWatch = false;
                         lab.setSpaceTimeRecording(true);
                         // The least bound: one chunk of rows.
                         lab.setSpaceTimeMemoryBound(1);
                     },
                     5000, kUnlimitedSteps, StopReason::None, true});
        r.push_back({"recorded: overflow deep in a stretch",
                     [](Lab& lab) {
                         heldModel(lab).coefA = 1e150;
                         heldModel(lab).profile[3] = 1e-3;
                         heldModel(lab).profile[4] = 2e-3;
                         heldModel(lab).stepsPerTick = 50;
                         lab.setSpaceTimeRecording(true);
                     },
                     5000, kUnlimitedSteps, StopReason::Fault});
        struct Watchers {
            const char* what;
            bool recorded;
            bool tracked;
        };
        // The same overflow with no watcher, with the history and with the tracker, so that each
        // of the three paths through runTicks meets a fault well into a run.
        for (const Watchers w : {Watchers{"overflow a hundred ticks into the run", false, false},
                                 Watchers{"recorded: overflow a hundred ticks into the run", true, false},
                                 Watchers{"tracked: overflow a hundred ticks into the run", false, true}}) {
            r.push_back({w.what,
                         [w](Lab& lab) {
                             // An unstable scheme (the flow term alone, with
                             // negative values kept) on a level far below 0:
                             // the sum stays below the warning while a ripple
                             // of one site grows until a value overflows.
                             ModelState& m = heldModel(lab);
                             m.dropA = true;
                             m.dropB = true;
                             m.allowNegative = true;
                             m.coefC = 0.5;
                             for (int i = 0; i < siteCount(m); ++i) m.profile[i] = -1e300;
                             // Site 0 differs from its neighbours by 1e293, one part in ten
                             // million. The ripple has to grow about 1e15-fold before it nears the
                             // largest double, which puts the fault well past the first ticks.
                             m.profile[0] = -1.0000001e300;
                             // Raised so that the step limit does not end the run before the
                             // overflow does.
                             m.stopTick = 1000000;
                             m.arrivalWatch = false;
                             lab.setSpaceTimeRecording(w.recorded);
                             lab.setTracking(w.tracked);
                         },
                         100000, kUnlimitedSteps, StopReason::Fault});
        }
        // Gases of pulses on rings of one tick per group, followed by the
        // tracker: ticks of several steps, the history beside the tracker,
        // and a run whose values overflow a group deep into it, which tick()
        // then makes again.
        struct Gas {
            // One row of the table of pulse gases: sites sets the ring and also seeds the pulses,
            // and overflows changes the scheme as well as the expected stop.
            const char* what;
            int sites;
            std::int32_t stepsPerTick;
            bool recorded;
            bool overflows;
            std::int64_t ticks;
        };
        for (const Gas g :
             {Gas{"tracked: a gas of pulses on a long ring", kParallelRing + 3, 1, false, false, 60},
              Gas{"tracked: a gas on a long ring, three steps a tick", 3 * 65536 + 1, 3, false, false, 25},
              Gas{"tracked and recorded: a gas on a long ring", kParallelRing + 2048, 1, true, false, 40},
              Gas{"tracked: a gas on a long ring until a value overflows", kParallelRing + 3, 1, false, true,
                  100000}}) {
            r.push_back({g.what,
                         [g](Lab& lab) {
                             (void)lab.setPoints(g.sites);
                             (void)lab.setStepThreads(1);
                             ModelState& m = heldModel(lab);
                             m.trackInvariants = false;
                             m.arrivalWatch = false;
                             m.stepsPerTick = g.stepsPerTick;
                             m.stopTick = 1000000;
                             // The overflowing gas leaves smallCMode off, because it sets coefC
                             // itself further down.
                             m.smallCMode = !g.overflows;
                             m.dropA = true;
                             // Seeded with the ring's length, so a row gets the same gas each time
                             // it is prepared and two rows on different rings get different ones.
                             std::mt19937_64 random(g.sites);
                             std::uniform_real_distribution<double> height(0.2, 2.0);
                             // About one site in 200 gets a pulse, of a height from 0.2 up to 2.0:
                             // near 980 pulses on the ring of 196,609 sites. A height is drawn
                             // only for a site that has a pulse.
                             for (int i = 0; i < g.sites; ++i)
                                 m.profile[i] = random() % 200 == 0 ? height(random) : 0.0;
                             if (g.overflows) {
                                 // The unstable scheme of the overflow above,
                                 // the pulses standing on its level.
                                 m.dropB = true;
                                 m.allowNegative = true;
                                 m.coefC = 0.5;
                                 // Moves the gas on to the low level: an empty site becomes
                                 // -1e300, a pulse of 0.2 becomes -9.8e299 and one of 2.0 becomes
                                 // -8e299. All values stay negative, and the pulses stand above
                                 // the level.
                                 for (int i = 0; i < g.sites; ++i)
                                     m.profile[i] = m.profile[i] * 1e299 - 1e300;
                                 // Comes after the shift, which would otherwise overwrite the
                                 // ripple that grows into the overflow.
                                 m.profile[0] = -1.0000001e300;
                             }
                             lab.setTracking(true);
                             // Tracks of the few steps these runs last count.
                             lab.setSpuriousRule({g.stepsPerTick > 1 ? 2.0 : 0.0, 10});
                             lab.setSpaceTimeRecording(g.recorded);
                         },
                         g.ticks, kUnlimitedSteps, g.overflows ? StopReason::Fault : StopReason::None, false,
                         true});
        }
        r.push_back({"recorded: division by zero on the first step",
                     [](Lab& lab) {
                         heldModel(lab).smallCMode = true;
                         heldModel(lab).nDivisor = 0;
                         heldModel(lab).profile[4] = 1.0;
                         lab.setSpaceTimeRecording(true);
                     },
                     5000, kUnlimitedSteps, StopReason::Fault});
        return r;
    }();
    return rows;
}

// Every row of two space-time histories, to the last bit, with its step.
::testing::AssertionResult sameSpaceTime(const Lab& a, const Lab& b) {
    const SpaceTimeHistory& x = a.spaceTime();
    const SpaceTimeHistory& y = b.spaceTime();
    // The shapes must agree before any row is read: the loop below uses the size of x to index
    // both histories, and the width of x's row to compare both rows.
    if (x.sites() != y.sites() || x.size() != y.size() || x.added() != y.added() ||
        x.capacity() != y.capacity() || x.bytes() != y.bytes())
        return ::testing::AssertionFailure()
               << "widths " << x.sites() << ", " << y.sites() << "; rows " << x.size() << ", " << y.size()
               << "; added " << x.added() << ", " << y.added();
    // Checked apart from the width held, because two different rings longer than the widest row
    // are both held at that same width.
    if (a.spaceTimeRingSites() != b.spaceTimeRingSites())
        return ::testing::AssertionFailure()
               << "ring sites " << a.spaceTimeRingSites() << ", " << b.spaceTimeRingSites();
    for (std::size_t r = 0; r < x.size(); ++r) {
        if (x.step(r) != y.step(r))
            return ::testing::AssertionFailure()
                   << "row " << r << ": steps " << x.step(r) << ", " << y.step(r);
        const auto u = x.row(r);
        const auto v = y.row(r);
        // Bytes are compared, not numbers, so 0.0 and -0.0 count as different and equal NaN
        // patterns as the same.
        if (std::memcmp(u.data(), v.data(), u.size_bytes()) != 0)
            return ::testing::AssertionFailure() << "row " << r << " (step " << x.step(r) << ") differs";
    }
    return ::testing::AssertionSuccess();
}

// What the plain loop left in the history, from the rules of the history
// alone: a row for every tick that stepped (all but a tick ended by a fault
// or the blow-up warning), the newest min(added, capacity) of them held, each
// ring within the widest row held whole and a longer one at that width.
void expectRecordedRun(const Lab& plain, std::int64_t ticks, StopReason stop) {
    const SpaceTimeHistory& history = plain.spaceTime();
    // A tick ended by a fault or by the warning adds no row. A run that faults on its first step
    // thus has one tick and no rows.
    const bool lastStepped = stop != StopReason::Fault && stop != StopReason::BlowUp;
    EXPECT_EQ(history.added(), ticks - (lastStepped ? 0 : 1));
    // With no rows there is no newest one to look at, and size() - 1 below would wrap round to a
    // huge index.
    if (history.added() == 0) return;
    EXPECT_EQ(history.size(), std::min<std::size_t>(std::size_t(history.added()), history.capacity()));
    const int n = siteCount(plain.model());
    EXPECT_EQ(plain.spaceTimeRingSites(), n);
    EXPECT_EQ(history.sites(), std::min(n, kSpaceTimeWidestRow));
    const std::int64_t stepsPerTick = plain.model().stepsPerTick;
    // After a fault or a warning the last tick has no row, so the newest row is then not compared
    // with the final step count.
    if (lastStepped) {
        EXPECT_EQ(history.step(history.size() - 1), plain.model().tickCount);
    }
    // Rows dropped from the old end leave no gap: whatever is held must still be one unbroken run
    // of ticks.
    for (std::size_t r = 1; r < history.size(); ++r)
        ASSERT_EQ(history.step(r) - history.step(r - 1), stepsPerTick) << "row " << r;
}

TEST(LabUnwatchedTest, RunsOfTicksEndBitForBitAsPlainTicks) {
    for (const UnwatchedCase& row : unwatchedCases()) {
        SCOPED_TRACE(row.what);
        Lab plain;
        row.prepare(plain);
        (void)plain.go();
        // A step limit of 0 marks the row for the largest step count. It starts 3,000 below the
        // 32-bit maximum, so at three steps a tick 1,000 ticks reach it exactly, well within the
        // 5,000 offered. This has to follow "Go", which sets the count to 0.
        if (plain.model().stopTick == 0)
            heldModel(plain).tickCount = std::numeric_limits<std::int32_t>::max() - 3000;
        // Copied after "Go" and after the count is set, so both laboratories start from the same
        // state.
        Lab fast = plain;

        const Lab::TickRun expected = plainTickRun(plain, row.ticks, row.stepLimit);
        // In pieces of several sizes, as the callers split a run.
        Lab::TickRun got;
        // The pieces are 1, 4, 13, 40, 121, 364 and so on, the last cut to what is left. A run of
        // 300 ticks is split into 1, 4, 13, 40, 121 and 121. The loop tests the same three
        // conditions as the plain one.
        for (std::int64_t piece = 1;
             got.ticks < row.ticks && fast.controls().running && fast.model().tickCount < row.stepLimit;
             piece = piece * 3 + 1) {
            const Lab::TickRun run = fast.runTicks(std::min(piece, row.ticks - got.ticks), row.stepLimit);
            // While the run is on, a call has to make at least one tick; without progress this
            // loop would not end.
            ASSERT_GT(run.ticks, 0);
            got.outcome = merged(got.outcome, run.outcome);
            got.ticks += run.ticks;
        }

        // Tests the row itself: a set-up that no longer ends as its name says would still compare
        // equal below.
        EXPECT_EQ(expected.outcome.stop, row.stop);
        EXPECT_EQ(got.ticks, expected.ticks);
        EXPECT_EQ(describe(got.outcome), describe(expected.outcome));
        EXPECT_EQ(fast.model().tickCount, plain.model().tickCount);
        EXPECT_TRUE(sameModel(fast.model(), plain.model()));
        EXPECT_EQ(describe(fast.controls()), describe(plain.controls()));
        EXPECT_EQ(std::vector<std::int64_t>(fast.sumSteps().begin(), fast.sumSteps().end()),
                  std::vector<std::int64_t>(plain.sumSteps().begin(), plain.sumSteps().end()));
        // Checked in both directions, so a tracked row with no tracks fails, and so does an
        // untracked row that has some.
        EXPECT_EQ(!plain.tracker().tracks().empty(), row.tracks);
        expectSameTracks(fast.tracker().tracks(), plain.tracker().tracks(), row.what);
        EXPECT_TRUE(sameSpaceTime(fast, plain));
        if (plain.spaceTimeRecording()) expectRecordedRun(plain, expected.ticks, expected.outcome.stop);
        // Fewer rows held than added means that old ones were dropped, which should happen in the
        // rows marked for it and in no others.
        EXPECT_EQ(plain.spaceTime().size() < std::size_t(plain.spaceTime().added()), row.outrunsHistory);
    }
}

TEST(LabUnwatchedTest, OneCallMakesAWholeRunAsPlainTicks) {
    // One call for the whole run: the stretches and their looks at the flags
    // are the laboratory's own, the arrival falls inside one of them.
    Lab plain;
    (void)plain.travelTime(TravelTimeItem::SinglePulse);
    (void)plain.tick();
    (void)plain.go();
    Lab fast = plain;
    // With both bounds out of reach only a stop condition can end the two runs, so this test needs
    // a set-up that is sure to stop, here by the pulse's arrival.
    const Lab::TickRun expected = plainTickRun(plain, kUnlimitedSteps, kUnlimitedSteps);
    // Both bounds are the largest 64-bit value, so runTicks has to take them without overflowing
    // in its own arithmetic.
    const Lab::TickRun got = fast.runTicks(kUnlimitedSteps, kUnlimitedSteps);
    ASSERT_EQ(expected.outcome.stop, StopReason::Arrival);
    // Makes sure the run is a long one, so that the single call has to go through many ticks
    // before the arrival.
    EXPECT_GT(expected.ticks, 1000);
    EXPECT_EQ(got.ticks, expected.ticks);
    EXPECT_EQ(describe(got.outcome), describe(expected.outcome));
    EXPECT_TRUE(sameModel(fast.model(), plain.model()));
    EXPECT_EQ(describe(fast.controls()), describe(plain.controls()));
}

}  // namespace
}  // namespace lattirune::testing

// Runs of many ticks that nobody watches between the ticks (a sweep, a
// script): each tick does only what decides where the run ends and what the
// tracker and the space-time history take, the profile stays in step rows meanwhile, and the
// fault flags are looked at once per stretch of ticks instead of once per
// step.
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "lab/lab.h"
#include "lab/run_rules.h"
#include "model/lattice.h"

namespace lattirune {

namespace {

// Ticks of one stretch between two looks at the flags: a stretch that
// faulted is made again tick by tick, so it must stay short next to a run,
// and long enough that the look and the copy of the ring out of the rows are
// nothing next to its steps.
constexpr std::int64_t kStretchTicks = 1024;
// Ticks whose sums are added up side by side, and the longest ring for which
// the rows they start from are kept (a few megabytes).
constexpr int kGroup = LatticeRowRun::kMostKeptRows;
constexpr int kLargestGroupedRing = 1 << 16;

// Ticks of a group on a ring of n sites (see quietTicks).
int groupWidth(int n) { return n <= kLargestGroupedRing ? kGroup : 1; }

}  // namespace

bool Lab::unwatched() const {
    const ModelState& m = m_model;
    // The tracker and the space-time history are fed by the quiet ticks themselves.
    return !m_controls.boxBallMode && !m.previewPending && m.stepsPerTick > 0 && !m.trackInvariants &&
           !m_pending;
}

Lab::TickRun Lab::runTicks(std::int64_t ticks, std::int64_t stepLimit) {
    Call call(*this);
    const StepFlagScope flags;
    std::int64_t made = 0;
    std::unique_ptr<LatticeRowRun> rows;
    bool rowsCurrent = false;  // the rows hold the model's profile
    while (made < ticks && m_controls.running && m_model.tickCount < stepLimit) {
        if (unwatched()) {
            if (!rows) {
                rows = std::make_unique<LatticeRowRun>(m_model, groupWidth(siteCount(m_model)));
            } else if (!rowsCurrent) {
                rows->load(m_model);
            }
            rowsCurrent = true;
            if (rows->usable()) {
                const std::int64_t quiet =
                    quietTicks(*rows, std::min(ticks - made, kStretchTicks), stepLimit);
                if (quiet > 0) {
                    made += quiet;
                    continue;
                }
            }
        }
        // A tick that ends the run, or one somebody watches, is made as
        // always; the rows then no longer hold the profile.
        (void)tick();
        ++made;
        rowsCurrent = false;
    }
    TickRun run;
    run.ticks = made;
    run.outcome = call.done();
    return run;
}

// Ticks that end nothing: none of them blows up, sees the pulse arrive,
// meets the step limit or faults. They stop before the first tick that
// would end the run, which the caller then makes as tick() makes it.
// Returns the ticks made; when the flags show that a step may have faulted,
// the stretch is made again with tick(), and the rows no longer hold the
// profile. While the tracker or the space-time history takes rows, the
// flags are looked at after every group instead, before its rows go to them
// (neither can take a row back): a group that may have faulted ends the stretch
// where it began, and tick() makes it.
std::int64_t Lab::quietTicks(LatticeRowRun& rows, std::int64_t ticks, std::int64_t stepLimit) {
    ModelState& m = m_model;
    const int n = siteCount(m);
    const std::int32_t stepsPerTick = m.stepsPerTick;
    constexpr std::int32_t kLargestCount = std::numeric_limits<std::int32_t>::max();
    // A watched site beyond the ring never changes: the model keeps it.
    const bool watchInRing = m.watchedSite < n;

    const int roomInHistory = std::max(0, kSumHistoryCapacity - m.sumHistoryCount);
    struct Taken {
        double sum;
        std::int32_t step;  // the step count the sum was taken at
    };
    std::vector<Taken> sums;
    sums.reserve(std::size_t(std::clamp<std::int64_t>(roomInHistory, 0, ticks)));
    std::int32_t count = m.tickCount;
    std::int32_t lastStart = count;
    double lastSum = 0.0;
    std::int64_t made = 0;

    // The ticks go in groups: the rows the ticks of a group start from are
    // kept, so that their sums, each added up site by site as profileSum
    // adds, run as independent chains instead of one after the other. The
    // ticks of a group after one that ends the stretch are undone by going
    // back to the row that tick started from.
    const int width = groupWidth(n);
    const auto watchers = observers();
    const bool observed = std::any_of(watchers.begin(), watchers.end(),
                                      [](const LabObserver* observer) { return observer->on; });
    clearFaultFlags();
    for (;;) {
        // The ticks that the step counts let go.
        int group = 0;
        for (std::int32_t c = count; group < width && made + group < ticks; ++group) {
            if (made + group > 0 && c >= stepLimit) break;
            if (c > kLargestCount - stepsPerTick) break;
            c = wrappingAdd(c, stepsPerTick);
            if (c == m.stopTick) break;
        }
        if (group == 0) break;
        rows.keep();
        for (int j = 0; j < group; ++j) rows.steps(stepsPerTick);
        std::array<double, kGroup> groupSums{};
        if (group == kGroup) {
            std::array<const double*, kGroup> start{};
            for (int j = 0; j < kGroup; ++j) start[std::size_t(j)] = rows.kept(j);
            for (int i = 0; i < n; ++i) {
                for (std::size_t j = 0; j < kGroup; ++j) groupSums[j] += start[j][i];
            }
        } else {
            for (int j = 0; j < group; ++j) groupSums[std::size_t(j)] = rowSum(rows.kept(j), n);
        }
        if (observed && faultFlagRaised()) {
            rows.backTo(0);
            break;
        }
        int j = 0;
        for (; j < group; ++j) {
            const double sum = groupSums[std::size_t(j)];
            if (sumBlewUp(sum)) break;
            const double watched = watchInRing ? rows.kept(j)[m.watchedSite] : m.profile[m.watchedSite];
            if (m.arrivalWatch && pulseArrived(m, watched)) break;
            if (made < roomInHistory) sums.push_back({sum, count});
            lastStart = count;
            lastSum = sum;
            count = wrappingAdd(count, stepsPerTick);
            ++made;
            // The row this tick ended with is the one the next tick starts from.
            if (observed) {
                const TickEvent event{count, false, false, std::span(rows.kept(j + 1), std::size_t(n)), {}};
                for (LabObserver* observer : watchers) observer->tickStepped(event);
            }
        }
        if (j < group) {
            rows.backTo(j);
            break;
        }
    }
    if (made == 0) return 0;

    if (!observed && faultFlagRaised()) {
        // The model still holds the start of the stretch.
        std::int64_t redone = 0;
        while (redone < made && m_controls.running && m.tickCount < stepLimit) {
            (void)tick();
            ++redone;
        }
        rows.load(m);
        return redone;
    }

    rows.store(m);
    hideHints();
    for (const Taken& taken : sums) {
        m.sumHistory[m.sumHistoryCount++] = taken.sum;
        m_sumSteps.resize(std::size_t(m.sumHistoryCount) - 1);
        m_sumSteps.push_back(taken.step);
    }
    m.totalSum = lastSum;
    m.tickCount = count;
    ShownValues& shown = m_controls.shown;
    shown.steps = lastStart;
    shown.sum = lastSum;
    shown.sumTracked = false;
    std::copy_n(m.profile.data(), shown.values.size(), shown.values.begin());
    shown.valuesShown = true;
    m_outcome.drewSticks = true;
    m_outcome.ticked = true;
    return made;
}

}  // namespace lattirune

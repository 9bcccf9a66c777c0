// Runs of many ticks that nobody watches between the ticks (a sweep, a
// script): each tick does only what decides where the run ends, the profile
// stays in step rows meanwhile, and the fault flags are looked at once per
// stretch of ticks instead of once per step.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "lab/lab.h"
#include "model/lattice.h"

namespace lattirune {

namespace {

// Ticks of one stretch between two looks at the flags: a stretch that
// faulted is made again tick by tick, so it must stay short next to a run,
// and long enough that the look and the copy of the ring out of the rows are
// nothing next to its steps.
constexpr std::int64_t kStretchTicks = 1024;

std::int32_t wrappingAdd(std::int32_t count, std::int32_t steps) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(steps));
}

double rowSum(const double* row, int n) {
    // The same additions in the same order as profileSum.
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += row[i];
    return sum;
}

}  // namespace

bool Lab::unwatched() const {
    const ModelState& m = m_model;
    return !m_controls.boxBallMode && !m.previewPending && m.stepsPerTick > 0 && !m.trackInvariants &&
           !m_tracking.on && !m_spaceTime.on && !m_pending;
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
                rows = std::make_unique<LatticeRowRun>(m_model);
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
// profile.
std::int64_t Lab::quietTicks(LatticeRowRun& rows, std::int64_t ticks, std::int64_t stepLimit) {
    ModelState& m = m_model;
    const int n = siteCount(m);
    const std::int32_t stepsPerTick = m.stepsPerTick;
    constexpr std::int32_t kLargestCount = std::numeric_limits<std::int32_t>::max();
    // A watched site beyond the ring never changes: the model keeps it.
    const bool watchInRing = m.watchedSite < n;
    const double arrivalLevel = 0.9 * 0.01 * m.stickHeight[0];

    const int roomInHistory = std::max(0, kSumHistoryCapacity - m.sumHistoryCount);
    struct Taken {
        double sum;
        std::int32_t step;  // the step count the sum was taken at
    };
    std::vector<Taken> sums;
    std::int32_t count = m.tickCount;
    std::int32_t lastStart = count;
    double lastSum = 0.0;
    std::int64_t made = 0;

    clearFaultFlags();
    for (; made < ticks; ++made) {
        if (made > 0 && count >= stepLimit) break;
        const double* row = rows.profile();
        const double sum = rowSum(row, n);
        if (sum >= 10000.0) break;
        const double watched = watchInRing ? row[m.watchedSite] : m.profile[m.watchedSite];
        if (m.arrivalWatch && !(arrivalLevel >= watched)) break;
        if (count > kLargestCount - stepsPerTick) break;
        const std::int32_t next = wrappingAdd(count, stepsPerTick);
        if (next == m.stopTick) break;
        rows.steps(stepsPerTick);
        if (made < roomInHistory) sums.push_back({sum, count});
        lastStart = count;
        lastSum = sum;
        count = next;
    }
    if (made == 0) return 0;

    if (faultFlagRaised()) {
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

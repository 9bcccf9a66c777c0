// One run of a sweep: the base set up, the values applied, the run ticked to
// its end exactly as the window would tick it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "analysis/soliton_tracker.h"
#include "initial/presets.h"
#include "lab/slice_size.h"
#include "model/lattice.h"
#include "model/peaks.h"
#include "sweep/sweep_internal.h"

namespace lattirune {

namespace {

// What a tick that makes more steps than this would overshoot the step limit by.
constexpr double kMaxStepsPerTick = 1000000;

struct ValueRange {
    double minimum;
    double maximum;
};

ValueRange rangeOf(SweepParameter parameter) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    switch (parameter) {
        case SweepParameter::PointCount:
            return {1, kSiteCapacity};
        case SweepParameter::StepsPerTick:
            return {1, kMaxStepsPerTick};
        case SweepParameter::CoefA:
        case SweepParameter::CoefB:
        case SweepParameter::CoefC:
            return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        default:
            return {lowest, highest};
    }
}

bool isHeight(SweepParameter parameter) {
    return parameter == SweepParameter::Height1 || parameter == SweepParameter::Height2;
}

bool placesSticks(const Preset& preset) {
    return preset.recipe == PresetRecipe::FixedSticks || preset.recipe == PresetRecipe::DrawnSticks;
}

std::optional<std::string> checkAxis(const SweepAxis& axis, const SweepBase& base) {
    const std::string word(sweepParameterWord(axis.parameter));
    if (axis.values.empty()) return "no values for " + word;
    const ValueRange range = rangeOf(axis.parameter);
    for (const double value : axis.values) {
        const std::string shown = word + " = " + sweepValueText(axis.parameter, value);
        if (!std::isfinite(value)) return shown + " is not a finite number";
        if (isIntegerParameter(axis.parameter) && value != std::trunc(value))
            return shown + " is not a whole number";
        if (value < range.minimum || value > range.maximum) {
            return shown + " is outside " + sweepValueText(axis.parameter, range.minimum) + " ... " +
                   sweepValueText(axis.parameter, range.maximum);
        }
    }
    if (isHeight(axis.parameter) && base.kind == SweepBaseKind::Example) {
        const Preset* preset = presetForItem(base.exampleItem);
        if (preset && !placesSticks(*preset))
            return "example " + std::to_string(base.exampleItem) + " places no sticks";
    }
    return std::nullopt;
}

FirstStickHeights heightsOf(const SweepRequest& request, double value, double value2) {
    FirstStickHeights heights;
    if (request.base.kind == SweepBaseKind::Current) return heights;
    auto take = [&](SweepParameter parameter, double v) {
        if (parameter == SweepParameter::Height1) heights.first = static_cast<std::int32_t>(v);
        if (parameter == SweepParameter::Height2) heights.second = static_cast<std::int32_t>(v);
    };
    take(request.first.parameter, value);
    if (request.second) take(request.second->parameter, value2);
    return heights;
}

void enterInteger(Lab& lab, Input input, std::int32_t value) {
    (void)lab.enterInput(input, std::to_string(value));
}

// Each value goes through the laboratory's own operation, so a sweep's run
// follows the same rules as a run set up by hand.
void applyValue(Lab& lab, const SweepRequest& request, SweepParameter parameter, double value) {
    const auto whole = static_cast<std::int32_t>(value);
    switch (parameter) {
        case SweepParameter::Height1:
        case SweepParameter::Height2:
            // The set-ups took their heights when they were set up.
            if (request.base.kind == SweepBaseKind::Current)
                (void)lab.placeStick(parameter == SweepParameter::Height1 ? 0 : 1, whole);
            return;
        case SweepParameter::CoefA:
            (void)lab.setCoefficient(Term::A, value);
            return;
        case SweepParameter::CoefB:
            (void)lab.leaveSmallCForm();
            (void)lab.setCoefficient(Term::B, value);
            return;
        case SweepParameter::CoefC:
            (void)lab.leaveSmallCForm();
            (void)lab.setCoefficient(Term::C, value);
            return;
        case SweepParameter::KExponent:
            enterInteger(lab, Input::KExponent, whole);
            (void)lab.setSmallCMode(true);
            return;
        case SweepParameter::NDivisor:
            enterInteger(lab, Input::NDivisor, whole);
            (void)lab.setSmallCMode(true);
            return;
        case SweepParameter::PointCount:
            (void)lab.setPoints(whole);
            return;
        case SweepParameter::StepsPerTick:
            enterInteger(lab, Input::StepsPerTick, whole);
            return;
    }
}

// How a run ended and the step count it reports.
struct RunEnd {
    SweepEnd end;
    std::int64_t steps;
};

class Run {
public:
    Run(const SweepRequest& request, Lab& lab) : m_lab(lab), m_limit(request.stepLimit) {
        // The sweep's limit is the laboratory's: it stops a run of single steps
        // exactly there; the check between ticks stops the longer ticks.
        enterInteger(lab, Input::StopTick, static_cast<std::int32_t>(m_limit));
        (void)lab.setWatchedSite(request.watchedSite);
        lab.setTracking(request.trackSpeeds);
    }

    // The base's preview tick, if one is pending: it draws without a step,
    // and may already see the pulse arrive or the sum blow up.
    std::optional<RunEnd> preview() {
        if (!m_lab.model().previewPending) return std::nullopt;
        std::optional<RunEnd> end = tick();
        if (end) end->steps = 0;
        return end;
    }

    // "Go", then ticks to the end; empty when cancelled.
    std::optional<RunEnd> toEnd(const std::atomic<bool>* cancel) {
        const ModelState& m = m_lab.model();
        (void)m_lab.go();
        m_started = true;
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
            if (m.tickCount >= m_limit) return RunEnd{SweepEnd::Limit, m.tickCount};
            const std::int32_t before = m.tickCount;
            // Nobody looks between the ticks: they go as many at a time as
            // make a few milliseconds, between two looks for cancelling. A
            // tick without a step goes alone, as it ends the run.
            const std::int64_t ticks =
                m.stepsPerTick > 0
                    ? std::max<std::int64_t>(1, kSiteStepsPerSlice / ((siteCount(m) + kFixedSitesPerStep) *
                                                                      std::int64_t(m.stepsPerTick)))
                    : 1;
            const std::optional<RunEnd> end = ended(m_lab.runTicks(ticks, m_limit).outcome);
            if (end) return end;
            if (m.tickCount == before || !m_lab.controls().running)
                return RunEnd{SweepEnd::Limit, m.tickCount};
        }
    }

    bool started() const { return m_started; }

private:
    // The laboratory decides every end; the sweep only names it.
    std::optional<RunEnd> tick() { return ended(m_lab.tick()); }

    std::optional<RunEnd> ended(const Outcome& outcome) const {
        const ModelState& m = m_lab.model();
        switch (outcome.stop) {
            case StopReason::Arrival:
                return RunEnd{SweepEnd::Arrival, m_lab.controls().shown.steps};
            case StopReason::BlowUp:
                return RunEnd{SweepEnd::BlowUp, m.tickCount};
            case StopReason::Fault:
                return RunEnd{SweepEnd::Fault, m.tickCount};
            case StopReason::StepLimit:
                return RunEnd{SweepEnd::Limit, m.tickCount};
            case StopReason::None:
            case StopReason::Stop:
            case StopReason::EmptyRow:
            case StopReason::RingRefused:
                break;
        }
        return std::nullopt;
    }

    Lab& m_lab;
    std::int64_t m_limit;
    bool m_started = false;
};

}  // namespace

namespace sweep_detail {

std::size_t runCount(const SweepRequest& request) {
    const std::size_t first = request.first.values.size();
    const std::size_t second = request.second ? request.second->values.size() : 1;
    if (first == 0 || second == 0) return 0;
    // More than kMaxSweepRuns either way: the product is not needed beyond that.
    if (first > kMaxSweepRuns || second > kMaxSweepRuns / first) return kMaxSweepRuns + 1;
    return first * second;
}

Lab setUpBase(const SweepRequest& request, const FirstStickHeights& heights) {
    Lab lab;
    switch (request.base.kind) {
        case SweepBaseKind::TravelTime:
            (void)lab.travelTime(TravelTimeItem::SinglePulse, heights);
            break;
        case SweepBaseKind::TravelTimePair:
            (void)lab.travelTime(TravelTimeItem::PulsePair, heights);
            break;
        case SweepBaseKind::Example:
            (void)lab.runExample(request.base.exampleItem, heights);
            break;
        case SweepBaseKind::Current:
            lab = *request.base.snapshot;
            break;
    }
    return lab;
}

std::optional<SweepRow> runPoint(const SweepRequest& request, double value, double value2,
                                 const std::atomic<bool>* cancel) {
    Lab lab = setUpBase(request, heightsOf(request, value, value2));
    applyValue(lab, request, request.first.parameter, value);
    if (request.second) applyValue(lab, request, request.second->parameter, value2);

    Run run(request, lab);
    std::optional<RunEnd> end = run.preview();
    if (!end) end = run.toEnd(cancel);
    if (!end) return std::nullopt;

    const ModelState& m = lab.model();
    SweepRow row;
    row.value = value;
    row.value2 = request.second ? value2 : 0.0;
    row.steps = end->steps;
    row.end = end->end;
    row.finalSum = profileSum(m);
    // The peak finder marks the sites it took in the model it is given; the
    // laboratory's own is left as the run left it.
    const auto scratch = std::make_unique<ModelState>(m);
    row.peaks = ReportedPeaks(FindPeaks(*scratch));
    row.siteSteps = run.started() ? std::int64_t(siteCount(m)) * m.tickCount : 0;
    if (request.trackSpeeds) {
        for (const Track& track : lab.tracker().tracks()) row.trackSpeeds.push_back(track.speed);
    }
    return row;
}

}  // namespace sweep_detail

std::optional<std::string> checkSweep(const SweepRequest& request) {
    const SweepBase& base = request.base;
    if (base.kind == SweepBaseKind::Example && !presetForItem(base.exampleItem)) {
        return "example " + std::to_string(base.exampleItem) + " is not an item 1 ... 16";
    }
    if (base.kind == SweepBaseKind::Current) {
        if (!base.snapshot) return "no laboratory to copy for \"current\"";
        if (base.snapshot->controls().boxBallMode)
            return "the laboratory is in box-ball mode; a sweep runs the lattice";
        if (base.snapshot->model().stepsPerTick > kMaxStepsPerTick) {
            return "the laboratory makes more than 1000000 steps a tick";
        }
    }
    if (auto problem = checkAxis(request.first, base)) return problem;
    if (request.second) {
        if (request.second->parameter == request.first.parameter) return "the two parameters are the same";
        if (auto problem = checkAxis(*request.second, base)) return problem;
    }
    if (sweep_detail::runCount(request) > kMaxSweepRuns) {
        return "more than " + std::to_string(kMaxSweepRuns) + " runs";
    }
    if (request.stepLimit < 1 || request.stepLimit > kMaxSweepStepLimit) {
        return "the step limit must lie within 1 ... " + std::to_string(kMaxSweepStepLimit);
    }
    if (request.watchedSite < 0 || request.watchedSite >= kSiteCapacity) {
        return "the watched site must lie within 0 ... " + std::to_string(kSiteCapacity - 1);
    }
    return std::nullopt;
}

SweepRow runSweepPoint(const SweepRequest& request, double value, double value2) {
    return *sweep_detail::runPoint(request, value, value2, nullptr);
}

}  // namespace lattirune

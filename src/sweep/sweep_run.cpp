// One run of a sweep: the base set up, the values applied, the run ticked to
// its end exactly as the window would tick it.
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "analysis/soliton_tracker.h"
#include "initial/presets.h"
#include "model/peaks.h"
#include "sweep/sweep_internal.h"

namespace lattirune {

namespace {

// The site the laboratory's own arrival watch looks at.
constexpr int kLabWatchedSite = 25;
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

double profileSum(const ModelState& m) {
    const int n = siteCount(m);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += m.profile[i];
    return sum;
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

void setCoefficient(Lab& lab, Term term, double ModelState::*coefficient, double value) {
    (void)lab.setTermDropped(term, false);
    lab.model().*coefficient = value;
    (void)lab.updateDiscriminant();
}

// An integer setting typed into its input, and held by the model whatever the
// input's rule takes (the rule of "Points=" refuses rings beyond 199 sites).
void typeInteger(Lab& lab, Input input, std::int32_t ModelState::*field, std::int32_t value) {
    (void)lab.typeInput(input, std::to_string(value));
    lab.model().*field = value;
}

void applyValue(Lab& lab, const SweepRequest& request, SweepParameter parameter, double value) {
    ModelState& m = lab.model();
    const auto whole = static_cast<std::int32_t>(value);
    switch (parameter) {
        case SweepParameter::Height1:
        case SweepParameter::Height2: {
            // The set-ups took their heights when they were set up.
            if (request.base.kind != SweepBaseKind::Current) return;
            const int stick = parameter == SweepParameter::Height1 ? 0 : 1;
            (void)lab.typeInput(stickHeightInput(stick), std::to_string(whole));
            m.stickHeight[stick] = whole;
            const int site = m.stickSite[stick];
            if (site >= 0 && site < kSiteCapacity) m.profile[site] = m.stickHeight[stick] * 0.01;
            return;
        }
        case SweepParameter::CoefA:
            setCoefficient(lab, Term::A, &ModelState::coefA, value);
            return;
        case SweepParameter::CoefB:
            if (m.smallCMode) {
                // The same c as the small-c form computes it, to the bit.
                m.coefC = std::exp(-static_cast<double>(m.kExponent));
                (void)lab.setSmallCMode(false);
            }
            setCoefficient(lab, Term::B, &ModelState::coefB, value);
            return;
        case SweepParameter::CoefC:
            if (m.smallCMode) {
                m.coefB = 1.0 / static_cast<double>(m.nDivisor);
                (void)lab.setSmallCMode(false);
            }
            setCoefficient(lab, Term::C, &ModelState::coefC, value);
            return;
        case SweepParameter::KExponent:
            typeInteger(lab, Input::KExponent, &ModelState::kExponent, whole);
            (void)lab.setSmallCMode(true);
            return;
        case SweepParameter::NDivisor:
            typeInteger(lab, Input::NDivisor, &ModelState::nDivisor, whole);
            (void)lab.setSmallCMode(true);
            return;
        case SweepParameter::PointCount: {
            for (int i = siteCount(m); i < whole; ++i) m.profile[i] = 0.0;
            (void)lab.typeInput(Input::PointCount, std::to_string(whole));
            setPointCount(m, whole);
            return;
        }
        case SweepParameter::StepsPerTick:
            typeInteger(lab, Input::StepsPerTick, &ModelState::stepsPerTick, whole);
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
    Run(const SweepRequest& request, Lab& lab)
        : m_lab(lab), m_site(request.watchedSite), m_limit(request.stepLimit) {
        ModelState& m = lab.model();
        // The sweep's limit is the laboratory's: it stops a run of single steps
        // exactly there; the check between ticks stops the longer ticks.
        (void)lab.typeInput(Input::StopTick, std::to_string(m_limit));
        m.stopTick = static_cast<std::int32_t>(m_limit);
        if (m_site != kLabWatchedSite && m.arrivalWatch) {
            m.arrivalWatch = false;
            m_ownWatch = true;
        }
        if (request.trackSpeeds) m_tracker.emplace();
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
        ModelState& m = m_lab.model();
        (void)m_lab.go();
        m_started = true;
        observe();
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
            if (m.tickCount >= m_limit) return RunEnd{SweepEnd::Limit, m.tickCount};
            const std::int32_t before = m.tickCount;
            const std::optional<RunEnd> end = tick();
            if (m.tickCount != before) observe();
            if (end) return end;
            // A tick without a step (no steps per tick) would repeat forever.
            if (m.tickCount == before || !m_lab.controls().running)
                return RunEnd{SweepEnd::Limit, m.tickCount};
        }
    }

    bool started() const { return m_started; }
    const std::optional<SolitonTracker>& tracker() const { return m_tracker; }

private:
    std::optional<RunEnd> tick() {
        ModelState& m = m_lab.model();
        // The laboratory's watch moved to another site: the same test at the
        // same point of the tick, after the blow-up check, before the step.
        if (m_ownWatch && !(profileSum(m) >= 10000.0) &&
            !(0.9 * 0.01 * m.stickHeight[0] >= m.profile[m_site])) {
            m_ownWatch = false;
            return RunEnd{SweepEnd::Arrival, m.tickCount};
        }
        switch (m_lab.tick().stop) {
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

    void observe() {
        if (!m_tracker) return;
        const ModelState& m = m_lab.model();
        m_tracker->observe(std::span<const double>(m.profile, std::size_t(siteCount(m))), m.tickCount);
    }

    Lab& m_lab;
    int m_site;
    std::int64_t m_limit;
    bool m_ownWatch = false;
    bool m_started = false;
    std::optional<SolitonTracker> m_tracker;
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

    ModelState& m = lab.model();
    SweepRow row;
    row.value = value;
    row.value2 = request.second ? value2 : 0.0;
    row.steps = end->steps;
    row.end = end->end;
    row.finalSum = profileSum(m);
    row.peaks = FindPeaks(m);
    row.siteSteps = run.started() ? std::int64_t(siteCount(m)) * m.tickCount : 0;
    if (run.tracker()) {
        for (const Track& track : run.tracker()->tracks()) row.trackSpeeds.push_back(track.speed);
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

// The typed inputs, the spinners and the equation's panel of the laboratory.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "initial/builder.h"
#include "lab/lab.h"
#include "model/equation.h"
#include "model/number_text.h"

namespace lattirune {

namespace {

// What each term's switch and coefficient are.
struct TermFields {
    // Pointers to members let one code path serve all three terms: m.*fields.drop and
    // m.*fields.coefficient pick the switch and the number for whichever term the caller names.
    bool ModelState::*drop;
    double ModelState::*coefficient;
    double restartValue;  // switching a term back on starts it again from this small value
};
// Indexed by int(term) in setCoefficient, so the order here must follow the order of the Term
// enumerators.
constexpr const char* kTermNames[] = {"a", "b", "c"};

// Term::C leaves the switch and shares the return after it, so the function returns a value on
// every path and stays usable in constant expressions.
constexpr TermFields termFields(Term term) {
    switch (term) {
        case Term::A:
            return {&ModelState::dropA, &ModelState::coefA, 0.1};
        case Term::B:
            return {&ModelState::dropB, &ModelState::coefB, 0.01};
        case Term::C:
            break;
    }
    return {&ModelState::dropC, &ModelState::coefC, 0.01};
}

// The solve of "D=0" for each coefficient; empty when the formula has no
// finite real value and the coefficient stays as it was.
std::optional<double> zeroDiscriminant(const ModelState& m, Term term) {
    // Each case solves for one coefficient from the other terms as the model holds them now;
    // nothing is stored here, coefficientButton decides whether the result is kept.
    switch (term) {
        case Term::A:
            return solveForA(m);
        case Term::B:
            return solveForB(m.coefA, m.coefC);
        case Term::C:
            break;
    }
    return solveForC(m.coefA, m.coefB);
}

}  // namespace

// --- Inputs ----------------------------------------------------------------------------

void Lab::writeInput(Input input, std::string text) {
    // The one way a text reaches an input: it stores the text, marks the input as changed in the
    // outcome and runs its rule. Texts are compared, not numbers, so another spelling of the same
    // number still counts as a change.
    std::string& held = m_controls.inputs[std::size_t(input)];
    if (held == text) return;
    // The text must be stored before the rule runs, because applyInputRule reads it from
    // m_controls and not from an argument.
    held = std::move(text);
    m_outcome.changedInputs.set(std::size_t(input));
    applyInputRule(input);
}

// Carries the held text of one input into the model or the controls. It never writes an input, so
// a rule cannot set off another rule.
void Lab::applyInputRule(Input input) {
    ModelState& m = m_model;
    const std::string& text = m_controls.inputs[std::size_t(input)];
    const int index = int(input);
    // The stick inputs are handled as a block: the k-th site is StickSite0 + k, which needs
    // kStickCount consecutive enumerators here, and likewise from StickHeight0 below.
    if (index >= int(Input::StickSite0) && index < int(Input::StickSite0) + kStickCount) {
        // A site is a 16-bit number: a typed 65546 is site 10.
        m.stickSite[index - int(Input::StickSite0)] = static_cast<std::int16_t>(parseInteger(text));
        return;
    }
    if (index >= int(Input::StickHeight0) && index < int(Input::StickHeight0) + kStickCount) {
        m.stickHeight[index - int(Input::StickHeight0)] = parseInteger(text);
        return;
    }
    switch (input) {
        case Input::PointCount: {
            // The square is marked as cleared even when the number is then turned down. A number
            // outside the range leaves the model's N alone while the input goes on showing the
            // typed text; inputTaken is how a caller learns of that.
            m_outcome.clearedSquare = true;
            const std::int32_t n = parseInteger(text);
            // inputRange gives null for an input without a range, so "Points=" must keep its entry
            // for this dereference to hold.
            const InputRange& range = *inputRange(Input::PointCount);
            if (n >= range.minimum && n <= range.maximum) setPointCount(m, n);
            break;
        }
        case Input::StepsPerTick:
            m.stepsPerTick = parseInteger(text);
            // The model takes the number as typed, while the spinner takes it clamped to its own
            // range, so the two may differ until the next spin.
            setSpinner(Spinner::StepsPerTick, m.stepsPerTick);
            break;
        case Input::Delay:
            m_controls.tickInterval = parseInteger(text);
            break;
        case Input::VerticalScale:
            m.verticalScale = parseInteger(text);
            break;
        case Input::StopTick:
            m.stopTick = parseInteger(text);
            break;
        case Input::BaselineOffset:
            m.baselineOffset = parseReal(text);
            break;
        case Input::KExponent:
            m.kExponent = parseInteger(text);
            setSpinner(Spinner::KExponent, m.kExponent);
            break;
        case Input::NDivisor:
            m.nDivisor = parseInteger(text);
            setSpinner(Spinner::NDivisor, m.nDivisor);
            break;
        case Input::ConstLevel:
            m.constLevel = parseReal(text);
            break;
        case Input::StepLevel:
            m.stepLevel = parseReal(text);
            break;
        case Input::RandomAmplitude:
            m.randomAmplitude = parseReal(text);
            break;
        case Input::RandomCount:
            m.randomCount = parseInteger(text);
            break;
        // The remaining inputs have no rule here: their text is held and reported as changed, and
        // nothing else follows.
        default:
            break;
    }
}

// Moves only the spinner's position and leaves input and model alone, which lets the rules call it
// without a loop. With a range ending at 100, a typed 250 leaves the spinner at 100; the next step
// up is clamped to 100 again, and spin then writes "100" over "250".
void Lab::setSpinner(Spinner spinner, std::int32_t position) {
    const SpinnerRange& range = kSpinners[std::size_t(spinner)];
    m_controls.spinners[std::size_t(spinner)] = std::clamp(position, range.minimum, range.maximum);
}

Outcome Lab::typeInput(Input input, std::string_view text) {
    Call call(*this);
    writeInput(input, std::string(text));
    return call.done();
}

// Unlike typeInput, this runs the rule even when the text is the same, so entering an unchanged
// "Points=" clears the square again. The two branches make sure the rule runs exactly once.
Outcome Lab::enterInput(Input input, std::string_view text) {
    Call call(*this);
    if (m_controls.inputs[std::size_t(input)] == text) {
        applyInputRule(input);
    } else {
        writeInput(input, std::string(text));
    }
    return call.done();
}

Outcome Lab::setPoints(std::int32_t n) {
    Call call(*this);
    if (n < 1 || n > kLargestRing) {
        refuse("Points=",
               "points must be within 1 ... " + std::to_string(kLargestRing) + ", got " + std::to_string(n));
        return call.done();
    }
    writeInput(Input::PointCount, std::to_string(n));
    // The typed "Points=" takes 1 ... 199 only, as it always did; longer
    // rings are what a loaded data.cfg sets, so they are set the way loading
    // does.
    if (m_model.pointCount != n) {
        // Reached when the rule turned n down, or when the text already read n and so no rule ran.
        // For 500 the input shows "500" while the model still has its old N; setting it directly
        // brings them together, and the refresh finds the text unchanged.
        setPointCount(m_model, n);
        refreshParameterPanel();
    }
    return call.done();
}

Outcome Lab::setStepThreads(std::int32_t threads) {
    Call call(*this);
    if (threads < 0) {
        refuse("Threads", "step threads must be 0 (one per core) or more, got " + std::to_string(threads));
        return call.done();
    }
    m_model.stepThreads = threads;
    return call.done();
}

Outcome Lab::setProfile(std::span<const double> values) {
    Call call(*this);
    const auto n = std::size_t(siteCount(m_model));
    if (values.size() != n) {
        refuse("Profile", "profile takes one value per site, " + std::to_string(n) + " for points = " +
                              std::to_string(n) + "; got " + std::to_string(values.size()));
        return call.done();
    }
    // The size check above makes this fill exactly the sites 0 ... n - 1; sites past N keep what
    // they held.
    std::copy(values.begin(), values.end(), m_model.profile.data());
    return call.done();
}

Outcome Lab::setCells(std::span<const std::uint8_t> cells) {
    Call call(*this);
    const auto n = std::size_t(siteCount(m_model));
    if (cells.size() != n) {
        refuse("Cells", "cells takes one box per site, " + std::to_string(n) +
                            " for points = " + std::to_string(n) + "; got " + std::to_string(cells.size()));
        return call.done();
    }
    // The whole row is checked before the copy, so a refused row changes no cell. For 0, 1, 1, 7
    // the message names cell 3, counted from 0, and its value 7.
    const auto other = std::find_if(cells.begin(), cells.end(), [](std::uint8_t c) { return c > 1; });
    if (other != cells.end()) {
        refuse("Cells", "cells holds 0 (an empty box) or 1 (a ball); cell " +
                            std::to_string(other - cells.begin()) + " is " + std::to_string(*other));
        return call.done();
    }
    std::copy(cells.begin(), cells.end(), m_model.cells.data());
    return call.done();
}

bool Lab::inputTaken(Input input) const {
    const InputRange* range = inputRange(input);
    // An input without a range takes whatever is typed.
    if (!range) return true;
    // A text that shows the model's value is taken even outside the range:
    // the laboratory writes N there itself, a loaded 500 as well.
    const std::int32_t n = parseInteger(m_controls.inputs[std::size_t(input)]);
    return (n >= range->minimum && n <= range->maximum) || n == m_model.*range->value;
}

Outcome Lab::spin(Spinner spinner, bool up) {
    Call call(*this);
    // A spinner only writes its input, which then does the rest.
    const int position = m_controls.spinners[std::size_t(spinner)];
    // Adding in 64 bits keeps the step itself from overflowing. At the end of the range the clamp
    // gives the old position back, and if the input already shows it, the write below does
    // nothing.
    setSpinner(spinner, std::int32_t(std::int64_t(position) + (up ? 1 : -1)));
    writeInput(kSpinners[std::size_t(spinner)].input,
               std::to_string(m_controls.spinners[std::size_t(spinner)]));
    return call.done();
}

// --- Equation --------------------------------------------------------------------------

Outcome Lab::coefficientButton(Term term, CoefficientAction action) {
    Call call(*this);
    ModelState& m = m_model;
    double& coefficient = m.*termFields(term).coefficient;
    // Stays empty when "D=0" has no solution; the coefficient then keeps its value and no message
    // is given, unlike setCoefficient, which refuses aloud.
    std::optional<double> value;
    switch (action) {
        case CoefficientAction::Negate:
            value = -coefficient;
            break;
        case CoefficientAction::Divide:
            value = coefficient / m.adjustFactor;
            break;
        case CoefficientAction::Multiply:
            value = m.adjustFactor * coefficient;
            break;
        case CoefficientAction::ZeroDiscriminant:
            value = zeroDiscriminant(m, term);
            break;
    }
    // A result beyond the range of a double (">" pressed on a huge
    // coefficient) is refused like a "D=0" without a solution.
    if (value && std::isfinite(*value)) coefficient = *value;
    updateDiscriminant();
    return call.done();
}

Outcome Lab::setCoefficient(Term term, double value) {
    Call call(*this);
    if (!std::isfinite(value)) {
        refuse("Coefficients", std::string(kTermNames[int(term)]) + " must be a finite number, got " +
                                   formatRoundTrip(value));
        return call.done();
    }
    m_model.*termFields(term).coefficient = value;
    updateDiscriminant();
    return call.done();
}

Outcome Lab::leaveSmallCForm() {
    Call call(*this);
    ModelState& m = m_model;
    if (m.smallCMode) {
        // In this form b and c come from n and k, so they are written out as plain coefficients: n
        // = 10 and k = 5 give b = 0.1 and c = exp(-5), about 0.0067. This comes before
        // setSmallCMode, whose refresh computes the discriminant from them.
        m.coefB = 1.0 / static_cast<double>(m.nDivisor);
        m.coefC = std::exp(-static_cast<double>(m.kExponent));
        setSmallCMode(false);
    }
    return call.done();
}

Outcome Lab::setTermDropped(Term term, bool dropped) {
    Call call(*this);
    const TermFields fields = termFields(term);
    // Without this test, switching on a term that is already on would reset its coefficient.
    // Dropping a term keeps the number, but switching it back replaces it: an a of 3.5 returns as
    // 0.1.
    if (m_model.*fields.drop != dropped) {
        m_model.*fields.drop = dropped;
        if (!dropped) m_model.*fields.coefficient = fields.restartValue;
        refreshParameterPanel();
    }
    return call.done();
}

Outcome Lab::setSmallCMode(bool on) {
    Call call(*this);
    if (m_model.smallCMode != on) {
        m_model.smallCMode = on;
        refreshParameterPanel();
    }
    return call.done();
}

Outcome Lab::setAdjustIndex(int index) {
    Call call(*this);
    // An index outside the table is ignored without a message; loadExperiment relies on this when
    // a factor is not in the table.
    if (index != m_controls.adjustIndex && index >= 0 && index < kAdjustFactorCount) {
        m_controls.adjustIndex = index;
        m_model.adjustFactor = kAdjustFactors[index];
    }
    return call.done();
}

Outcome Lab::setAllowNegative(bool on) {
    Call call(*this);
    m_model.allowNegative = on;
    return call.done();
}

Outcome Lab::setFlowReversed(bool on) {
    Call call(*this);
    m_model.flowSign = on ? -1 : 1;
    return call.done();
}

Outcome Lab::updateDiscriminant() {
    Call call(*this);
    ModelState& m = m_model;
    // Uses the stored coefficients whether or not their terms are dropped. Code that changes a, b
    // or c must call this afterwards, or the panel keeps the old D.
    m.discriminant = discriminant(m.coefA, m.coefB, m.coefC);
    return call.done();
}

Outcome Lab::refreshParameterPanel() {
    Call call(*this);
    ModelState& m = m_model;
    updateDiscriminant();
    writeInput(Input::KExponent, std::to_string(m.kExponent));
    writeInput(Input::NDivisor, std::to_string(m.nDivisor));
    // A changed text runs its input's own rule ("Points=" clears the
    // drawing square); an unchanged one runs nothing.
    writeInput(Input::StepsPerTick, std::to_string(m.stepsPerTick));
    writeInput(Input::VerticalScale, std::to_string(m.verticalScale));
    writeInput(Input::PointCount, std::to_string(m.pointCount));
    writeInput(Input::RandomCount, std::to_string(m.randomCount));
    // Runs even when the "Points=" text did not change or its rule turned the number down, so that
    // what the model derives from N is set up again for a loaded N too.
    setPointCount(m, m.pointCount);
    return call.done();
}

}  // namespace lattirune

// The equation's parameters, the ring's size and the profile builder's inputs
// as attributes. Numbers that the window takes as typed text are typed here
// too, so that each runs the same rule as in the window.

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "model/number_text.h"
#include "names.h"

namespace lattirune::python {

namespace {

// The setters that work by typing meet here: integerInput, realInput and steps_per_tick first turn
// a checked number into text, and operate then runs the typing on the handle's Lab. The lambda
// must return what Lab::typeInput gives back, because operate receives the outcome of the change
// that way.
void typeInput(LabHandle& handle, Input input, const std::string& text) {
    operate(handle, [&](Lab& lab) { return lab.typeInput(input, text); });
}

// Refuses NaN and both infinities before they can become input text, and names the attribute in
// the ValueError. A finite value comes back unchanged, so the call can wrap an argument in place.
double finiteArgument(const char* name, double value) {
    if (!std::isfinite(value))
        throw py::value_error(std::string(name) + " must be a finite number, got " + formatRoundTrip(value));
    return value;
}

// An integer input: the attribute reads the model's number and writes the text.
void integerInput(LabClass& lab, const char* name, Input input, std::int32_t ModelState::*field,
                  const char* doc) {
    // The setter takes a long long, so a number too wide for the field, such as 3000000000, still
    // arrives here and int32Argument can deal with it under the attribute's own name. The lambda
    // keeps name as a bare pointer, so callers must pass a string that lives as long as the
    // module, such as a literal.
    lab.def_property(
        name, [field](LabHandle& h) { return ready(h).lab.model().*field; },
        [name, input](LabHandle& h, long long value) {
            typeInput(h, input, inputText(int32Argument(name, value)));
        },
        doc);
}

// The counterpart of integerInput for doubles, with finiteArgument as its gate. The getter reads
// the model field and not the argument last assigned, so Python sees what the typing left in the
// model.
void realInput(LabClass& lab, const char* name, Input input, double ModelState::*field, const char* doc) {
    lab.def_property(
        name, [field](LabHandle& h) { return ready(h).lab.model().*field; },
        [name, input](LabHandle& h, double value) {
            typeInput(h, input, inputText(finiteArgument(name, value)));
        },
        doc);
}

// a, b or c: set as the engine sets a coefficient, the discriminant after.
void coefficient(LabClass& lab, const char* name, Term term, double ModelState::*field, const char* doc) {
    // Unlike the typed inputs, the double goes straight to Lab::setCoefficient with no trip
    // through text. The member pointer selects the field at call time, so no address inside a
    // particular Lab is stored and one getter serves all handles.
    lab.def_property(
        name, [field](LabHandle& h) { return ready(h).lab.model().*field; },
        [term](LabHandle& h, double value) {
            operate(h, [&](Lab& l) { return l.setCoefficient(term, value); });
        },
        doc);
}

// The flag means dropped, not present: True takes the term out of the equation. The terms argument
// of solitary_wave() has the opposite sense, since it lists the terms that stay on.
void termSwitch(LabClass& lab, const char* name, Term term, bool ModelState::*field, const char* doc) {
    lab.def_property(
        name, [field](LabHandle& h) { return ready(h).lab.model().*field; },
        [term](LabHandle& h, bool dropped) {
            operate(h, [&](Lab& l) { return l.setTermDropped(term, dropped); });
        },
        doc);
}

// The attributes of each kind, in the order help() lists them.
struct CoefficientAttribute {
    // Each row pairs the Term that the setter acts on with the field that the getter reads. The
    // two must name the same coefficient, or an assignment would change one value and the
    // attribute would show another.
    const char* name;
    Term term;
    double ModelState::*field;
    const char* doc;
};
constexpr CoefficientAttribute kCoefficients[] = {
    {"a", Term::A, &ModelState::coefA, "a, the coefficient of y*y; setting it leaves drop_a as it is."},
    {"b", Term::B, &ModelState::coefB,
     "b, the coefficient of y (in small-c mode b = 1/n is used instead); setting it\n"
     "leaves drop_b as it is."},
    {"c", Term::C, &ModelState::coefC,
     "c, the constant term (in small-c mode c = exp(-k) is used instead); setting it\n"
     "leaves drop_c as it is."},
};

struct IntegerAttribute {
    const char* name;
    Input input;
    std::int32_t ModelState::*field;
    const char* doc;
};
// Both are typed as integers although the equation uses values derived from them: k = 10 gives c =
// exp(-10), about 0.0000454, and n = 100 gives b = 1/100 = 0.01.
constexpr IntegerAttribute kSmallCNumbers[] = {
    {"k", Input::KExponent, &ModelState::kExponent, "k of c = exp(-k) in small-c mode."},
    {"n", Input::NDivisor, &ModelState::nDivisor, "n of b = 1/n in small-c mode."},
};

struct TermAttribute {
    const char* name;
    Term term;
    bool ModelState::*field;
    const char* doc;
};
// The same Term values as in kCoefficients, but bound to the bool fields. Dropping a term and
// setting its coefficient are separate changes, which is why each term has a row in both tables.
constexpr TermAttribute kTermSwitches[] = {
    {"drop_a", Term::A, &ModelState::dropA,
     "True switches the a*y*y term off; switching it on again restarts a at 0.1."},
    {"drop_b", Term::B, &ModelState::dropB,
     "True switches the b*y term off; switching it on again restarts b at 0.01."},
    {"drop_c", Term::C, &ModelState::dropC,
     "True switches the c term off; switching it on again restarts c at 0.01."},
};

struct RealAttribute {
    const char* name;
    Input input;
    double ModelState::*field;
    const char* doc;
};
// The amplitude is entered a hundredfold: 5 stands for a largest increment of 0.05. The two levels
// are plain values of y.
constexpr RealAttribute kBuilderLevels[] = {
    {"const_level", Input::ConstLevel, &ModelState::constLevel,
     "The builder's constant level; the first half of the step; the ramp's start."},
    {"step_level", Input::StepLevel, &ModelState::stepLevel, "The step's second half; the ramp's end."},
    {"random_amplitude", Input::RandomAmplitude, &ModelState::randomAmplitude,
     "100 x the largest increment of the noise (\"100*A=\")."},
};

void setPoints(LabHandle& handle, long long value) {
    // The conversion comes before operate, so a number that int32Argument refuses never reaches
    // the Lab. The limits on N are not checked here but left to Lab::setPoints.
    const std::int32_t n = int32Argument("points", value);
    operate(handle, [n](Lab& l) { return l.setPoints(n); });
}

void setAdjustFactor(LabHandle& handle, double factor) {
    // The Lab takes an index into kAdjustFactors, so the factor is looked up first. The comparison
    // is exact: 1.1 matches the table's 1.1, while 1.1000001 matches nothing and falls through to
    // the ValueError. Returning operate's result from a void function compiles because operate
    // returns void.
    for (int i = 0; i < kAdjustFactorCount; ++i)
        if (factor == kAdjustFactors[i]) return operate(handle, [i](Lab& l) { return l.setAdjustIndex(i); });
    throw py::value_error("adjust_factor is 1.01, 1.1 or 2, got " + formatRoundTrip(factor));
}

void setStick(LabHandle& handle, long long index, long long site, long long height) {
    // All three numbers are converted before operate is called, so a bad height cannot leave a
    // stick with a new site and its old height. The height counts hundredths: 150 is 1.5 units of
    // y.
    const std::int32_t i = int32Argument("stick index", index);
    const std::int32_t at = int32Argument("stick site", site);
    const std::int32_t hundredths = int32Argument("stick height", height);
    operate(handle, [&](Lab& l) { return l.setStick(i, at, hundredths); });
}

}  // namespace

void bindParameters(LabClass& lab) {
    for (const CoefficientAttribute& a : kCoefficients) coefficient(lab, a.name, a.term, a.field, a.doc);
    // Read-only because D follows from a, b and c. With a = 0.1 and b = c = 0.01, D = 0.0001 -
    // 0.004 = -0.0039 and is shown as it is; with c = 0.001 it would be -0.0003, which is within
    // the 0.001 band and shows as exactly 0.
    lab.def_property_readonly(
        "discriminant", [](LabHandle& h) { return ready(h).lab.model().discriminant; },
        "D = b*b - 4ac as last shown; exactly 0 when |D| < 0.001.");
    for (const IntegerAttribute& a : kSmallCNumbers) integerInput(lab, a.name, a.input, a.field, a.doc);
    lab.def_property(
        "points", [](LabHandle& h) { return ready(h).lab.model().pointCount; }, setPoints,
        "N, the sites of the ring and the boxes of the row: 1 ... LARGEST_RING\n"
        "(2**26). Values of sites from the old N on are what they were before,\n"
        "up to SITE_CAPACITY (1024); a ring grown beyond that starts its new\n"
        "sites at 0. Rings beyond SITE_CAPACITY do not fit save() (data.cfg);\n"
        "save_experiment() holds any size.");
    lab.def_property(
        "step_threads", [](LabHandle& h) { return ready(h).lab.model().stepThreads; },
        [](LabHandle& h, long long threads) {
            if (threads < 0)
                throw py::value_error("step_threads must be 0 or more, got " + std::to_string(threads));
            operate(h, [threads](Lab& l) { return l.setStepThreads(std::int32_t(threads)); });
        },
        "Threads a lattice step of a ring of 100000 sites or more shares its\n"
        "sweep among: 0 (the default) one per core, 1 a single thread. Every\n"
        "count gives the same values to the last bit.");
    lab.def_property(
        "steps_per_tick", [](LabHandle& h) { return ready(h).lab.model().stepsPerTick; },
        [](LabHandle& h, long long steps) {
            // This check is the reason the attribute does not use integerInput: a negative count
            // gets its own message before any conversion or typing. Zero has to pass, since it
            // asks for ticks without steps.
            if (steps < 0)
                throw py::value_error("steps_per_tick must be 0 or more, got " + std::to_string(steps));
            typeInput(h, Input::StepsPerTick, inputText(int32Argument("steps_per_tick", steps)));
        },
        "Lattice steps per tick (\"Speed =\"); 0 makes ticks that do not step.");
    // A negative limit is not refused here, unlike in steps_per_tick; the number goes to the typed
    // input as it is.
    integerInput(lab, "stop_tick", Input::StopTick, &ModelState::stopTick,
                 "The step limit: a run ends when the step count equals it exactly.");
    lab.def_property(
        "small_c_mode", [](LabHandle& h) { return ready(h).lab.model().smallCMode; },
        [](LabHandle& h, bool on) { operate(h, [on](Lab& l) { return l.setSmallCMode(on); }); },
        "True takes b = 1/n and c = exp(-k) (\"c SMALL\") instead of b and c.");
    for (const TermAttribute& a : kTermSwitches) termSwitch(lab, a.name, a.term, a.field, a.doc);
    lab.def_property(
        "flow_sign", [](LabHandle& h) { return ready(h).lab.model().flowSign; },
        [](LabHandle& h, long long sign) {
            // The model stores a sign but the Lab call takes a bool, so other numbers must be
            // refused first: 0 or 5 would otherwise count as not reversed. After the check, -1
            // gives true and 1 gives false.
            if (sign != 1 && sign != -1)
                throw py::value_error("flow_sign is 1 or -1, got " + std::to_string(sign));
            operate(h, [sign](Lab& l) { return l.setFlowReversed(sign < 0); });
        },
        "s of the update: 1, or -1 for a flow the other way (\"Make b =-b\").");
    // The attribute is the negation of the model's allowNegative, so getter and setter must both
    // invert. Dropping one of the two inversions would make clamp read back as the opposite of
    // what was assigned.
    lab.def_property(
        "clamp", [](LabHandle& h) { return !ready(h).lab.model().allowNegative; },
        [](LabHandle& h, bool on) { operate(h, [on](Lab& l) { return l.setAllowNegative(!on); }); },
        "True (the start) keeps values from going below 0; False lets them.");
    lab.def_property(
        "adjust_factor", [](LabHandle& h) { return ready(h).lab.model().adjustFactor; }, setAdjustFactor,
        "The factor of the \"<\" and \">\" coefficient buttons: 1.01, 1.1 or 2.");
    lab.def(
        "coefficient_button",
        [](LabHandle& h, const std::string& term, const std::string& action) {
            // Both names are turned into enum values before operate runs, so an unknown term or
            // action fails with nothing pressed. With adjust_factor 1.1, 'multiply' takes a
            // coefficient of 0.01 to 0.011.
            const Term t = namedArgument(termNames(), "term", term);
            const CoefficientAction a = namedArgument(coefficientActionNames(), "coefficient action", action);
            operate(h, [&](Lab& l) { return l.coefficientButton(t, a); });
        },
        py::arg("term"), py::arg("action"),
        "Press a coefficient button of term 'a', 'b' or 'c': 'negate' (\"-\"),\n"
        "'divide' (\"<\"), 'multiply' (\">\", both by adjust_factor) or\n"
        "'zero_discriminant' (\"D=0\": solved so that b*b - 4ac = 0).");

    for (const RealAttribute& a : kBuilderLevels) realInput(lab, a.name, a.input, a.field, a.doc);
    integerInput(lab, "random_count", Input::RandomCount, &ModelState::randomCount,
                 "The leading sites that the noise disturbs.");
    lab.def_property_readonly(
        "sticks",
        [](LabHandle& h) {
            const ModelState& m = ready(h).lab.model();
            // A new list is built on each read, so changing it in Python does not move a stick;
            // set_stick does that. Both arrays are indexed by the same k, which is also the index
            // that set_stick takes.
            std::vector<std::tuple<int, int>> sticks;
            for (int k = 0; k < kStickCount; ++k) sticks.emplace_back(m.stickSite[k], m.stickHeight[k]);
            return sticks;
        },
        "The six sticks of the stick set as (site, height) tuples: the site -1 for\n"
        "no stick, heights in hundredths of a unit of y.");
    lab.def("set_stick", setStick, py::arg("index"), py::arg("site"), py::arg("height"),
            "Type stick index's (0 ... 5) site (-1 for none) and height in hundredths\n"
            "into the stick inputs; build('add_sticks') or build('show_sticks') uses them.");
}

}  // namespace lattirune::python

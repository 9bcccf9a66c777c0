// Starting states: the examples, the profile builder, the box-ball patterns,
// the exploring menu's tools and the travel-time measurement.
#include <limits>
#include <optional>
#include <string>

#include "bindings.h"
#include "initial/box_ball_patterns.h"
#include "travel_time_run.h"

namespace lattirune::python {

namespace {

// An item of a list given by its number or its name. The engine checks the
// number against its list; one too large even for an int is refused here
// in the engine's words.
int listItem(const py::handle& item, const char* what, std::optional<int> (*byName)(std::string_view),
             const char* listName) {
    // A string is looked up by name, and an unknown one raises KeyError with the list to consult.
    // Digits in a string get no special treatment here: '3' goes to the name lookup like any other
    // text.
    if (py::isinstance<py::str>(item)) {
        const std::string name = item.cast<std::string>();
        if (const auto index = byName(name)) return *index;
        throw py::key_error("unknown " + std::string(what) + " '" + name + "'; lattirune." + listName +
                            " lists them");
    }
    // A bool passes this test, being a subclass of int, so True selects item 1. A float such as
    // 2.0 raises TypeError and is not rounded.
    if (!py::isinstance<py::int_>(item))
        throw py::type_error(std::string(what) + " is given by its number or its name, not by a " +
                             std::string(py::str(item.get_type().attr("__name__"))));
    int overflow = 0;
    // An int beyond 64 bits sets the flag and raises nothing, so it can be reported below together
    // with the other numbers out of range.
    const long long index = PyLong_AsLongLongAndOverflow(item.ptr(), &overflow);
    // Both tests are needed before the cast: 2**70 sets the flag, while 2**40 fits in long long
    // but would wrap to item 0 as a 32-bit int. Numbers such as -1 pass and are left to the
    // engine's own check.
    if (overflow == 0 && index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max())
        return int(index);
    throw py::value_error(std::string(what) + " must be an item of lattirune." + listName + ", got " +
                          std::string(py::str(item)));
}

// The two wrappers differ in the lookup function and in the list that their messages name, so
// examples and patterns take the same kinds of argument and fail in the same ways.
int exampleArgument(const py::handle& item) { return listItem(item, "example", exampleItem, "EXAMPLES"); }

int patternArgument(const py::handle& pattern) {
    return listItem(pattern, "pattern", patternIndex, "PATTERNS");
}

}  // namespace

// Most methods here have two steps: the Python argument becomes a plain int or enum, then a lambda
// holding that value by copy is passed to operate. A bad item thus raises before operate is
// called. The odd one out is travel_time, which hands the handle itself to measureTravelTime.
void bindInitial(LabClass& lab) {
    lab.def(
        "select_example",
        [](LabHandle& h, const py::object& item) {
            const int index = exampleArgument(item);
            operate(h, [index](Lab& l) { return l.selectExample(index); });
        },
        py::arg("item"),
        "Choose an item of the \"EXAMPLES\" list by its number (0 \"No\" ... 16) or\n"
        "its name (lattirune.EXAMPLES). A new choice sets up its experiment with\n"
        "a preview pending; choosing the item already chosen does nothing.");
    lab.def(
        "run_example",
        [](LabHandle& h, const py::object& item) {
            const int index = exampleArgument(item);
            operate(h, [index](Lab& l) { return l.runExample(index); });
        },
        py::arg("item"), "Set up an example's experiment whatever is chosen (0 \"No\" does nothing).");
    lab.def_property_readonly(
        "example",
        [](LabHandle& h) -> py::object {
            // A negative index stands for no choice yet and becomes None. Item 0, "No", is a
            // choice like the others and is returned as the number 0, so callers should compare
            // with None and not test for truth.
            const int index = ready(h).lab.controls().exampleIndex;
            return index < 0 ? py::object(py::none()) : py::object(py::int_(index));
        },
        "The number of the chosen \"EXAMPLES\" item, None before any choice.");

    lab.def(
        "build",
        [](LabHandle& h, const std::string& action) {
            // The action's name is matched against the engine's table of names, so a new builder
            // action needs an entry there before Python can ask for it.
            const BuilderAction a = namedArgument(builderActionNames(), "builder action", action);
            operate(h, [a](Lab& l) { return l.builder(a); });
        },
        py::arg("action"),
        "Press a button of the profile builder (lattirune.BUILDER_ACTIONS): 'clear',\n"
        "'smooth', 'constant', 'step', 'ramp' (from const_level and step_level),\n"
        "'noise' (random_count sites by random_amplitude), 'random_placed_set',\n"
        "'add_sticks', 'one_stick' ... 'three_sticks', 'negate_heights',\n"
        "'shrink_heights', 'grow_heights', 'show_sticks'.");
    lab.def(
        "apply_tool",
        [](LabHandle& h, const std::string& tool) {
            const ProfileTool t = namedArgument(profileToolNames(), "profile tool", tool);
            operate(h, [t](Lab& l) { return l.applyTool(t); });
        },
        py::arg("tool"),
        "Apply a tool of the exploring menu (lattirune.PROFILE_TOOLS): 'smooth',\n"
        "'smooth_100', 'average', 'constant', 'scale_up' (the picture of 2y),\n"
        "'scale_down'. A preview of the result is pending afterwards.");

    lab.def(
        "run_pattern",
        [](LabHandle& h, const py::object& pattern) {
            // The pattern is resolved to its index here, while the GIL is surely held, and the
            // lambda no longer refers to the Python object.
            const int index = patternArgument(pattern);
            operate(h, [index](Lab& l) { return l.runPattern(index); });
        },
        py::arg("pattern"),
        "Fill the box-ball row with a pattern by its number or name\n"
        "(lattirune.PATTERNS, or a caption such as '2 X 1'); a preview is pending.\n"
        "The row waits for box_ball_mode to be switched on if it is off.");
    lab.def(
        "click_square",
        [](LabHandle& h, long long x) {
            // The pixel is taken as long long and narrowed with a check, so a number too large
            // raises a ValueError that names x instead of wrapping round to some other pixel.
            const std::int32_t at = int32Argument("x", x);
            operate(h, [at](Lab& l) { return l.clickSquare(at); });
        },
        py::arg("x"),
        "A press in the drawing square at pixel x: in box-ball mode it toggles the\n"
        "cell x // 6 and asks for a preview.");

    lab.def(
        "set_up_travel_time",
        [](LabHandle& h, bool pair) {
            // The flag is turned into the engine's item inside the lambda; the heights are not
            // arguments here, whereas travel_time below takes its own.
            operate(h, [pair](Lab& l) {
                return l.travelTime(pair ? TravelTimeItem::PulsePair : TravelTimeItem::SinglePulse);
            });
        },
        py::arg("pair") = false,
        "Set up the travel-time measurement (\"det. time\"; with pair=True \"det time\n"
        "(2)\"): a pulse of 1.95 at site 0 of a ring of 30, and with pair a taller\n"
        "one of 2.11 at site 27. The run starts at once; tick() until it ends with\n"
        "stop_reason 'arrival'.");
    lab.def(
        "travel_time",
        [](LabHandle& h, long long height1, const std::optional<long long>& height2) -> py::object {
            // Below the ring the pulse is a dip: y(25) is above the arrival
            // threshold before a step is made, so any count would be a lie.
            if (height1 < 0)
                throw py::value_error("height1 must be 0 or more, got " + std::to_string(height1) +
                                      ": a pulse below the ring cannot arrive at site 25");
            // Heights are whole hundredths, so the default 195 is the pulse of 1.95. A height2 of
            // None stays an empty optional, which is different from a second pulse of height 0.
            // Each number is narrowed under its own name, so the message tells which of the two
            // was too large.
            const TravelTimeHeights heights{
                int32Argument("height1", height1),
                height2 ? std::optional(int32Argument("height2", *height2)) : std::nullopt};
            // The test below asks whether a count is present, not whether it is nonzero, so a
            // count of 0 would come back as 0 and None is kept for a pulse that did not arrive.
            const std::optional<std::int32_t> steps = measureTravelTime(h, heights);
            return steps ? py::object(py::int_(*steps)) : py::object(py::none());
        },
        py::arg("height1") = 195, py::arg("height2") = py::none(),
        "Measure a travel time: the set-up of set_up_travel_time with the first\n"
        "pulse height1 hundredths high (and with height2 the second pulse\n"
        "height2 high), run until the run ends. Returns the step count at which\n"
        "the first pulse reached site 25 (4962 for the defaults), or None if it\n"
        "never arrived within the 1000000 steps of the run. Releases the GIL.");
}

}  // namespace lattirune::python

/*
 * Translates between the strings Python passes and the enum values or list positions they stand
 * for. Each enum has a constant table, handed out as a span that the header's templates search in
 * either direction. Example and pattern names are read from the preset and box-ball tables on
 * every call instead, and a match yields a position in that list, or nothing.
 */
#include "names.h"

#include "initial/box_ball_patterns.h"
#include "initial/presets.h"

namespace lattirune::python {

namespace {

constexpr NamedValue<BuilderAction> kBuilderActions[] = {
    {"clear", BuilderAction::Clear},
    {"smooth", BuilderAction::Smooth},
    {"constant", BuilderAction::Constant},
    {"step", BuilderAction::Step},
    {"ramp", BuilderAction::Ramp},
    {"noise", BuilderAction::Noise},
    {"random_placed_set", BuilderAction::RandomPlacedSet},
    {"add_sticks", BuilderAction::AddSticks},
    {"one_stick", BuilderAction::OneStick},
    {"two_sticks", BuilderAction::TwoSticks},
    {"three_sticks", BuilderAction::ThreeSticks},
    {"negate_heights", BuilderAction::NegateHeights},
    {"shrink_heights", BuilderAction::ShrinkHeights},
    {"grow_heights", BuilderAction::GrowHeights},
    {"show_sticks", BuilderAction::ShowSticks},
};

constexpr NamedValue<ProfileTool> kProfileTools[] = {
    {"smooth", ProfileTool::Smooth},    {"smooth_100", ProfileTool::Smooth100},
    {"average", ProfileTool::Average},  {"constant", ProfileTool::Constant},
    {"scale_up", ProfileTool::ScaleUp}, {"scale_down", ProfileTool::ScaleDown},
};

constexpr NamedValue<Term> kTerms[] = {
    {"a", Term::A},
    {"b", Term::B},
    {"c", Term::C},
};

constexpr NamedValue<CoefficientAction> kCoefficientActions[] = {
    {"negate", CoefficientAction::Negate},
    {"divide", CoefficientAction::Divide},
    {"multiply", CoefficientAction::Multiply},
    {"zero_discriminant", CoefficientAction::ZeroDiscriminant},
};

constexpr NamedValue<StopReason> kStopReasons[] = {
    {"none", StopReason::None},
    {"stop", StopReason::Stop},
    {"empty_row", StopReason::EmptyRow},
    {"arrival", StopReason::Arrival},
    {"step_limit", StopReason::StepLimit},
    {"blow_up", StopReason::BlowUp},
    {"fault", StopReason::Fault},
    {"ring_refused", StopReason::RingRefused},
};

// Strips spaces only, so tabs stay, as do spaces inside the text. " 2 X 1 " has its first other
// character at 1 and its last at 5, which gives 5 - 1 + 1 = 5 characters. The result points into
// the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all-blank text ends here, before npos could enter the length arithmetic.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The tables have static storage, so these spans stay valid for the whole run.
std::span<const NamedValue<BuilderAction>> builderActionNames() { return kBuilderActions; }
std::span<const NamedValue<ProfileTool>> profileToolNames() { return kProfileTools; }
std::span<const NamedValue<Term>> termNames() { return kTerms; }
std::span<const NamedValue<CoefficientAction>> coefficientActionNames() { return kCoefficientActions; }
std::span<const NamedValue<StopReason>> stopReasonNames() { return kStopReasons; }

std::string listChoices(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before a name: of three names, the second gets ", " and the third "
        // or ". A single name gets none, and an empty list gives empty text.
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "'" + names[i] + "'";
    }
    return text;
}

std::vector<std::string> exampleNames() {
    // "No" takes position 0, so row k of the preset table is item k + 1; exampleItem returns
    // positions in this same order.
    std::vector<std::string> names{"No"};
    for (const Preset& preset : presetTable()) names.emplace_back(preset.item);
    return names;
}

std::optional<int> exampleItem(std::string_view name) {
    const std::vector<std::string> names = exampleNames();
    // The first match wins, and upper and lower case differ.
    for (std::size_t item = 0; item < names.size(); ++item)
        if (name == names[item] || trimmed(name) == trimmed(names[item])) return int(item);
    return std::nullopt;
}

std::vector<std::string> patternNames() {
    std::vector<std::string> names;
    for (const BoxBallPattern& pattern : boxBallPatterns()) names.emplace_back(pattern.action);
    return names;
}

std::optional<int> patternIndex(std::string_view name) {
    const auto patterns = boxBallPatterns();
    // Only the caption comparison ignores outer spaces; an action must match exactly. Here 0 is
    // the first pattern, not a "No" entry.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (name == patterns[i].action || trimmed(name) == trimmed(patterns[i].caption)) return int(i);
    return std::nullopt;
}

}  // namespace lattirune::python

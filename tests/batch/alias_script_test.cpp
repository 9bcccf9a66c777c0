// Readable names beside the designer names: "click Go", "type Points 45",
// "click SixSolitons".
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "batch/aliases.h"
#include "batch/script_checker.h"
#include "batch/script_parser.h"

namespace lattirune::batch {
namespace {

// A ControlCatalog with just the controls these scripts reach, so checkScript can run without a
// real window. The map is public so that a test can add a control before checking; kindOf answers
// from the map as it stands at the call, and a name not in it is Missing.
class SmallWindow : public ControlCatalog {
public:
    ControlKind kindOf(const std::string& name) const override {
        auto it = kinds.find(name);
        return it == kinds.end() ? ControlKind::Missing : it->second;
    }
    // The 17 items match the number of distinct example items the last test finds in the alias
    // table, so an example's item stays within the group. Other names answer 2, even those that
    // are not in the map.
    int itemCount(const std::string& name) const override { return name == "RadioGroup5" ? 17 : 2; }
    int clientWidth() const override { return 1083; }
    int clientHeight() const override { return 658; }

    std::map<std::string, ControlKind> kinds = {
        {"Button7", ControlKind::Button},     {"Button2", ControlKind::Button},
        {"Edit21", ControlKind::Edit},        {"Edit12", ControlKind::Edit},
        {"Edit23", ControlKind::Edit},        {"UpDown3", ControlKind::UpDown},
        {"Label5", ControlKind::Label},       {"RadioGroup5", ControlKind::RadioGroup},
        {"WriteAll1", ControlKind::MenuItem},
    };
};

// Parses and checks a script, then returns the commands as checkScript left them: it rewrites the
// readable names inside parsed.commands, which is why parsed is not const and why the result is
// read after the check. The assertions are EXPECT because a fatal ASSERT cannot be used in a
// function that returns a value. The error texts are streamed only when an assertion fails, that
// is, when there is an error to read.
std::vector<Command> checked(std::string_view script, const ControlCatalog& window) {
    ParsedScript parsed = parseScript(script);
    EXPECT_FALSE(parsed.error) << parsed.error->what;
    const auto problem = checkScript(parsed.commands, window);
    EXPECT_FALSE(problem) << problem->what;
    return parsed.commands;
}

TEST(AliasScriptTest, ReadableNamesBecomeDesignerNames) {
    const SmallWindow window;
    const auto commands = checked(
        "click Go\ntype Points 45\nkeys Speed 2\nclear Delay\nspin SpeedSpinner up\nselect Examples 3\n"
        "click SixSolitons\nclick \"4) Make 6 solitons\"\nclick t1\nclick WriteAll\nclick Stop\n"
        "print Go Go.enabled Points Nsteps Examples.index\nscreenshot Go",
        window);
    ASSERT_EQ(commands.size(), 13u);
    // Covers commands 0 to 10; the print at 11 and the screenshot at 12 are tested separately
    // below. Clicking an example changes the operation as well as the name: "click t1" arrives as
    // a Select on RadioGroup5.
    const std::pair<Op, std::string> expected[] = {
        {Op::Click, "Button7"},      {Op::Type, "Edit21"},        {Op::Keys, "Edit12"},
        {Op::Clear, "Edit23"},       {Op::Spin, "UpDown3"},       {Op::Select, "RadioGroup5"},
        {Op::Select, "RadioGroup5"}, {Op::Select, "RadioGroup5"}, {Op::Select, "RadioGroup5"},
        {Op::Click, "WriteAll1"},    {Op::Click, "Button2"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(commands[i].op, expected[i].first) << i;
        EXPECT_EQ(commands[i].name, expected[i].second) << i;
    }
    // For a Select, count is the item. "select Examples 3" passes its own number on, while a
    // clicked example brings the item from its alias: SixSolitons and the caption "4) Make 6
    // solitons" both give 6, so the 4 in the caption is not the item.
    EXPECT_EQ(commands[5].count, 3);
    EXPECT_EQ(commands[6].count, 6);
    EXPECT_EQ(commands[7].count, 6);
    EXPECT_EQ(commands[8].count, 4);

    const std::vector<PrintItem>& items = commands[11].items;
    ASSERT_EQ(items.size(), 5u);
    // A print item keeps two names: the label as the script wrote it, suffix included, and the
    // control it was resolved to, without the suffix. The suffix ends up in what.
    const std::pair<std::string, std::string> printed[] = {{"Go", "Button7"},
                                                           {"Go.enabled", "Button7"},
                                                           {"Points", "Edit21"},
                                                           {"Nsteps", "Label5"},
                                                           {"Examples.index", "RadioGroup5"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].label, printed[i].first) << "the output keeps the name the script used";
        EXPECT_EQ(items[i].control, printed[i].second);
    }
    EXPECT_EQ(items[1].what, PrintWhat::Enabled);
    EXPECT_EQ(items[4].what, PrintWhat::Index);
    EXPECT_EQ(commands[12].name, "Go") << "a file name is no control";
}

TEST(AliasScriptTest, DesignerNamesComeFirstAndExamplesAreOnlyClicked) {
    SmallWindow window;
    // Once the catalog knows Go, the alias must not apply: the print item stays on Go instead of
    // turning into Button7.
    window.kinds["Go"] = ControlKind::Label;  // a control really called Go
    EXPECT_EQ(checked("print Go", window)[0].items[0].control, "Go");

    // An alias of a single example has a meaning only for click. In type and print it stays
    // unresolved, and the error quotes the name as it was written.
    ParsedScript parsed = parseScript("type SixSolitons 3");
    const auto problem = checkScript(parsed.commands, SmallWindow());
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->what, "unknown control \"SixSolitons\"");
    parsed = parseScript("print t1");
    EXPECT_EQ(checkScript(parsed.commands, SmallWindow())->what, "unknown field or control \"t1\"");
}

TEST(AliasScriptTest, EveryAliasNamesOneThingAndEveryExampleHasAName) {
    std::set<std::string_view> names;
    std::set<int> examples;
    for (const Alias& alias : aliasTable()) {
        EXPECT_TRUE(names.insert(alias.name).second) << alias.name;
        // Compares addresses, not texts: the lookup must return this very entry of the table, so a
        // second entry with the same name could not hide behind the first.
        EXPECT_EQ(findAlias(alias.name), &alias);
        // An item of 0 or more marks an alias for one item of the radio group; a negative one
        // means that the alias names a whole control. Several aliases may share an item, so the
        // set counts items and not aliases.
        if (alias.item >= 0) {
            EXPECT_EQ(alias.control, "RadioGroup5");
            examples.insert(alias.item);
        }
    }
    EXPECT_EQ(examples.size(), 17u);
    for (const char* common : {"Go", "Stop", "Points", "Speed", "Delay"})
        EXPECT_NE(findAlias(common), nullptr) << common;
    EXPECT_EQ(findAlias("go"), nullptr) << "names are exact, as designer names are";
}

}  // namespace
}  // namespace lattirune::batch

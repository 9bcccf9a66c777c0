// A script written with readable names runs as the one with designer names,
// and --help names every control a script can use.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <sstream>

#include "batch/control_list.h"
#include "batch/script_parser.h"
#include "batch/session.h"
#include "window/form1.h"
#include "window/radio_group.h"
#include "window/up_down.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// Runs a script in a new session and returns what it printed. The application comes first, because
// Qt needs one before any widget is made. The checks are EXPECTs, since a gtest ASSERT cannot be
// used in a function that returns a value. check goes before run, as it settles what the printed
// names mean.
std::string runScript(std::string_view script) {
    testing::testApplication();
    std::ostringstream out;
    Session session(out);
    ParsedScript parsed = parseScript(script);
    EXPECT_FALSE(parsed.error.has_value());
    EXPECT_FALSE(session.check(parsed.commands).has_value());
    EXPECT_FALSE(session.run(parsed.commands).has_value());
    return out.str();
}

TEST(AliasSessionTest, ReadableNamesRunTheSameLaboratory) {
    const std::string designer = runScript(
        "select RadioGroup5 6\ntick\ntype Edit12 2\nclick Button7\ntick 30\nclick Button2\n"
        "print tickCount Label5 Button7.enabled profile");
    const std::string readable = runScript(
        "click SixSolitons\ntick\ntype Speed 2\nclick Go\ntick 30\nclick Stop\n"
        "print tickCount Nsteps Go.enabled profile");
    // Makes sure the run got somewhere: two scripts that both did nothing would also agree.
    EXPECT_NE(designer.find("tickCount = 60\n"), std::string::npos) << designer;
    // Cuts each line down to what follows its name, because the two scripts print the same control
    // as Label5 and as Nsteps: "tickCount = 60" becomes " = 60". Every line of output must hold "
    // = ", or substr throws.
    auto values = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines += line.substr(line.find(" = ")) + "\n";
        return lines;
    };
    EXPECT_EQ(values(readable), values(designer));
}

TEST(AliasSessionTest, HelpListsEveryControlWithItsCaption) {
    testing::testApplication();
    Lab lab;
    TForm1 form(lab);
    const std::string list = controlList(form);
    EXPECT_NE(list.find("  Button7              \"Go\"  (Go)\n"), std::string::npos) << list;
    EXPECT_NE(list.find("  Edit21               \"30\""), std::string::npos);
    EXPECT_NE(list.find("  dettime1             Exploring part > \"det. time\"  (DetTime)\n"),
              std::string::npos);
    EXPECT_NE(list.find("  Button25             \"clear 25\"  [hidden]\n"), std::string::npos);
    EXPECT_NE(list.find("      6  \"4) Make 6 solitons\"\n"), std::string::npos);
    EXPECT_NE(list.find("  6  SixSolitons, \"4) Make 6 solitons\"\n"), std::string::npos);
    // Walks the real form, so a control added later is demanded of the list without a change here.
    // Left out are unnamed widgets, Qt's own qt_ ones, those in other windows, and the parts
    // inside an up-down or a radio group.
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        const bool named = !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_") &&
                           widget->window() == &form && !qobject_cast<UpDown*>(widget->parentWidget()) &&
                           !qobject_cast<RadioGroup*>(widget->parentWidget());
        if (!named || !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget))) continue;
        // The blank after the name matters: without it, Button2 would be found in the line of
        // Button25.
        EXPECT_NE(list.find("  " + widget->objectName().toStdString() + " "), std::string::npos)
            << widget->objectName().toStdString();
    }
    for (QAction* action : form.findChildren<QAction*>()) {
        // An action that opens a submenu is skipped along with separators; it is not asked for as
        // an entry.
        if (action->objectName().isEmpty() || action->isSeparator() || action->menu()) continue;
        EXPECT_NE(list.find("  " + action->objectName().toStdString() + " "), std::string::npos)
            << action->objectName().toStdString();
    }
}

}  // namespace
}  // namespace lattirune::batch

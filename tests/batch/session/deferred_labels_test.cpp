// The batch session writes the numbers beside the square only when a command
// reads or shows them. Every read must see what a window that wrote them at
// every tick shows: the same prints, the same pixels, the same pictures.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "batch/script_parser.h"
#include "batch/session.h"
#include "window/form1.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// Every label the run writes: "Nsteps=", "Sy=", the six peaks, y(0) ... y(29).
constexpr const char* kNumberLabels[] = {
    "Label5",   "Label9",   "Label31",  "Label30",  "Label29",  "Label28",  "Label188", "Label189",
    "Label196", "Label197", "Label198", "Label199", "Label200", "Label201", "Label202", "Label203",
    "Label204", "Label205", "Label206", "Label207", "Label208", "Label209", "Label210", "Label59",
    "Label60",  "Label61",  "Label62",  "Label63",  "Label64",  "Label65",  "Label66",  "Label67",
    "Label68",  "Label69",  "Label70",  "Label71",  "Label72",  "Label73"};

std::string readFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(unreadable)");
}

// What a script shows: its output, the bytes of the pictures it saved and
// the labels as the window holds them after it. Run in a folder of its own,
// the labels deferred or written at every tick.
std::string runScript(std::string_view script, bool deferred, const QStringList& pictures) {
    testing::testApplication();
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    std::ostringstream out;
    {
        Session session(out);
        session.form().setLabelsDeferred(deferred);
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->what;
        EXPECT_FALSE(session.check(parsed.commands).has_value());
        if (auto problem = session.run(parsed.commands)) out << "failed: " << problem->what << '\n';
        for (const char* name : kNumberLabels) {
            const auto* label = session.form().findChild<QLabel*>(QString::fromLatin1(name));
            out << name << " after = " << label->text().toStdString() << '\n';
        }
        for (const QString& picture : pictures)
            out << picture.toStdString() << " bytes = " << readFile(picture) << '\n';
    }
    QDir::setCurrent(previous);
    return out.str();
}

std::string printAll() {
    std::string line = "print";
    for (const char* name : kNumberLabels) line += std::string(" ") + name;
    return line + '\n';
}

struct Case {
    const char* what;
    std::string script;
    const char* mustShow;  // a line the run shows whatever the way of writing
    QStringList pictures;
};

TEST(DeferredLabelsTest, ReadsBetweenTicksSeeWhatEveryTickWrote) {
    const std::string all = printAll();
    const Case cases[] = {
        {"\"4) Make 6 solitons\" (invariants tracked): 3 ticks of 5 steps, then more",
         "select RadioGroup5 6\ntick\n" + all + "click Button7\ntick 3\n" + all +
             "tick 4\npixel 20 250\nscreenshot a.png\ntick 2\nclick Button2\n" + all + "tick 5\n",
         "Label5 = 15\n",
         {"a.png"}},
        // Undo goes back to a laboratory that had not ticked yet, whose
        // values were never shown: the labels keep those of the last tick.
        {"undo to before the first tick",
         "select RadioGroup5 6\ntick 2\nclick Undo1\n" + all +
             "tick\nselect RadioGroup5 6\ntick\nclick Undo1\n",
         "Label5 = 0\n",
         {}},
        {"a print between every tick of a run without tracking",
         "select RadioGroup5 1\ntick\nclick Button7\ntick\n" + all + "tick\n" + all + "tick\n" + all +
             "click Button2\ntick\n",
         nullptr,
         {}},
        {"pictures only, no print",
         "select RadioGroup5 6\ntick\nclick Button7\ntick 7\nscreenshot b.png\ntick 3\n",
         nullptr,
         {"b.png"}},
        {"the box-ball automaton",
         "click Havecellsoliton1\ntick\nclick Button7\ntick 4\n" + all + "tick 2\n",
         nullptr,
         {}},
        {"the window closed after ticks, read after the script",
         "select RadioGroup5 6\ntick\nclick Button7\ntick 6\nclose\n",
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string deferred = runScript(c.script, true, c.pictures);
        const std::string eager = runScript(c.script, false, c.pictures);
        EXPECT_EQ(deferred, eager);
        EXPECT_EQ(deferred.find("failed"), std::string::npos) << deferred;
        if (c.mustShow) {
            EXPECT_NE(deferred.find(c.mustShow), std::string::npos) << deferred;
        }
    }
}

// The deferral itself: ticks leave the labels alone until something asks,
// and then they show the count the run reached.
TEST(DeferredLabelsTest, TicksLeaveTheLabelsUntilTheyAreAskedFor) {
    testing::testApplication();
    Lab lab;
    TForm1 form(lab);
    form.show();
    form.setLabelsDeferred(true);
    auto* steps = form.findChild<QLabel*>(QStringLiteral("Label5"));
    auto* first = form.findChild<QLabel*>(QStringLiteral("Label196"));
    form.findChild<RadioGroup*>(QStringLiteral("RadioGroup5"))->button(6)->click();
    form.Timer1().fire();  // the preview
    form.Button7Click();
    for (int i = 0; i < 4; ++i) form.Timer1().fire();
    EXPECT_EQ(steps->text(), "0") << "written before anyone asked";
    EXPECT_EQ(first->text(), "") << "written before anyone asked";
    form.renderNow();
    // Four ticks of the example's five steps each.
    EXPECT_EQ(steps->text(), "20");
    EXPECT_NE(first->text(), "");
    form.Timer1().fire();
    form.setLabelsDeferred(false);
    EXPECT_EQ(steps->text(), "25") << "turning the deferral off brings the labels up to date";
    form.Timer1().fire();
    EXPECT_EQ(steps->text(), "30") << "written at every tick again";
}

}  // namespace
}  // namespace lattirune::batch

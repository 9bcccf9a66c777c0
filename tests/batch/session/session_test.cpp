#include "batch/session.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sstream>

#include "batch/script_parser.h"
#include "display/client_area.h"
#include "window/form1.h"
#include "window/radio_group.h"
#include "window/up_down.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// A fresh laboratory driven through the batch session, its output captured.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::testApplication();
        session = std::make_unique<Session>(out);
    }

    // Checks and runs a script; returns what it printed.
    std::string run(std::string_view script) {
        out.str({});
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->what;
        if (parsed.error) return {};
        const auto problem = session->check(parsed.commands);
        EXPECT_FALSE(problem.has_value()) << "line " << problem->line << ": " << problem->what;
        if (problem) return {};
        const auto failure = session->run(parsed.commands);
        EXPECT_FALSE(failure.has_value()) << failure->what;
        return out.str();
    }

    template <typename W>
    W* widget(const char* name) {
        auto* w = session->form().findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::ostringstream out;
    std::unique_ptr<Session> session;
};

TEST_F(SessionTest, ShownWindowHasRunItsShowHandler) {
    EXPECT_EQ(run("print coefA kExponent discriminant Label26 Edit21 Label5 GroupBox5 Button7.enabled File1"),
              "coefA = 1.001\n"
              "kExponent = 30\n"
              "discriminant = -2.4503479999999995\n"
              "Label26 = -2.450348\n"
              "Edit21 = 30\n"
              "Label5 = 0\n"
              "GroupBox5 = MANAGE\n"
              "Button7.enabled = 0\n"
              "File1 = File\n");
}

TEST_F(SessionTest, TypeIsOneChangeAndNoneForTheSameText) {
    auto* edit = widget<QLineEdit>("Edit21");
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    EXPECT_EQ(run("type Edit21 50\nprint pointCount sitePitch"), "pointCount = 50\nsitePitch = 6\n");
    EXPECT_EQ(changes.count(), 1);
    run("type Edit21 50");
    EXPECT_EQ(changes.count(), 1) << "the same text is no change";
    EXPECT_EQ(run("type Edit21 \"4 5\"\nprint Edit21 pointCount"), "Edit21 = 4 5\npointCount = 4\n");
    EXPECT_EQ(changes.count(), 2);
    run("clear Edit21");
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(changes.count(), 3);
    run("clear Edit21");
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SessionTest, KeysMakeOneChangePerCharacter) {
    auto* edit = widget<QLineEdit>("Edit21");
    run("clear Edit21");
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    // "4" is a valid count on its way to "45": both changes reach the handler.
    EXPECT_EQ(run("keys Edit21 45\nprint Edit21 pointCount"), "Edit21 = 45\npointCount = 45\n");
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0][0].toString(), "4");
    EXPECT_EQ(changes[1][0].toString(), "45");
    run("keys Edit21 \"\xF0\x9D\x84\x9E\"");  // one character outside the basic plane
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SessionTest, UnreachableControlsAreIgnoredWithTheReason) {
    // Go is disabled at start; Edit22 and Button16 are never shown; the
    // recorder's stop item is disabled.
    EXPECT_EQ(run("click Button7\n"
                  "type Edit22 5\n"
                  "click Button16\n"
                  "click StopRecording1\n"
                  "print stopTick Edit22"),
              "ignored: Button7 is disabled\n"
              "ignored: Edit22 is hidden\n"
              "ignored: Button16 is hidden\n"
              "ignored: StopRecording1 is disabled\n"
              "stopTick = 180\n"
              "Edit22 = 180\n");
}

TEST_F(SessionTest, MenuItemIsHiddenWithItsMenu) {
    auto* help = widget<QMenu>("Help1");
    EXPECT_EQ(run("print About1.visible Help1.visible"), "About1.visible = 1\nHelp1.visible = 1\n");
    help->menuAction()->setVisible(false);
    EXPECT_EQ(run("click About1\nprint About1.visible Help1.visible"),
              "ignored: About1 is hidden\nAbout1.visible = 0\nHelp1.visible = 0\n");
    help->menuAction()->setVisible(true);
    help->setEnabled(false);
    EXPECT_EQ(run("click About1\nprint About1.enabled"), "ignored: About1 is disabled\nAbout1.enabled = 0\n");
}

TEST_F(SessionTest, ModalWindowIsNamedAndClosed) {
    EXPECT_EQ(run("click About1\nprint Edit21"), "window: Form3\nEdit21 = 30\n");
}

TEST_F(SessionTest, CheckMenuItemTogglesAndRunsItsHandler) {
    EXPECT_EQ(run("click Havecellsoliton1\nprint Havecellsoliton1.checked pointCount Timer1.interval "
                  "Timer1.enabled"),
              "Havecellsoliton1.checked = 1\npointCount = 50\nTimer1.interval = 1000\nTimer1.enabled = 1\n");
    EXPECT_EQ(run("click Havecellsoliton1\nprint Havecellsoliton1.checked pointCount"),
              "Havecellsoliton1.checked = 0\npointCount = 50\n");
}

TEST_F(SessionTest, SpinMovesTheUpDownAndItsEdit) {
    EXPECT_EQ(run("spin UpDown3 up\nspin UpDown3 up\nprint UpDown3.position Edit12 stepsPerTick"),
              "UpDown3.position = 3\nEdit12 = 3\nstepsPerTick = 3\n");
    EXPECT_EQ(run("type Edit12 0\nspin UpDown3 down\nprint UpDown3.position"), "UpDown3.position = 0\n");
}

TEST_F(SessionTest, SelectingTheSelectedItemRunsNothing) {
    auto* group = widget<RadioGroup>("RadioGroup5");
    ASSERT_GT(group->count(), 1);
    QSignalSpy clicks(group, &RadioGroup::clicked);
    run("select RadioGroup5 1");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(run("select RadioGroup5 1\nprint RadioGroup5.index"), "RadioGroup5.index = 1\n");
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SessionTest, TickStopsWhenTheTimerGoesOff) {
    // Nothing enabled Timer1 yet: no tick is delivered.
    EXPECT_EQ(run("tick 5\nprint totalSum sumHistoryCount"), "totalSum = 0\nsumHistoryCount = 0\n");
    // A preview takes one tick and turns the timer off again.
    EXPECT_EQ(run("click Havecellsoliton1\ntick 5\nprint previewPending sumHistoryCount Timer1.enabled"),
              "previewPending = 0\nsumHistoryCount = 1\nTimer1.enabled = 0\n");
}

TEST_F(SessionTest, MousePressReachesTheControlThereOrTheBareArea) {
    ClientArea& area = session->form().clientArea();
    QSignalSpy presses(&area, &ClientArea::pressed);
    run("mouse 10 20");
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses[0][0].toInt(), 10);
    EXPECT_EQ(presses[0][1].toInt(), 20);

    // A press on the "+" of the scale is a click on it.
    auto* plus = widget<QPushButton>("Button49");
    const QPoint centre = plus->mapTo(&area, plus->rect().center());
    QSignalSpy clicks(plus, &QPushButton::clicked);
    EXPECT_EQ(run("mouse " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) +
                  "\nprint verticalScale"),
              "verticalScale = 150\n");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(presses.count(), 1);
}

TEST_F(SessionTest, PixelAndScreenshotShowTheClientArea) {
    const QColor face = session->form().clientArea().faceColour();
    EXPECT_EQ(run("pixel 150 150"), "pixel 150 150 = " + face.name().toStdString() + "\n");
    QTemporaryDir dir;
    const QString file = dir.filePath("shot.png");
    run("screenshot \"" + file.toStdString() + "\"");
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), session->form().clientArea().size());
    EXPECT_EQ(shot.pixelColor(150, 150), face);
}

TEST_F(SessionTest, ScreenshotThatCannotBeWrittenStopsTheScript) {
    ParsedScript parsed = parseScript("tick\nscreenshot /nonexistent-folder/shot.png\nprint coefA");
    ASSERT_FALSE(session->check(parsed.commands).has_value());
    const auto failure = session->run(parsed.commands);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->line, 2);
    EXPECT_EQ(out.str(), "");
}

TEST_F(SessionTest, CheckNamesTheUnknownControl) {
    ParsedScript parsed = parseScript("tick\nclick Button999\n");
    const auto problem = session->check(parsed.commands);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->line, 2);
    EXPECT_EQ(problem->what, "unknown control \"Button999\"");
}

}  // namespace
}  // namespace lattirune::batch

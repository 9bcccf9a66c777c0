// What the window offers a first-time user: keys, tooltips, the status bar,
// the guide, the version, the step count that stays readable, a window that
// fits a small screen, and a command line that needs no display.
#include <QAbstractButton>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUndoStack>

#include "display/client_area.h"
#include "display/sum_chart.h"
#include "lab/lab_test_access.h"
#include "lattirune/version.h"
#include "window/command_line.h"
#include "window/credits.h"
#include "window/desktop_session.h"
#include "window/newcomer_controls.h"
#include "window/radio_group.h"
#include "window/status_text.h"
#include "window/undo_history.h"
#include "window/up_down.h"
#include "window/user_guide.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

using NewcomerTest = WindowTest;

// shortcuts() is compared as a whole list, so number and order count. The first sequence is the
// primary one that a menu shows beside the item: Esc for Stop, with F6 as the second.
TEST_F(NewcomerTest, MenusOpenWithAltAndItemsShowTheirKeys) {
    const std::pair<const char*, QString> mnemonics[] = {
        {"File1", "&File"},         {"EditMenu1", "&Edit"},
        {"Run1", "&Run"},           {"Exploringpert1", "E&xploring part"},
        {"Japwork1", "&Jap. work"}, {"Video2", "&Video"},
        {"Help1", "&Help"}};
    for (const auto& [name, title] : mnemonics) EXPECT_EQ(widget<QMenu>(name)->title(), title) << name;

    const std::pair<const char*, QList<QKeySequence>> keys[] = {
        {"Go1", {QKeySequence(Qt::Key_F5)}},
        {"Stop1", {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F6)}},
        {"Step1", {QKeySequence(Qt::Key_F10)}},
        {"WriteAll1", {QKeySequence("Ctrl+S")}},
        {"ReadAll1", {QKeySequence("Ctrl+O")}},
        {"Quit1", {QKeySequence("Ctrl+Q")}},
        {"Undo1", {QKeySequence("Ctrl+Z")}},
        {"Redo1", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}},
        {"UserGuide1", {QKeySequence(Qt::Key_F1)}},
    };
    for (const auto& [name, sequences] : keys)
        EXPECT_EQ(widget<QAction>(name)->shortcuts(), sequences) << name;
}

TEST_F(NewcomerTest, KeysRunAndStopTheLaboratory) {
    form->activateWindow();
    // Shortcuts reach a window only while it is active, so the key presses below would do nothing
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    tick();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(form->Timer1().isEnabled()) << "F5 pressed Go";
    tick(3);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->Timer1().isEnabled()) << "Esc pressed Stop";
    // Three ticks give three points in the chart, which is filled by Stop.
    EXPECT_EQ(form->chart().series()->count(), 3);
    QTest::keyClick(form.get(), Qt::Key_F10);
    // A tick makes 5 steps in this example: 3 * 5 = 15 from the run and 5 more from F10.
    EXPECT_EQ(model->tickCount, 20);
    // One Ctrl+Z for each: the tick by hand, the run, the example.
    for (const char* undone : {"Step one tick", "Run", "Example 4) Make 6 solitons"}) {
        // The stack gives the latest action first, so the names run backwards. The whole run is
        // one entry, not one for each tick.
        EXPECT_EQ(form->newcomer().history().stack().undoText(), undone);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        tick();
    }
    EXPECT_EQ(model->pointCount, 30) << "Ctrl+Z took the example back";
    // Keys of disabled buttons do nothing: Go is off at start-up.
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(model->pointCount, 30);
}

TEST_F(NewcomerTest, EveryVisibleControlAndMenuItemExplainsItself) {
    int checked = 0;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<UpDown*>(w) || qobject_cast<RadioGroup*>(w);
        // Hidden controls cannot be pointed at, and the parts inside an UpDown belong to it, so
        // neither needs a tooltip of its own here.
        if (!control || !w->isVisible() || qobject_cast<UpDown*>(w->parentWidget())) continue;
        // Dialogs and other windows owned by the form are found by findChildren() too; they are
        // left out.
        if (w->window() != form.get()) continue;
        ++checked;
        EXPECT_FALSE(w->toolTip().isEmpty())
            << w->objectName().toStdString() << " "
            << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                                                  : "");
    }
    // Keeps the loop from passing by finding nothing, for instance after a change to the filter
    // above.
    EXPECT_GT(checked, 80);
    for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) {
        if (!menu->menuAction()->isVisible()) continue;
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->objectName().toStdString();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            // Without a tooltip of its own an action shows its text.
            QString text = action->text();
            // Qt drops the "&" when it derives a tooltip from the text, so it has to go here too
            // or the comparison would miss a derived tooltip.
            text.remove(u'&');
            EXPECT_NE(action->toolTip(), text) << action->objectName().toStdString();
        }
    }
    // The letters of the equation are explained where they are set.
    for (const char* name : {"Edit2", "Edit3", "Label38", "Label39", "Label40"}) {
        // One of the three fragments is enough, since a letter of the equation, an exponent and a
        // divisor are explained in different words.
        EXPECT_TRUE(widget<QWidget>(name)->toolTip().contains("exp(-k)") ||
                    widget<QWidget>(name)->toolTip().contains("1/n") ||
                    widget<QWidget>(name)->toolTip().contains("a\u00b7y\u00b2 + b\u00b7y + c"))
            << name;
    }
    EXPECT_TRUE(widget<QAction>("N21")->toolTip().contains("a \u00d7 4"));
    EXPECT_TRUE(widget<QAction>("Smoosing1")->toolTip().contains("0.33"));
    EXPECT_TRUE(widget<QAction>("dettime1")->toolTip().contains("site 25"));
}

using StatusBarTest = FolderWindowTest;

TEST_F(StatusBarTest, SaysWhatTheLastActionDid) {
    // Reads the text anew at each call, so the checks follow the order of the actions.
    auto status = [&] { return form->newcomer().statusText().toStdString(); };
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_NE(status().find("EXAMPLES"), std::string::npos) << "the first hint";

    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    // The note at the end is added to actions that replace the experiment, here an example, and
    // below loading and det. time. Saving does not carry it.
    EXPECT_EQ(status(), "Example 4) Make 6 solitons: ready, F5 runs it; Ctrl+Z takes it back" +
                            std::string(kNewExperimentNote));
    tick();
    trigger("WriteAll1");
    EXPECT_EQ(status(), "Saved data.cfg");
    trigger("ReadAll1");
    EXPECT_EQ(status(), "Loaded data.cfg" + std::string(kNewExperimentNote));
    tick();
    click("Button7");
    EXPECT_EQ(status(), "Running: Esc or F6 stops the run and plots S(t)");
    tick(4);
    click("Button2");
    // Four ticks of 5 steps give 20, and the single step after it brings 25, so stepping counts on
    // from the stopped run.
    EXPECT_EQ(status(), "Stopped after 20 steps");
    trigger("Step1");
    EXPECT_EQ(status(), "Stepped one tick: 25 steps so far");

    trigger("Record2");
    form->Timer2().fire();
    form->Timer2().fire();
    // The number shown after two fires is 1, not 2.
    EXPECT_EQ(status(), "Recording frame 1");
    trigger("StopRecording1");

    // "Go" sets the count to 0; the travel time counts on from there.
    click("Button7");
    trigger("dettime1");
    EXPECT_EQ(status(), "det. time: running" + std::string(kNewExperimentNote));
    while (form->Timer1().isEnabled()) tick();
    // The loop before this runs until Timer1 is off, so it relies on the arrival to end the run;
    // no tick limit stands in its way.
    EXPECT_EQ(status(), "Stopped: pulse reached site 25 after 4962 steps");

    unexpectedMessagesAllowed = true;
    // One site alone is above the limit of 10000, so a single tick is enough to end the run.
    model->profile[3] = 20000.0;
    click("Button7");
    tick();
    EXPECT_EQ(status(), "Stopped: SUM > 10000");
}

TEST(StatusTextTest, NamesWhyARunEnded) {
    const struct {
        StopReason reason;
        const char* text;
    } cases[] = {
        {StopReason::Stop, "Stopped after 12 steps"},
        {StopReason::EmptyRow, "Stopped: no ball left in the row after 12 steps"},
        {StopReason::Arrival, "Stopped: pulse reached site 25 after 12 steps"},
        {StopReason::StepLimit, "Stopped: the step limit of 180 steps was reached"},
        {StopReason::BlowUp, "Stopped: SUM > 10000"},
        {StopReason::Fault, "Stopped: arithmetic fault at step 13"},
        {StopReason::RingRefused, "Stopped: the box-ball step was refused after 0 steps"},
    };
    Lab lab;
    LabTestAccess::model(lab).arrivalWatch = true;
    LabTestAccess::model(lab).profile[25] = std::nan("");
    LabTestAccess::model(lab).tickCount = 12;
    (void)lab.tick();  // shows 12 steps
    // The shown count stays at 12 while the model's goes to 13, which tells the two apart in the
    // texts. Stop, EmptyRow and Arrival report 12, Fault and a single step report 13.
    LabTestAccess::model(lab).tickCount = 13;
    for (const auto& c : cases) {
        Outcome outcome;
        outcome.stop = c.reason;
        EXPECT_EQ(statusText({}, outcome, lab), c.text);
        // The reason of a tick wins over a generic report of the action.
        StatusEvent event;
        event.action = StatusAction::Other;
        event.caption = "Smoosing";
        event.changed = true;
        EXPECT_EQ(statusText(event, outcome, lab), c.text);
    }
    StatusEvent step;
    step.action = StatusAction::Step;
    Outcome stopped;
    // The exception to the rule tested in the loop: for a step the plain Stop reason does not win,
    // and the step is reported.
    stopped.stop = StopReason::Stop;
    EXPECT_EQ(statusText(step, stopped, lab), "Stepped one tick: 13 steps so far")
        << "a step that paused a run";
    Outcome failed;
    // A message in the outcome is what turns the report of a write into a failure.
    failed.messages.push_back({"Write All", "no room"});
    StatusEvent write;
    write.action = StatusAction::WriteAll;
    EXPECT_EQ(statusText(write, failed, lab), "data.cfg was not saved; it keeps what it held");
    EXPECT_EQ(statusText({}, Outcome{}, lab), "") << "a quiet tick says nothing new";
}

TEST_F(NewcomerTest, TheUserGuideOpensFromTheHelpMenu) {
    // The guide is made when it is first opened, so callers have to expect null before that.
    EXPECT_EQ(form->newcomer().guide(), nullptr);
    trigger("UserGuide1");
    UserGuide* guide = form->newcomer().guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // Not modal, so the laboratory can be used while the guide is open.
    EXPECT_FALSE(guide->isModal());
    const QString shown = guide->text().toPlainText();
    for (const char* heading :
         {"Lattirune user guide", "What it simulates", "A first run", "The panels", "The examples",
          "Box\u2013ball mode", "Files", "Undo and stepping", "Scripting"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading;
    }
    EXPECT_FALSE(shown.contains("# ")) << "the Markdown is shown as rich text";
    EXPECT_FALSE(guide->text().document()->toHtml().isEmpty());
}

TEST(AboutWindow, ShowsTheVersionUnderItsCaption) {
    // Widgets need an application object, and this test has no window fixture to provide one, so
    // the call must come before TForm3.
    testApplication();
    TForm3 about;
    EXPECT_EQ(about.windowTitle(), "Form3");
    auto* version = about.findChild<QLabel*>("VersionLabel");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QString("version %1").arg(kVersion));
    EXPECT_FALSE(QString(kVersion).isEmpty());
    EXPECT_TRUE(about.rect().contains(version->geometry()));
}

// The columns of label's picture that hold ink (pixels far from its background).
std::pair<int, int> inkColumns(QLabel& label) {
    const QImage picture = label.grab().toImage();
    const QColor background = picture.pixelColor(0, 0);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            // Lightness runs from 0 to 255. A difference above 80 counts as ink, so the faint edge
            // pixels of smoothed letters are ignored; with no ink at all both results stay -1.
            if (std::abs(c.lightness() - background.lightness()) > 80) {
                if (first < 0) first = x;
                last = x;
                // One pixel of ink settles the column, so the rest of it need not be read.
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(NewcomerTest, TheStepCountStaysWholeUpToTheLargestCount) {
    auto* steps = widget<QLabel>("Label5");
    const QRect go = widget<QWidget>("Button7")->geometry();
    // An ordinary count of five digits and the largest 32-bit int with ten, which is the widest
    // text a count can give.
    for (const char* count : {"10845", "2147483647"}) {
        SCOPED_TRACE(count);
        steps->setText(count);
        const auto [first, last] = inkColumns(*steps);
        ASSERT_GE(first, 0) << "something is drawn";
        EXPECT_LT(last, steps->width() - 1) << "the last digit is not cut off";
        // Keeps the fitting from shrinking too far: the digits must span more than half of the
        // label.
        EXPECT_GT(last - first, steps->width() / 2) << "the digits use the room there is";
        EXPECT_LE(steps->geometry().right(), go.left());
    }
    EXPECT_EQ(widget<QWidget>("Button7")->geometry(), go);
    // The text is made to fit without a change of the font property, so a short count after a long
    // one is not left small.
    EXPECT_EQ(steps->font().pixelSize(), 19) << "the label keeps its font";
}

TEST_F(NewcomerTest, ASmallScreenScrollsToEveryPart) {
    // Puts the client area into a scroll area, which becomes the central widget. Code that needs
    // the drawing surface after this must ask clientArea(), not centralWidget().
    fitToScreen(*form);
    auto* scroll = qobject_cast<QScrollArea*>(form->centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), &static_cast<QWidget&>(form->clientArea()));
    QCoreApplication::processEvents();
    const QRect screen = form->screen()->availableGeometry();
    // frameGeometry() includes the title bar and borders, which also have to fit the screen.
    EXPECT_LE(form->frameGeometry().width(), screen.width());
    EXPECT_LE(form->frameGeometry().height(), screen.height());
    EXPECT_EQ(form->clientArea().size(), QSize(1083, 658)) << "the layout keeps its size";
    for (const char* name : {"Button7", "Button2", "RadioGroup5", "Chart3"}) {
        QWidget* target = widget<QWidget>(name);
        scroll->ensureWidgetVisible(target);
        const QRect inView(target->mapTo(scroll->viewport(), QPoint(0, 0)), target->size());
        // Intersecting is enough, because a target may be larger than the visible part and could
        // then never lie wholly inside it.
        EXPECT_TRUE(scroll->viewport()->rect().intersects(inView)) << name;
    }
    // Once more changes nothing.
    fitToScreen(*form);
    EXPECT_EQ(form->centralWidget(), scroll);
}

TEST(CommandLineTest, HelpAndVersionNeedNoWindow) {
    // The second argument tells whether the application has already taken Qt's options. With false
    // an option such as "-platform" is left alone; with true an option still unknown is an error.
    const auto help = answerCommandLine({"lattirune", "--help"}, false);
    EXPECT_TRUE(help.handled);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.error);
    EXPECT_TRUE(help.text.starts_with("Usage: lattirune [options]\n")) << help.text;
    EXPECT_NE(help.text.find("--version"), std::string::npos);
    EXPECT_EQ(help.text.find("--help-all"), std::string::npos) << "it would need a display";
    EXPECT_NE(help.text.find("lattirune-batch"), std::string::npos);
    EXPECT_TRUE(answerCommandLine({"lattirune", "-h"}, false).handled);

    const auto version = answerCommandLine({"lattirune", "--version"}, false);
    EXPECT_TRUE(version.handled);
    EXPECT_EQ(version.text, std::string("Lattirune ") + kVersion + "\n");

    // Qt's own options are Qt's until the application has taken them.
    EXPECT_FALSE(answerCommandLine({"lattirune", "-platform", "offscreen"}, false).handled);
    // No arguments means there is nothing to answer, so the caller goes on to open the window.
    EXPECT_FALSE(answerCommandLine({"lattirune"}, true).handled);
    const auto unknown = answerCommandLine({"lattirune", "--frobnicate"}, true);
    EXPECT_TRUE(unknown.handled);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.error);
    EXPECT_NE(unknown.text.find("frobnicate"), std::string::npos);
    // A file name is refused too: the program takes options only, and exit code 1 reports it.
    EXPECT_EQ(answerCommandLine({"lattirune", "data.cfg"}, true).exitCode, 1);
}

}  // namespace
}  // namespace lattirune::testing

// "Save experiment…", "Open experiment…", the note, the parameters line of
// the CSV exports, and what the desktop remembers between sessions.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QUndoStack>
#include <array>
#include <cstring>

#include "display/box_ball_window.h"
#include "display/solitons_window.h"
#include "display/spacetime_window.h"
#include "storage/experiment_file.h"
#include "window/box_ball_controls.h"
#include "window/desktop_session.h"
#include "window/experiment_controls.h"
#include "window/export_controls.h"
#include "window/newcomer_controls.h"
#include "window/radio_group.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window/status_text.h"
#include "window/undo_history.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// Keeps its files in the test's own folder and answers the file dialogs through the sink:
// saveAnswer and openAnswer hold the path that the next save or open is to use, so they are set
// before the menu item is triggered.
class ExperimentWindowTest : public FolderWindowTest {
protected:
    QString path(const char* name) { return folder.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened reads as empty, so a missing file fails the caller's check of
    // its content.
    QByteArray readFile(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        // ASSERT_TRUE only leaves this helper, not the test that called it. The bytes reach the
        // disk when f is destroyed and so closed at the end.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ExperimentControls& experiments() { return form->newcomer().experiments(); }
    // For checks that nothing has changed: the state that undo keeps, with the profile compared
    // byte by byte.
    bool sameAs(const Lab& snapshot) {
        return lab->sameUndoableState(snapshot) && model->profile.sameBytes(snapshot.model().profile);
    }
    // The same experiment: every field of the file, the profile bit for bit.
    bool sameExperiment(const Lab& snapshot) {
        // Both sides go through the same writer and the texts are compared, so a difference in
        // something the file does not hold goes unnoticed here.
        return writeExperiment(lab->experiment()) == writeExperiment(snapshot.experiment()) &&
               model->profile.sameBytes(snapshot.model().profile);
    }
};

TEST_F(ExperimentWindowTest, SavedAndOpenedWithItsNote) {
    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    tick();
    click("Button7");
    tick(10);
    click("Button2");
    trigger("ExperimentNote1");
    QDialog* noteWindow = experiments().noteWindow();
    ASSERT_NE(noteWindow, nullptr);
    noteWindow->findChild<QPlainTextEdit*>("NoteEdit")->setPlainText("Watch the tallest pulse overtake.");
    // A copy of the whole laboratory, so the changes made below leave it as it was at the save.
    const auto saved = std::make_unique<Lab>(*lab);

    sink.saveAnswer = path("six.json");
    trigger("SaveExperiment1");
    EXPECT_EQ(form->newcomer().statusText(), "Saved experiment six.json");
    const QByteArray text = readFile(path("six.json"));
    ASSERT_TRUE(text.startsWith("{\n  \"format\": \"lattirune experiment\""));
    EXPECT_TRUE(text.contains("\"note\": \"Watch the tallest pulse overtake.\""));
    EXPECT_TRUE(QFile::exists("data.cfg") == false) << "data.cfg is a file of its own";

    // Something else, then the experiment again.
    widget<RadioGroup>("RadioGroup5")->setItemIndex(1);
    tick();
    // Emptied so that the note found after opening can only have come from the file.
    noteWindow->findChild<QPlainTextEdit*>("NoteEdit")->clear();
    // Counted after the switch to the other preset, so the one step more that is expected below
    // belongs to the opening alone. That is why a single undo brings back the 30 sites.
    const int steps = form->newcomer().history().stack().count();
    sink.openAnswer = path("six.json");
    trigger("OpenExperiment1");
    tick();
    EXPECT_TRUE(sameExperiment(*saved));
    EXPECT_EQ(experiments().note(), "Watch the tallest pulse overtake.");
    EXPECT_TRUE(noteWindow->isVisible()) << "an opened note is shown";
    // Its Close button closes it and keeps the note.
    auto* noteButtons = noteWindow->findChild<QDialogButtonBox*>("NoteButtons");
    ASSERT_NE(noteButtons, nullptr);
    ASSERT_NE(noteButtons->button(QDialogButtonBox::Close), nullptr);
    noteButtons->button(QDialogButtonBox::Close)->click();
    EXPECT_FALSE(noteWindow->isVisible());
    EXPECT_EQ(experiments().note(), "Watch the tallest pulse overtake.");
    EXPECT_EQ(form->newcomer().statusText(), "Loaded experiment six.json: F5 runs it, Ctrl+Z takes it back" +
                                                 QString::fromUtf8(kNewExperimentNote));
    EXPECT_EQ(form->newcomer().history().stack().count(), steps + 1);
    EXPECT_TRUE(enabled("Button7"));
    trigger("Undo1");
    tick();
    EXPECT_EQ(model->pointCount, 30) << "back to the clusters";
}

TEST_F(ExperimentWindowTest, ABadFileChangesNothingAndNamesItsField) {
    widget<RadioGroup>("RadioGroup5")->setItemIndex(12);
    tick();
    sink.saveAnswer = path("good.json");
    trigger("SaveExperiment1");
    QByteArray bad = readFile(path("good.json"));
    // Puts text where a number belongs and leaves the JSON well formed, so the reader has to
    // refuse the field's type and not the syntax.
    bad.replace("\"k\": 20", "\"k\": \"twenty\"");
    writeFile(path("bad.json"), bad);

    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    tick();
    const auto before = std::make_unique<Lab>(*lab);
    const int steps = form->newcomer().history().stack().count();
    // The messages are the subject here, and the test counts them itself.
    unexpectedMessagesAllowed = true;
    // The missing file comes last, because the check after the loop reads the message left by the
    // final pass.
    for (const char* name : {"bad.json", "missing.json"}) {
        SCOPED_TRACE(name);
        sink.messages.clear();
        sink.openAnswer = path(name);
        trigger("OpenExperiment1");
        EXPECT_FALSE(form->Timer1().isEnabled());
        EXPECT_TRUE(sameAs(*before));
        EXPECT_EQ(form->newcomer().history().stack().count(), steps);
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages[0].startsWith("Open experiment: ")) << sink.messages[0].toStdString();
        EXPECT_TRUE(sink.messages[0].contains("was not opened, nothing has changed"));
        EXPECT_EQ(form->newcomer().statusText(), QString(name) + " was not loaded; nothing has changed");
    }
    EXPECT_TRUE(sink.messages[0].contains("there is no file of that name")) << sink.messages[0].toStdString();
    sink.messages.clear();
    // Opened once more because the loop cleared this file's message before its last pass.
    sink.openAnswer = path("bad.json");
    trigger("OpenExperiment1");
    // value(0) gives an empty string when there is no message, so the check fails instead of
    // reading past the end of the list. The field is named by its path within the file, here k
    // inside equation.
    EXPECT_TRUE(sink.messages.value(0).contains("field \"equation.k\": expected a number"))
        << sink.messages.value(0).toStdString();

    // A failed save leaves the old file.
    sink.saveAnswer = path("no/such/folder/x.json");
    sink.messages.clear();
    trigger("SaveExperiment1");
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Save experiment: The experiment could not be saved to "));
    EXPECT_EQ(form->newcomer().statusText(), "The experiment was not saved");
}

// A read-only file in a writable folder could be replaced by a rename; the
// user who made it read-only is told instead, as root too.
TEST_F(ExperimentWindowTest, AReadOnlyFileIsNotReplaced) {
    writeFile(path("kept.json"), "an older experiment");
    ASSERT_TRUE(
        QFile::setPermissions(path("kept.json"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    unexpectedMessagesAllowed = true;
    sink.saveAnswer = path("kept.json");
    trigger("SaveExperiment1");
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].contains(": the file is read-only. The file keeps what it held."))
        << sink.messages[0].toStdString();
    EXPECT_EQ(readFile(path("kept.json")), "an older experiment");
    EXPECT_EQ(form->newcomer().statusText(), "The experiment was not saved");
    // Made writable again so that the file can be deleted, since some platforms refuse to delete a
    // read-only one.
    QFile::setPermissions(path("kept.json"), QFile::ReadOwner | QFile::WriteOwner);
}

// A long note on one line, as a careless paste makes it: laid out whole, a
// megabyte of it froze the window for minutes. The box shows its start; the
// whole note is kept, saved, and shown when asked for.
TEST_F(ExperimentWindowTest, ANoteWithAVeryLongLineIsShownCutAndKeptWhole) {
    sink.saveAnswer = path("long.json");
    // Saves an experiment with an empty note, which gives a valid file to put the long note into.
    trigger("SaveExperiment1");
    QByteArray text = readFile(path("long.json"));
    // 100009 characters on one line. None of them needs escaping in JSON, so the same bytes can be
    // looked for in the saved file.
    const QByteArray note = "A paste: " + QByteArray(100000, 'x');
    text.replace("\"note\": \"\"", "\"note\": \"" + note + "\"");
    writeFile(path("long.json"), text);
    sink.openAnswer = path("long.json");
    trigger("OpenExperiment1");
    QDialog* noteWindow = experiments().noteWindow();
    ASSERT_NE(noteWindow, nullptr);
    EXPECT_TRUE(noteWindow->isVisible());
    auto* box = noteWindow->findChild<QPlainTextEdit*>("NoteEdit");
    auto* whole = noteWindow->findChild<QPushButton*>("WholeNote");
    ASSERT_NE(whole, nullptr);
    EXPECT_LE(box->toPlainText().size(), 20000);
    EXPECT_TRUE(box->toPlainText().startsWith("A paste: xxx"));
    EXPECT_TRUE(box->isReadOnly()) << "an edit of the cut text would lose the rest";
    // isHidden() tells whether the button itself was hidden; isVisible() would also depend on the
    // windows around it.
    EXPECT_FALSE(whole->isHidden());
    EXPECT_EQ(experiments().note(), QString::fromLatin1(note));

    sink.saveAnswer = path("again.json");
    // Saved while the box still shows the cut text, which proves that the file is written from the
    // kept note and not from the box.
    trigger("SaveExperiment1");
    EXPECT_TRUE(readFile(path("again.json")).contains("\"note\": \"" + note + "\""));

    whole->click();
    EXPECT_EQ(box->toPlainText(), QString::fromLatin1(note));
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_TRUE(whole->isHidden());

    // A note of ordinary lines is shown whole at once.
    experiments().setNote("Two lines,\nas notes are.");
    EXPECT_EQ(box->toPlainText(), "Two lines,\nas notes are.");
    EXPECT_TRUE(whole->isHidden());
}

TEST_F(ExperimentWindowTest, CsvExportsCanStartWithTheParameters) {
    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    tick();
    sink.saveAnswer = path("plain.csv");
    trigger("ExportProfile1");
    EXPECT_TRUE(readFile(path("plain.csv")).startsWith("site,y\n")) << "off unless chosen";
    EXPECT_FALSE(widget<QAction>("CsvParameters1")->isChecked());

    // The item is a switch: triggered once, it holds for both exports in the loop.
    trigger("CsvParameters1");
    for (const char* item : {"ExportProfile1", "ExportSums1"}) {
        sink.saveAnswer = path("with.csv");
        trigger(item);
        const QByteArray text = readFile(path("with.csv"));
        EXPECT_TRUE(text.startsWith("# Lattirune ")) << item;
        // The parameters take up exactly the first line, and the usual column header has to follow
        // right after it.
        const qsizetype end = text.indexOf('\n');
        // One side is made a std::string so that the characters are compared; two const char
        // pointers would compare addresses.
        EXPECT_TRUE(text.mid(end + 1).startsWith(item == std::string("ExportProfile1") ? "site,y\n"
                                                                                       : "tick,S,step\n"));
        // The commas belong to the search, so that points=500 could not pass for points=50.
        EXPECT_TRUE(text.left(end).contains(", points=50, stepsPerTick=5,")) << text.left(end).toStdString();
    }
}

TEST_F(ExperimentWindowTest, TheDesktopRemembersPlacesFolderAndSwitches) {
    const QString file = path("settings.ini");
    {
        // The inner block ends the first session: closing the form saves through the session,
        // which must still exist then, and destroying the QSettings writes out what is pending
        // before the file is read again below.
        QSettings settings(file, QSettings::IniFormat);
        DesktopSession session(*form, settings);
        form->move(40, 30);
        trigger("SpaceTime1");
        ASSERT_NE(form->spaceTime().window(), nullptr);
        form->spaceTime().window()->move(300, 200);
        form->exports().setLastFolder(path("runs"));
        trigger("CsvParameters1");
        form->close();  // saves
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_TRUE(settings.value("spacetime/open").toBool());
    EXPECT_EQ(settings.value("files/lastFolder").toString(), path("runs"));

    // A new laboratory in a new window finds it all again.
    auto otherLab = std::make_unique<Lab>();
    auto other = std::make_unique<TForm1>(*otherLab);
    other->setMessageSink(&sink);
    DesktopSession session(*other, settings);
    // The session is restored in two halves around show(), and the checks come after both.
    session.restoreBeforeShow();
    other->show();
    session.restoreAfterShow();
    EXPECT_EQ(other->exports().lastFolder(), path("runs"));
    EXPECT_TRUE(other->newcomer().experiments().parametersLine());
    ASSERT_NE(other->spaceTime().window(), nullptr);
    EXPECT_TRUE(other->spaceTime().window()->isVisible());
    EXPECT_EQ(other->saveGeometry(), settings.value("window/geometry").toByteArray());
}

TEST_F(ExperimentWindowTest, EachToolWindowOpensWhereItWasLeftInTheLastSession) {
    const QString file = path("places.ini");
    // Asks the form for its windows at each call, because they are null until first opened. The
    // order is that of the places in left.
    const auto tools = [](TForm1& f) {
        return std::array<QWidget*, 3>{f.spaceTime().window(), f.solitons().window(), f.boxBall().window()};
    };
    const QPoint left[] = {QPoint(310, 220), QPoint(640, 90), QPoint(120, 400)};
    {
        QSettings settings(file, QSettings::IniFormat);
        DesktopSession session(*form, settings);
        trigger("SpaceTime1");
        trigger("Solitons1");
        trigger("Havecellsoliton1");  // opens the box-ball panel
        tick();
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_NE(tools(*form)[i], nullptr) << i;
            tools(*form)[i]->move(left[i]);
        }
        // From here on only two of the three windows are open, yet all three places are expected
        // in the settings.
        tools(*form)[1]->close();  // closed before the session ends: its place is kept all the same
        form->close();
    }
    QSettings settings(file, QSettings::IniFormat);
    for (const char* name : {"SpaceTimeWindow", "SolitonsWindow", "BoxBallWindow"})
        EXPECT_TRUE(settings.contains(QStringLiteral("tools/%1/geometry").arg(name))) << name;

    // Opens the three windows through the form passed in, because trigger() takes no form and
    // works on the fixture's own. The box-ball panel has no click here; it comes up when the mode
    // is applied.
    const auto open = [&](TForm1& f) {
        f.setMessageSink(&sink);
        f.show();
        f.spaceTime().SpaceTime1Click();
        f.solitons().Solitons1Click();
        f.apply(f.lab().setBoxBallMode(true));
    };
    auto otherLab = std::make_unique<Lab>();
    auto other = std::make_unique<TForm1>(*otherLab);
    {
        // The session exists before the windows are opened, and neither restore call is made: each
        // window takes its saved place when it opens.
        DesktopSession session(*other, settings);
        open(*other);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_NE(tools(*other)[i], nullptr) << i;
            EXPECT_EQ(tools(*other)[i]->pos(), left[i]) << i;
        }
    }
    // Without a session (the batch program, the tests) they are placed afresh.
    auto freshLab = std::make_unique<Lab>();
    auto fresh = std::make_unique<TForm1>(*freshLab);
    open(*fresh);
    // The settings file still holds the places, so a difference here shows that a form without a
    // session does not use them.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(tools(*fresh)[i]->pos(), left[i]) << i;
}

}  // namespace
}  // namespace lattirune::testing

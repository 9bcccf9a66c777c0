#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "lab/lab_test_access.h"
#include "model/model_state.h"
#include "window/form1.h"
#include "window/message_sink.h"
#include "window/radio_group.h"

namespace lattirune::testing {

// The edits of the six sticks "n[6]" and "100*A[6]", in the panel's order.
inline constexpr const char* kSiteEdits[] = {"Edit4", "Edit5", "Edit6", "Edit7", "Edit14", "Edit16"};
inline constexpr const char* kHeightEdits[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit15", "Edit17"};

// Collects message boxes; a box that a test did not expect fails it.
class RecordingSink : public MessageSink {
public:
    void showMessage(const QString& caption, const QString& text) override {
        messages << caption + ": " + text;
    }
    // A save dialog is answered with saveAnswer (empty: cancelled) and noted
    // as "CAPTION: START" in dialogs; a real one would wait for nobody.
    QString askSaveFileName(QWidget*, const QString& caption, const QString& start, const QString&) override {
        dialogs << caption + ": " + start;
        return saveAnswer;
    }
    // A modal window is noted by its title in modals and answered by
    // modalAnswer (none: closed at once, as the batch program does).
    void showModal(QDialog& dialog) override {
        modals << dialog.windowTitle();
        if (modalAnswer) modalAnswer(dialog);
    }
    // An open dialog likewise, answered with openAnswer.
    QString askOpenFileName(QWidget*, const QString& caption, const QString& start, const QString&) override {
        dialogs << caption + ": " + start;
        return openAnswer;
    }
    QStringList messages;
    QStringList dialogs;
    QString saveAnswer;
    QStringList modals;
    std::function<void(QDialog&)> modalAnswer;
    QString openAnswer;
};

// One offscreen application for the whole test program.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        LabTimer::setManualMode(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A freshly started laboratory with its window shown, timers that fire only
// when the test fires them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        lab = std::make_unique<Lab>();
        model = &LabTestAccess::model(*lab);
        form = std::make_unique<TForm1>(*lab);
        form->setMessageSink(&sink);
        form->show();
    }
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(unexpectedMessagesAllowed || sink.messages.isEmpty())
            << "unexpected message box: " << sink.messages.join(" | ").toStdString();
    }

    // Delivers up to count ticks of Timer1 while it stays enabled.
    int tick(int count = 1) {
        int delivered = 0;
        while (delivered < count && form->Timer1().fire()) ++delivered;
        return delivered;
    }

    template <typename W>
    W* widget(const char* name) {
        auto* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << "no widget " << name;
        return w;
    }

    // The caption of a label or the text of an edit.
    QString text(const char* name) {
        if (auto* label = form->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
        ADD_FAILURE() << "no label or edit " << name;
        return {};
    }
    bool enabled(const char* name) { return widget<QWidget>(name)->isEnabled(); }
    // Replaces an edit's text in one change, as pasting over it does.
    void type(const char* name, const QString& value) { widget<QLineEdit>(name)->setText(value); }
    void click(const char* name) { widget<QAbstractButton>(name)->click(); }
    // "4) Make 6 solitons", its preview, "Go", then ticks of the run.
    void runSixSolitons(int ticks) {
        widget<RadioGroup>("RadioGroup5")->button(6)->click();
        tick();
        click("Button7");
        tick(ticks);
    }
    // A user's choice of a menu item.
    void trigger(const char* name) { widget<QAction>(name)->trigger(); }
    // A key pressed while the window is the active one.
    static void pressOn(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, key, modifiers);
    }

    std::unique_ptr<Lab> lab;
    ModelState* model = nullptr;
    std::unique_ptr<TForm1> form;
    RecordingSink sink;
    bool unexpectedMessagesAllowed = false;
};

// The same laboratory working in a fresh folder of its own: the state file,
// the frame template and the frames live in the working directory.
class FolderWindowTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        QDir::setCurrent(previous);
    }

    QTemporaryDir folder;
    QString previous;
};

}  // namespace lattirune::testing

#include "batch/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <type_traits>

#include "analysis/track_csv.h"
#include "batch/control_list.h"
#include "batch/model_fields.h"
#include "batch/sweep_command.h"
#include "display/client_area.h"
#include "display/spacetime_controls.h"
#include "display/sum_chart.h"
#include "model/number_text.h"
#include "storage/export_controls.h"
#include "storage/file_io.h"
#include "window/form1.h"
#include "window/lab_timer.h"
#include "window/message_sink.h"
#include "window/radio_group.h"
#include "window/up_down.h"

namespace lattirune::batch {

// A message box answered with OK at once, its text printed in the output.
class PrintingSink : public MessageSink {
public:
    explicit PrintingSink(std::ostream& out) : m_out(out) {}
    void showMessage(const QString& caption, const QString& text) override {
        m_out << "message: " << caption.toStdString() << ": " << text.toStdString() << '\n';
    }
    // A modal window would wait for a user who is not there: it is named in
    // the output and counts as closed at once.
    void showModal(QDialog& dialog) override {
        m_out << "window: " << dialog.windowTitle().toStdString() << '\n';
    }
    // Nobody is there to choose a file: the dialog is named and cancelled.
    QString askSaveFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
        m_out << "dialog: " << caption.toStdString() << '\n';
        return {};
    }
    QString askOpenFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
        m_out << "dialog: " << caption.toStdString() << '\n';
        return {};
    }

private:
    std::ostream& m_out;
};

namespace {

QWidget& clientWidget(TForm1& form) { return form.clientArea(); }

QString qName(const std::string& name) { return QString::fromStdString(name); }

// A caption as the user sees it: "&" marks the mnemonic, "&&" shows one "&".
QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') shown += u'&';
            ++i;
            if (i < caption.size() && caption[i] != u'&') shown += caption[i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

// A menu item can be seen (or used) only when its whole chain of menus up
// to the menu bar can: the action itself, the menu it sits in, that menu's
// own item in its parent, and so on.
bool actionReachable(const QAction* action, bool (*test)(const QAction*), bool (*testBar)(const QWidget*)) {
    if (!test(action)) return false;
    for (QObject* place : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(place)) {
            if (actionReachable(menu->menuAction(), test, testBar)) return true;
        } else if (auto* widget = qobject_cast<QWidget*>(place)) {
            if (testBar(widget)) return true;
        }
    }
    return false;
}

bool actionShown(const QAction* action) {
    return actionReachable(
        action, [](const QAction* a) { return a->isVisible(); },
        [](const QWidget* w) { return w->isVisible(); });
}

bool actionEnabled(const QAction* action) {
    return actionReachable(
        action, [](const QAction* a) { return a->isEnabled(); },
        [](const QWidget* w) { return w->isVisible() && w->isEnabled(); });
}

QAction* findAction(TForm1& form, const std::string& name) { return form.findChild<QAction*>(qName(name)); }
QWidget* findWidget(TForm1& form, const std::string& name) { return form.findChild<QWidget*>(qName(name)); }

// The QAction that stands for a menu item or a menu's title.
QAction* actionOf(TForm1& form, const std::string& name) {
    if (auto* menu = qobject_cast<QMenu*>(findWidget(form, name))) return menu->menuAction();
    return findAction(form, name);
}

class WindowCatalog : public ControlCatalog {
public:
    explicit WindowCatalog(TForm1& form) : m_form(form) {}

    ControlKind kindOf(const std::string& name) const override {
        if (QWidget* widget = findWidget(m_form, name)) {
            if (qobject_cast<QMenu*>(widget)) return ControlKind::Menu;
            if (qobject_cast<QLineEdit*>(widget)) return ControlKind::Edit;
            if (qobject_cast<QAbstractButton*>(widget)) return ControlKind::Button;
            if (qobject_cast<RadioGroup*>(widget)) return ControlKind::RadioGroup;
            if (qobject_cast<QGroupBox*>(widget)) return ControlKind::GroupBox;
            if (qobject_cast<QLabel*>(widget)) return ControlKind::Label;
            if (qobject_cast<UpDown*>(widget)) return ControlKind::UpDown;
            return ControlKind::Widget;
        }
        if (findAction(m_form, name)) return ControlKind::MenuItem;
        return ControlKind::Missing;
    }
    int itemCount(const std::string& name) const override {
        auto* group = qobject_cast<RadioGroup*>(findWidget(m_form, name));
        return group ? group->count() : 0;
    }
    int clientWidth() const override { return clientWidget(m_form).width(); }
    int clientHeight() const override { return clientWidget(m_form).height(); }

private:
    TForm1& m_form;
};

// Key presses at the end of the edit, one change each. Every change makes
// the edit lay out its whole text again, so a long run of keys would take
// time growing with the square of its length. Once the text is longer than
// what the laboratory reads of it (counted in UTF-16 units, never more than
// its UTF-8 bytes), a further key changes only the text, not the number
// read: the rest of the keys then go in as one change, which leaves the
// same text and the same laboratory as key by key.
void typeKeys(QLineEdit& edit, const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        edit.end(false);
        if (edit.text().size() > qsizetype(kReadableLength)) {
            edit.insert(keys.mid(i));
            return;
        }
        // A character outside the basic plane is one key press too.
        const qsizetype length = keys[i].isHighSurrogate() && i + 1 < keys.size() ? 2 : 1;
        edit.insert(keys.mid(i, length));
        i += length - 1;
    }
}

void replaceText(QLineEdit& edit, const QString& text) {
    if (edit.text() == text) return;
    // As pasting over the selected whole text does: one change.
    edit.selectAll();
    edit.insert(text);
}

}  // namespace

Session::Session(std::ostream& out)
    : m_out(out),
      m_lab(std::make_unique<Lab>()),
      m_sink(std::make_unique<PrintingSink>(out)),
      m_form(std::make_unique<TForm1>(*m_lab)) {
    m_form->setMessageSink(m_sink.get());
    m_form->show();
    QCoreApplication::processEvents();
}

Session::~Session() = default;

std::optional<ScriptError> Session::check(std::vector<Command>& commands) {
    return checkScript(commands, WindowCatalog(*m_form));
}

std::optional<ScriptError> Session::run(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        try {
            if (auto problem = execute(command)) return problem;
        } catch (const std::exception& fault) {
            return ScriptError{command.line, std::string("fault: ") + fault.what()};
        }
        // Whatever a command printed is out before the next one starts, so a
        // run that dies still shows how far it got.
        m_out.flush();
    }
    return std::nullopt;
}

template <typename T>
T* Session::reachable(const Command& command) {
    const char* why = nullptr;
    T* control = nullptr;
    if constexpr (std::is_same_v<T, QAction>) {
        control = findAction(*m_form, command.name);
        if (!actionShown(control)) {
            why = "hidden";
        } else if (!actionEnabled(control)) {
            why = "disabled";
        }
    } else {
        control = qobject_cast<T*>(findWidget(*m_form, command.name));
        if (!control->isVisible()) {
            why = "hidden";
        } else if (!control->isEnabled()) {
            why = "disabled";
        }
    }
    if (why) {
        m_out << "ignored: " << command.name << " is " << why << '\n';
        return nullptr;
    }
    return control;
}

namespace {

// Commands that only look at the window or write files leave it as it was.
bool leavesWindowAlone(Op op) {
    switch (op) {
        case Op::Print:
        case Op::Pixel:
        case Op::Screenshot:
        case Op::ExportProfile:
        case Op::ExportSums:
        case Op::SpaceTime:
        case Op::PictureSize:
        case Op::Sweep:
        case Op::ExportTracks:
        case Op::ExportSpaceTime:
            return true;
        default:
            return false;
    }
}

// The text written whole or not at all; the reason in words when not.
bool writeText(const std::string& file, const std::string& text, QString* reason) {
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (writeFileAtomically(file, std::span<const std::uint8_t>(bytes, text.size()), why)) return true;
    *reason = QString::fromStdString(why);
    return false;
}

std::string joined(const std::vector<int>& numbers) {
    std::string out;
    for (const int n : numbers) {
        if (!out.empty()) out += ' ';
        out += std::to_string(n);
    }
    return out;
}

// A write that failed ends the script with exit status 2.
std::optional<ScriptError> writeFailed(const Command& command, const QString& reason) {
    return ScriptError{command.line, "cannot write \"" + command.name + "\": " + reason.toStdString(), 2};
}

}  // namespace

std::optional<ScriptError> Session::execute(const Command& command) {
    if (!leavesWindowAlone(command.op)) m_image.reset();

    switch (command.op) {
        case Op::Click:
            if (qobject_cast<QAbstractButton*>(findWidget(*m_form, command.name))) {
                if (auto* button = reachable<QAbstractButton>(command)) button->click();
            } else if (auto* action = reachable<QAction>(command)) {
                action->trigger();
            }
            break;
        case Op::Type:
            if (auto* edit = reachable<QLineEdit>(command))
                replaceText(*edit, QString::fromStdString(command.text));
            break;
        case Op::Keys:
            if (auto* edit = reachable<QLineEdit>(command))
                typeKeys(*edit, QString::fromStdString(command.text));
            break;
        case Op::Clear:
            if (auto* edit = reachable<QLineEdit>(command)) replaceText(*edit, QString());
            break;
        case Op::Select:
            if (auto* group = reachable<RadioGroup>(command)) {
                const int index = static_cast<int>(command.count);
                QAbstractButton* item = group->button(index);
                if (group->itemIndex() != index && item) item->click();
            }
            break;
        case Op::Spin:
            if (auto* upDown = reachable<UpDown>(command)) upDown->click(command.up);
            break;
        case Op::Mouse:
            mouseDown(command.x, command.y);
            break;
        case Op::Tick:
        case Op::Timer: {
            LabTimer& timer = command.name == "Timer2" ? m_form->Timer2() : m_form->Timer1();
            std::int64_t delivered = 0;
            while (delivered < command.count && timer.fire()) ++delivered;
            break;
        }
        case Op::Print:
            for (const PrintItem& item : command.items) printItem(item);
            break;
        case Op::Pixel: {
            if (!command.name.empty()) {
                const QImage picture(QString::fromStdString(command.name));
                if (picture.isNull())
                    return ScriptError{command.line, "cannot read picture \"" + command.name + "\""};
                if (!picture.rect().contains(command.x, command.y)) {
                    return ScriptError{command.line, std::string("(") + std::to_string(command.x) + ", " +
                                                         std::to_string(command.y) +
                                                         ") is outside the picture (" +
                                                         std::to_string(picture.width()) + " x " +
                                                         std::to_string(picture.height()) + ")"};
                }
                m_out << "pixel " << command.x << ' ' << command.y << ' ' << command.name << " = "
                      << picture.pixelColor(command.x, command.y).name().toStdString() << '\n';
                break;
            }
            const QColor colour = clientImage().pixelColor(command.x, command.y);
            m_out << "pixel " << command.x << ' ' << command.y << " = " << colour.name().toStdString()
                  << '\n';
            break;
        }
        case Op::PictureSize: {
            const QImage picture(QString::fromStdString(command.name));
            if (picture.isNull())
                return ScriptError{command.line, "cannot read picture \"" + command.name + "\""};
            m_out << "size " << command.name << " = " << picture.width() << " x " << picture.height() << '\n';
            break;
        }
        case Op::ExportProfile:
        case Op::ExportSums:
        case Op::SpaceTime: {
            const QString file = QString::fromStdString(command.name);
            QString reason;
            const bool written = command.op == Op::ExportProfile
                                     ? m_form->exports().writeProfile(file, &reason)
                                 : command.op == Op::ExportSums ? m_form->exports().writeSums(file, &reason)
                                                                : m_form->spaceTime().savePng(file, &reason);
            if (!written) return writeFailed(command, reason);
            break;
        }
        case Op::Sweep:
            return runSweepCommand(command, *m_lab, m_out);
        case Op::ExportTracks:
        case Op::ExportSpaceTime: {
            QString reason;
            const bool written =
                command.op == Op::ExportTracks
                    ? writeText(command.name, TracksCsv(m_form->lab().tracker().tracks()), &reason)
                    : m_form->spaceTime().writeCsv(QString::fromStdString(command.name), &reason);
            if (!written) return writeFailed(command, reason);
            break;
        }
        case Op::Row:
            m_form->apply(m_form->lab().enterRow(command.text));
            break;
        case Op::Screenshot:
            if (!ExportControls::savePng(QString::fromStdString(command.name), clientImage(), nullptr)) {
                return ScriptError{command.line, "cannot write \"" + command.name + "\""};
            }
            break;
        case Op::Close:
            m_form->close();
            break;
    }

    if (!leavesWindowAlone(command.op)) QCoreApplication::processEvents();
    return std::nullopt;
}

void Session::mouseDown(int x, int y) {
    QWidget& client = clientWidget(*m_form);
    const QPoint point(x, y);
    QWidget* target = client.childAt(point);
    if (!target) target = &client;
    const QPointF local = target->mapFrom(&client, point);
    const QPointF global = target->mapToGlobal(local);
    // Sent through the application, so a press that the control there does
    // not take travels on to its parents as a real one does.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

const QImage& Session::clientImage() {
    if (!m_image) {
        QCoreApplication::processEvents();
        m_image = clientWidget(*m_form).grab().toImage();
    }
    return *m_image;
}

void Session::printItem(const PrintItem& item) {
    std::string value;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    QWidget* widget = item.control.empty() ? nullptr : findWidget(*m_form, item.control);

    switch (item.what) {
        case PrintWhat::Field:
            value = item.field->print(model());
            break;
        case PrintWhat::Text: {
            QString text;
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                text = shownCaption(menu->title());
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                text = edit->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = shownCaption(button->text());
            } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
                text = shownCaption(box->title());
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
            } else if (QAction* action = findAction(*m_form, item.control)) {
                text = shownCaption(action->text());
            }
            value = text.toStdString();
            break;
        }
        case PrintWhat::Visible:
            if (QAction* action = actionOf(*m_form, item.control)) {
                value = flag(actionShown(action));
            } else {
                value = flag(widget->isVisible());
            }
            break;
        case PrintWhat::Enabled:
            if (QAction* action = actionOf(*m_form, item.control)) {
                value = flag(actionEnabled(action));
            } else {
                value = flag(widget->isEnabled());
            }
            break;
        case PrintWhat::Checked:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                value = flag(button->isChecked());
            } else {
                value = flag(findAction(*m_form, item.control)->isChecked());
            }
            break;
        case PrintWhat::Index:
            value = std::to_string(qobject_cast<RadioGroup*>(widget)->itemIndex());
            break;
        case PrintWhat::Position:
            value = std::to_string(qobject_cast<UpDown*>(widget)->position());
            break;
        case PrintWhat::TimerEnabled:
        case PrintWhat::TimerInterval: {
            LabTimer& timer = item.control == "Timer2" ? m_form->Timer2() : m_form->Timer1();
            value = item.what == PrintWhat::TimerEnabled ? flag(timer.isEnabled())
                                                         : std::to_string(timer.interval());
            break;
        }
        case PrintWhat::Series: {
            const QList<QPointF> points = m_form->chart().series()->points();
            for (qsizetype i = 0; i < points.size(); ++i) {
                if (i > 0) value += ' ';
                value += formatRoundTrip(points[i].x()) + ',' + formatRoundTrip(points[i].y());
            }
            break;
        }
        case PrintWhat::SeriesCount:
            value = std::to_string(m_form->chart().series()->count());
            break;
        case PrintWhat::Solitons: {
            const BoxBallReadout readout = m_form->lab().boxBallReadout();
            value =
                readout.contentProblem.empty() ? joined(readout.content) : "none: " + readout.contentProblem;
            break;
        }
        case PrintWhat::Balls:
            value = std::to_string(m_form->lab().boxBallReadout().balls);
            break;
    }
    m_out << item.label << " = " << value << '\n';
}

namespace {

constexpr const char* kUsage = R"(Usage: lattirune-batch [SCRIPT]
       lattirune-batch --help

Runs the laboratory's main window without a display and carries out SCRIPT,
a file of user actions; without SCRIPT, or with "-", the script comes from
standard input. The working directory is the laboratory's: data.cfg, the
folders video and data. No timer fires by itself: only the script ticks.

The whole script is checked before anything runs. Exit status: 0 when every
command ran; 1 when a command could not be carried out (a screenshot that
could not be written, a picture that could not be read); 2 when the script
could not be read or has an error, or when export-profile, export-sums,
spacetime, export-tracks or export-spacetime could not write its file
(after the lines before it ran).
The window's close handler runs only through the close command.

)";

QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform remarks on every window shown that it cannot pass
// size hints on; with no screen that is expected, and it would bury the
// program's own messages.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    // Nor can it raise the tool windows that open beside the laboratory.
    if (message == QLatin1String("This plugin does not support raise()")) return;
    g_qtHandler(type, context, message);
}

void fail(const std::string& what) { std::cerr << "lattirune-batch: " << what << std::endl; }

void fail(const ScriptError& error) {
    fail(error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.what : error.what);
}

// The script's text, or the reason it cannot be read.
std::optional<std::string> readScript(const std::string& path, std::string& why) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        if (std::cin.bad()) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        return text.str();
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        why = "it is a folder";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    text << file.rdbuf();
    if (file.bad()) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return text.str();
}

// The window the scripts drive, started only to list its controls.
int printHelp(char* program) {
    std::cout << kUsage << commandTable();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    LabTimer::setManualMode(true);
    g_qtHandler = qInstallMessageHandler(quietHandler);
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QApplication application(qtArgc, qtArgv);
    Lab lab;
    TForm1 form(lab);
    std::cout << controlList(form);
    return 0;
}

}  // namespace

int runProgram(int argc, char** argv) {
    std::string path = "-";
    int scripts = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return printHelp(argv[0]);
        if (arg.size() > 1 && arg[0] == '-') {
            fail("unknown option \"" + arg + "\" (see --help)");
            return 2;
        }
        path = arg;
        ++scripts;
    }
    if (scripts > 1) {
        fail("only one SCRIPT may be given (see --help)");
        return 2;
    }

    std::string why;
    std::optional<std::string> text = readScript(path, why);
    if (!text) {
        fail("cannot read " + (path == "-" ? std::string("standard input") : "\"" + path + "\"") + ": " +
             why);
        return 2;
    }
    std::string_view script = *text;
    if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);  // a UTF-8 mark from some editors

    ParsedScript parsed = parseScript(script);
    if (parsed.error) {
        fail(*parsed.error);
        return 2;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    LabTimer::setManualMode(true);
    g_qtHandler = qInstallMessageHandler(quietHandler);
    // Only the program's name reaches Qt: a script called -platform is a script.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    Session session(std::cout);
    if (auto problem = session.check(parsed.commands)) {
        fail(*problem);
        return 2;
    }
    if (auto problem = session.run(parsed.commands)) {
        std::cout.flush();
        fail(*problem);
        return problem->status;
    }
    std::cout.flush();
    return 0;
}

}  // namespace lattirune::batch

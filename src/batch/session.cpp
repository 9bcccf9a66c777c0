#include "batch/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <cstdint>
#include <exception>
#include <span>
#include <type_traits>

#include "analysis/track_csv.h"
#include "batch/content_command.h"
#include "batch/script_checker.h"
#include "batch/sweep_command.h"
#include "batch/window_names.h"
#include "batch/window_reader.h"
#include "display/client_area.h"
#include "model/number_text.h"
#include "storage/file_io.h"
#include "window/box_ball_controls.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/form1.h"
#include "window/lab_timer.h"
#include "window/message_sink.h"
#include "window/radio_group.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window/up_down.h"
#include "window/video_controls.h"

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
    // Nobody sees the window between two commands that read it: the
    // numbers beside the square wait for a print, a picture or the end.
    m_form->setLabelsDeferred(true);
    m_form->show();
    QCoreApplication::processEvents();
}

Session::~Session() = default;

std::optional<ScriptError> Session::check(std::vector<Command>& commands) {
    return checkScript(commands, WindowCatalog(*m_form));
}

std::optional<ScriptError> Session::run(const std::vector<Command>& commands) {
    std::optional<ScriptError> problem = runUntilProblem(commands);
    // Whoever holds the window after the script finds it as a user would.
    m_form->renderNow();
    return problem;
}

std::optional<ScriptError> Session::runUntilProblem(const std::vector<Command>& commands) {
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

// The size a tool window takes before a script saves its figure: what a
// desktop user would give the Solitons or sweep window to read its plot.
const QSize kScriptFigureWindow(900, 700);

// The text written whole or not at all; the reason in words when not.
bool writeText(const std::string& file, const std::string& text, QString* reason) {
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (writeFileAtomically(file, std::span<const std::uint8_t>(bytes, text.size()), why)) return true;
    *reason = QString::fromStdString(why);
    return false;
}

// A write that failed ends the script with exit status 2.
std::optional<ScriptError> writeFailed(const Command& command, const QString& reason) {
    return ScriptError{command.line, "cannot write \"" + command.name + "\": " + reason.toStdString(), 2};
}

}  // namespace

std::optional<ScriptError> Session::execute(const Command& command) {
    if (!syntaxOf(command.op).leavesWindowAlone) m_image.reset();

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
            for (const PrintItem& item : command.items)
                m_out << item.label << " = " << readPrintItem(*m_form, item) << '\n';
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
        case Op::Content:
        case Op::ContentFile:
            return runContentCommand(command, m_out);
        case Op::ExportTracks:
        case Op::ExportCollisions:
        case Op::ExportSpaceTime: {
            QString reason;
            const bool written =
                command.op == Op::ExportSpaceTime
                    ? m_form->spaceTime().writeCsv(QString::fromStdString(command.name), &reason)
                    : writeText(command.name, m_form->solitons().csv(command.op == Op::ExportTracks),
                                &reason);
            if (!written) return writeFailed(command, reason);
            break;
        }
        case Op::Row:
            m_form->boxBall().enterRow(QString::fromStdString(command.text));
            break;
        case Op::Capacity:
            m_form->boxBall().setCapacity(static_cast<int>(command.count));
            break;
        case Op::Periodic:
            m_form->boxBall().setPeriodic(command.up);
            break;
        case Op::Screenshot:
            if (!ExportControls::savePng(QString::fromStdString(command.name), clientImage(), nullptr)) {
                return ScriptError{command.line, "cannot write \"" + command.name + "\""};
            }
            break;
        case Op::ExportView: {
            QString reason;
            if (!m_form->figures().save(FigureWindow(command.window), QString::fromStdString(command.name),
                                        static_cast<int>(command.count), &reason, kScriptFigureWindow))
                return writeFailed(command, reason);
            break;
        }
        case Op::Colormap:
        case Op::ColorRange:
        case Op::LogScale: {
            ColourSettings settings = m_form->spaceTime().colouring();
            if (command.op == Op::Colormap) {
                settings.map = colourMapNamed(command.text).value_or(ColourMap::Viridis);
            } else if (command.op == Op::LogScale) {
                settings.logarithmic = command.up;
            } else {
                settings.range = ColourRange(command.count);
                if (settings.range == ColourRange::Fixed) {
                    settings.from = command.from;
                    settings.to = command.to;
                } else if (settings.range == ColourRange::Percentile) {
                    settings.percentile = command.from;
                }
            }
            m_form->spaceTime().setColouring(settings);
            break;
        }
        case Op::RecordVideo: {
            // A film that cannot start is told as the window tells it, and
            // the script goes on: the run matters more than its film.
            VideoControls::Request request;
            request.every = static_cast<int>(command.count);
            m_form->video().startOrTell(QString::fromStdString(command.name), request);
            break;
        }
        case Op::StopVideo:
            // A film whose end could not be written is told as the window tells it.
            m_form->video().StopVideo1Click();
            break;
        case Op::Close:
            m_form->close();
            break;
    }

    if (!syntaxOf(command.op).leavesWindowAlone) QCoreApplication::processEvents();
    return std::nullopt;
}

void Session::mouseDown(int x, int y) {
    QWidget& client = m_form->clientArea();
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
        m_form->renderNow();
        QCoreApplication::processEvents();
        m_image = m_form->clientArea().grab().toImage();
    }
    return *m_image;
}

}  // namespace lattirune::batch

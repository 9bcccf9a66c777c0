#pragma once

#include <QImage>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "batch/script_command.h"
#include "lab/lab.h"

class QWidget;

namespace lattirune {
class TForm1;
}

namespace lattirune::batch {

class PrintingSink;

// A laboratory run by a script: the model, the main window shown on the
// current (offscreen) platform with its message boxes printed, and the
// executor of checked commands. Needs a QApplication, and the timers in
// manual mode before it is made.
class Session {
public:
    explicit Session(std::ostream& out);
    ~Session();

    TForm1& form() { return *m_form; }
    const ModelState& model() const { return m_lab->model(); }

    // Checks the names of the script against this window.
    std::optional<ScriptError> check(std::vector<Command>& commands);

    // Runs checked commands in order. Returns the first command that could
    // not be carried out (nothing else stops a script).
    std::optional<ScriptError> run(const std::vector<Command>& commands);

private:
    std::optional<ScriptError> runUntilProblem(const std::vector<Command>& commands);
    std::optional<ScriptError> execute(const Command& command);
    // The control, or nullptr with "ignored: ..." printed when a user could
    // not reach it.
    template <typename T>
    T* reachable(const Command& command);
    void mouseDown(int x, int y);
    const QImage& clientImage();

    std::ostream& m_out;
    std::unique_ptr<Lab> m_lab;
    std::unique_ptr<PrintingSink> m_sink;
    std::unique_ptr<TForm1> m_form;
    std::optional<QImage> m_image;  // the client area as last grabbed; reset by every action
};

}  // namespace lattirune::batch

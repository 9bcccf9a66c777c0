#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "lab/lab.h"
#include "window/status_text.h"

class QAction;
class QLabel;
class QMenu;

namespace lattirune {

class TForm1;
class LabHistory;
class ExperimentControls;
class UserGuide;

// What the window offers a newcomer beside the laboratory's own controls:
// mnemonics and shortcuts, tooltips, a status bar saying what the last action
// did, the "Edit" menu's undo and redo, the "Run" menu with "Step" and "Back
// to start of run", experiment files and the user guide. Every user action of
// the window passes through act(), every applied outcome through applied().
class NewcomerControls : public QObject {
    Q_OBJECT
public:
    explicit NewcomerControls(TForm1& form);
    ~NewcomerControls() override;

    // One user action (TForm1::act); event describes it for the status bar
    // when the control alone does not (a file's name).
    void act(QObject* control, const std::function<Outcome(Lab&)>& operation);
    void act(QObject* control, const std::function<Outcome(Lab&)>& operation, StatusEvent event);
    // Every outcome the window applied: ticks, frames and actions alike.
    void applied(const Outcome& outcome);
    // Says what an action that did not go to the laboratory did.
    void report(const StatusEvent& event) { showStatus(event, {}); }

    LabHistory& history() { return *m_history; }
    ExperimentControls& experiments() { return *m_experiments; }
    // The guide's window, or nullptr until it was first opened.
    UserGuide* guide() { return m_guide.get(); }
    QString statusText() const;

    // "Edit" and "Run" items and "Help" ▸ "User guide".
    void Undo1Click();
    void Redo1Click();
    void Step1Click();
    void BackToStart1Click();
    void UserGuide1Click();

private:
    void buildMenus();
    QAction* addItem(QMenu& menu, const char* name, const QString& text, void (NewcomerControls::*handler)());
    void showStatus(const StatusEvent& event, const Outcome& outcome);
    void syncRunItems();

    TForm1& m_form;
    LabHistory* m_history;  // owned by the window
    std::unique_ptr<ExperimentControls> m_experiments;
    std::unique_ptr<UserGuide> m_guide;
    QLabel* m_status = nullptr;
    QAction* m_go = nullptr;
    QAction* m_stop = nullptr;
    QAction* m_backToStart = nullptr;
    QAction* m_step = nullptr;
    bool m_acting = false;
    bool m_wasRunning = false;
    std::int32_t m_recordTick = 0;
};

}  // namespace lattirune

#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

#include "lab/lab.h"

namespace lattirune {

class TForm1;

// The window's undo history of its laboratory. Each user action that changed
// the profile, the cells or the parameters becomes one step holding copies of
// the laboratory before and after it; undo and redo restore those copies
// (Lab::restore), so a step comes back bit for bit. A run is not taken back
// tick by tick: all it changed is one step, "Run", from the state the history
// last saw to the state where it stopped, so that undo after a run returns
// to its start. "Back to start of run" returns there too, as a step of its
// own.
class LabHistory : public QObject {
    Q_OBJECT
public:
    // A copy of a laboratory is about 100 KB with its sum history; a hundred
    // steps of two copies each stay within a few tens of megabytes.
    static constexpr int kLimit = 100;

    explicit LabHistory(TForm1& form);
    ~LabHistory() override;

    QUndoStack& stack() { return m_stack; }

    // Around one action: begin() before it runs, end() after its outcome was
    // applied. end() makes a step named what when the undoable state changed
    // and returns whether it did; consecutive steps through the same typed
    // input or spinner (mergeWith) become one.
    void begin();
    bool end(const QString& what, const QObject* control, bool mergeable);

    // Ticks (or steps by hand) changed the laboratory outside any action.
    void ran() { m_ran = true; }
    // Makes what the ticks changed since the history last looked a step
    // "Run" of its own; nothing when they changed nothing undoable.
    bool recordRun();
    // Undo and redo, each after recording a run that is not yet a step.
    void undo();
    void redo();
    // The laboratory is in the state `state` now (a step was undone or redone).
    void seen(std::shared_ptr<const Lab> state) { m_known = std::move(state); }

    // The state a run starts from; remembered when a run starts.
    void runStarted();
    bool hasRunStart() const { return m_runStart != nullptr; }
    // Restores the state the last run started from, as a step of the history.
    void backToRunStart(const QString& what);

private:
    void push(const QString& what, std::shared_ptr<const Lab> before, std::shared_ptr<const Lab> after,
              const QObject* control, bool mergeable);
    std::shared_ptr<const Lab> snapshot();

    TForm1& m_form;
    QUndoStack m_stack;
    std::shared_ptr<const Lab> m_before;  // of the action going on
    std::shared_ptr<const Lab> m_latest;  // the newest copy, shared while the state stays the same
    std::shared_ptr<const Lab> m_runStart;
    std::shared_ptr<const Lab> m_known;  // the state the history last saw
    bool m_ran = false;                  // ticks ran since then
};

}  // namespace lattirune

#include "window/undo_history.h"

#include <QUndoCommand>

#include "window/form1.h"

namespace lattirune {

namespace {

// One step: the laboratory before and after an action.
class LabStep : public QUndoCommand {
public:
    LabStep(LabHistory& history, TForm1& form, const QString& what, std::shared_ptr<const Lab> before,
            std::shared_ptr<const Lab> after, const QObject* control, bool mergeable)
        : QUndoCommand(what),
          m_history(history),
          m_form(form),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_control(control),
          m_mergeable(mergeable) {}

    void undo() override {
        m_form.apply(m_form.lab().restore(*m_before));
        m_history.seen(m_before);
    }
    void redo() override {
        // The first redo is the push of an action that has already happened.
        if (m_done) {
            m_done = false;
            return;
        }
        m_form.apply(m_form.lab().restore(*m_after));
        m_history.seen(m_after);
    }
    int id() const override { return m_mergeable ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const LabStep*>(other);
        if (next->m_control != m_control) return false;
        m_after = next->m_after;
        // Typed back to what it was: the step has nothing left to undo.
        setObsolete(m_before->sameUndoableState(*m_after));
        return true;
    }

private:
    LabHistory& m_history;
    TForm1& m_form;
    std::shared_ptr<const Lab> m_before;
    std::shared_ptr<const Lab> m_after;
    const QObject* m_control;
    bool m_mergeable;
    bool m_done = true;
};

}  // namespace

LabHistory::LabHistory(TForm1& form) : QObject(&form), m_form(form) {
    m_stack.setUndoLimit(kLimit);
    m_known = snapshot();
}

LabHistory::~LabHistory() = default;

std::shared_ptr<const Lab> LabHistory::snapshot() {
    // Consecutive actions that leave nothing to undo, and the step after the
    // last one, share one copy.
    if (!m_latest || !m_latest->sameUndoableState(m_form.lab()))
        m_latest = std::make_shared<const Lab>(m_form.lab());
    return m_latest;
}

void LabHistory::begin() {
    recordRun();
    m_before = snapshot();
}

bool LabHistory::end(const QString& what, const QObject* control, bool mergeable) {
    std::shared_ptr<const Lab> before = std::move(m_before);
    m_known = snapshot();
    if (!before || before->sameUndoableState(m_form.lab())) return false;
    push(what, std::move(before), m_known, control, mergeable);
    return true;
}

bool LabHistory::recordRun() {
    if (!m_ran) return false;
    m_ran = false;
    std::shared_ptr<const Lab> before = m_known;
    m_known = snapshot();
    if (!before || before->sameUndoableState(*m_known)) return false;
    push(tr("Run"), std::move(before), m_known, nullptr, false);
    return true;
}

void LabHistory::undo() {
    recordRun();
    m_stack.undo();
}

void LabHistory::redo() {
    // A run after the undo is a new step, and there is nothing left to redo.
    recordRun();
    m_stack.redo();
}

void LabHistory::push(const QString& what, std::shared_ptr<const Lab> before,
                      std::shared_ptr<const Lab> after, const QObject* control, bool mergeable) {
    m_stack.push(new LabStep(*this, m_form, what, std::move(before), std::move(after), control, mergeable));
}

void LabHistory::runStarted() { m_runStart = std::make_shared<const Lab>(m_form.lab()); }

void LabHistory::backToRunStart(const QString& what) {
    if (!m_runStart) return;
    recordRun();
    std::shared_ptr<const Lab> before = snapshot();
    m_form.apply(m_form.lab().restore(*m_runStart));
    m_known = m_runStart;
    if (!before->sameUndoableState(*m_runStart)) push(what, std::move(before), m_runStart, nullptr, false);
}

}  // namespace lattirune

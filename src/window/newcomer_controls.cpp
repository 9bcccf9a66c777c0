/*
 * Builds the window's Edit and Run menus, its shortcuts and its status line, and turns user
 * actions into undo steps. An action runs in act() between begin() and end() of the history, and
 * its outcome goes to the form; outcomes the window applies come back through applied(), which
 * follows the start and end of runs. The flag m_acting links the two: while it is set, applied()
 * keeps its bookkeeping up to date but leaves the history step and the status text to the action
 * in progress. Undo, redo, the single step and the way back to the run's start set the same flag
 * around their own work.
 */
#include "window/newcomer_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "ui_form1.h"
#include "window/control_help.h"
#include "window/experiment_controls.h"
#include "window/fitted_label.h"
#include "window/form1.h"
#include "window/undo_history.h"
#include "window/up_down.h"
#include "window/user_guide.h"

namespace lattirune {

namespace {

// Titles of the menus with the letter that opens each with Alt.
const struct {
    // A pointer to member, so the table needs no window: buildMenus() combines it with the form's
    // ui to reach the real menu.
    QMenu* Ui::TForm1::*menu;
    // The ampersand stands before the Alt letter. "E&xploring part" answers to Alt+X, which leaves
    // Alt+E to the Edit menu that buildMenus() adds.
    const char* title;
} kMnemonics[] = {
    {&Ui::TForm1::File1, "&File"},         {&Ui::TForm1::Exploringpert1, "E&xploring part"},
    {&Ui::TForm1::Japwork1, "&Jap. work"}, {&Ui::TForm1::Video2, "&Video"},
    {&Ui::TForm1::Help1, "&Help"},
};

// Shortcuts of existing items.
const struct {
    QAction* Ui::TForm1::*action;
    QKeyCombination key;
} kShortcuts[] = {
    {&Ui::TForm1::WriteAll1, Qt::CTRL | Qt::Key_S},
    {&Ui::TForm1::ReadAll1, Qt::CTRL | Qt::Key_O},
};

// Sorts an action by the control that set it off: first by widget type, then by identity with
// known controls. The answer also reaches the history, since act() lets an undo step merge just
// when the kind is Typing. A control that matches nothing, a null one included, gives Other.
StatusAction kindOf(const QObject* control, const Ui::TForm1& ui) {
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const UpDown*>(control))
        return StatusAction::Typing;
    if (control == ui.Button7) return StatusAction::Go;
    if (control == ui.WriteAll1) return StatusAction::WriteAll;
    if (control == ui.ReadAll1) return StatusAction::ReadAll;
    return StatusAction::Other;
}

}  // namespace

// The initializers come first for a reason: buildMenus() connects to the history's stack and lets
// the experiment controls add their File items, so both must exist by then. The experiment
// controls receive this object while it is still under construction, before the menus and the
// status label are there.
NewcomerControls::NewcomerControls(TForm1& form)
    : QObject(&form),
      m_form(form),
      m_history(new LabHistory(form)),
      m_experiments(std::make_unique<ExperimentControls>(form, *this)) {
    buildMenus();
    applyControlHelp(m_form);
    keepTextWithinWidth(*m_form.ui().Label5);

    m_status = new QLabel(&m_form);
    m_status->setObjectName(QStringLiteral("StatusText"));
    // A long message must not widen the window: it is cut at the right.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setText(tr("Choose an example in EXAMPLES and press Go (F5); F1 opens the user guide"));
    // The stretch of 1 gives the label the free width of the bar, which its ignored size hint
    // would not claim.
    m_form.statusBar()->addWidget(m_status, 1);
    m_form.statusBar()->setSizeGripEnabled(false);
    // The items start in the state the laboratory reports, without waiting for a first outcome.
    syncRunItems();
}

// Defined here because the header only forward-declares ExperimentControls and UserGuide, and
// unique_ptr needs the complete types to delete them.
NewcomerControls::~NewcomerControls() = default;

QString NewcomerControls::statusText() const { return m_status->text(); }

// The menu owns the new action. A null handler leaves the action unconnected, for callers that
// wire it to something else, as Go and Stop are wired to their buttons.
QAction* NewcomerControls::addItem(QMenu& menu, const char* name, const QString& text,
                                   void (NewcomerControls::*handler)()) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
}

void NewcomerControls::buildMenus() {
    Ui::TForm1& ui = m_form.ui();
    QMenuBar* bar = ui.MainMenu1;
    QMenu* file = ui.File1;
    QMenu* explore = ui.Exploringpert1;
    QMenu* help = ui.Help1;
    for (const auto& row : kMnemonics) (ui.*row.menu)->setTitle(QString::fromLatin1(row.title));
    for (const auto& row : kShortcuts) (ui.*row.action)->setShortcut(row.key);

    // "Edit": the undo history.
    auto* edit = new QMenu(tr("&Edit"), bar);
    edit->setObjectName(QStringLiteral("EditMenu1"));
    QAction* undo = addItem(*edit, "Undo1", tr("Undo"), &NewcomerControls::Undo1Click);
    undo->setShortcut(QKeySequence::Undo);
    undo->setToolTip(tr("Take back the last change of the profile, the cells or the parameters (Ctrl+Z)"));
    QAction* redo = addItem(*edit, "Redo1", tr("Redo"), &NewcomerControls::Redo1Click);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setToolTip(tr("Make the change taken back again (Ctrl+Shift+Z)"));
    QUndoStack& stack = m_history->stack();
    // A new action is enabled, and the stack signals only changes, so both items must start
    // disabled to match an empty stack.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The stack sends an empty text when nothing is left to undo, which brings back the bare
    // "Undo"; a text "X" gives "Undo X".
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& what) {
        undo->setText(what.isEmpty() ? tr("Undo") : tr("Undo %1").arg(what));
    });
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& what) {
        redo->setText(what.isEmpty() ? tr("Redo") : tr("Redo %1").arg(what));
    });

    // "Run": the run buttons with their keys, a step and the way back.
    auto* run = new QMenu(tr("&Run"), bar);
    run->setObjectName(QStringLiteral("Run1"));
    m_go = addItem(*run, "Go1", tr("Go"), nullptr);
    m_go->setShortcut(Qt::Key_F5);
    m_go->setToolTip(tr("Start a run from the profile shown, as the Go button does (F5)"));
    // The item clicks the real button, so menu, key and button share one path.
    // QAbstractButton::click() does nothing while the button is disabled.
    connect(m_go, &QAction::triggered, ui.Button7, &QAbstractButton::click);
    m_stop = addItem(*run, "Stop1", tr("Stop"), nullptr);
    m_stop->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F6)});
    m_stop->setToolTip(tr("Stop the run and plot S(t), as the Stop button does (Esc or F6)"));
    connect(m_stop, &QAction::triggered, ui.Button2, &QAbstractButton::click);
    QAction* step = addItem(*run, "Step1", tr("Step one tick"), &NewcomerControls::Step1Click);
    m_step = step;
    step->setShortcut(Qt::Key_F10);
    step->setToolTip(
        tr("Advance the model by one tick and draw it, also while stopped; a run stops first (F10)"));
    run->addSeparator()->setObjectName(QStringLiteral("N9"));
    m_backToStart =
        addItem(*run, "BackToStart1", tr("Back to start of run"), &NewcomerControls::BackToStart1Click);
    m_backToStart->setToolTip(tr("Give back the profile and the settings that the last run started from"));

    // Both menus are inserted directly before the exploring menu, so the second call puts Run
    // between Edit and it.
    bar->insertMenu(explore->menuAction(), edit);
    bar->insertMenu(explore->menuAction(), run);

    // "File": experiments to share, the parameters line of the tables, quit.
    file->addSeparator()->setObjectName(QStringLiteral("N7"));
    m_experiments->addItems(*file);
    file->addSeparator()->setObjectName(QStringLiteral("N8"));
    QAction* quit = file->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("Quit1"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setToolTip(tr("Close the laboratory (Ctrl+Q)"));
    // Closing goes through the window's close event, just as with the title bar's button.
    connect(quit, &QAction::triggered, &m_form, &QWidget::close);

    // "Help": the guide before "About".
    QAction* about = ui.About1;
    auto* guide = new QAction(tr("User guide"), help);
    guide->setObjectName(QStringLiteral("UserGuide1"));
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setToolTip(
        tr("A short guide to the laboratory: a first run, the panels, the examples, files (F1)"));
    connect(guide, &QAction::triggered, this, &NewcomerControls::UserGuide1Click);
    help->insertAction(about, guide);
}

// Builds the event from the control alone; the caption is filled in later from the control's name.
void NewcomerControls::act(QObject* control, const std::function<Outcome(Lab&)>& operation) {
    StatusEvent event;
    event.action = kindOf(control, m_form.ui());
    act(control, operation, std::move(event));
}

void NewcomerControls::act(QObject* control, const std::function<Outcome(Lab&)>& operation,
                           StatusEvent event) {
    // The nested operation gets no history step and no status text of its own: the outer begin()
    // and end() enclose its changes. Without this branch it would open a second step inside the
    // first and clear m_acting too early.
    if (m_acting) {
        // An action that another one set off is part of it.
        m_form.apply(operation(m_form.lab()));
        return;
    }
    m_acting = true;
    // Must precede the operation, so that the history can tell what the operation changed.
    m_history->begin();
    const Outcome outcome = operation(m_form.lab());
    m_form.apply(outcome);
    m_acting = false;
    const QString name = controlName(control);
    const bool mergeable = event.action == StatusAction::Typing;
    // The result of end() says whether anything changed, and the status text is built from it, so
    // this comes before showStatus().
    event.changed = m_history->end(name, control, mergeable);
    // A caption given by the caller, such as a file's name, is kept.
    if (event.caption.empty()) event.caption = name.toStdString();
    showStatus(event, outcome);
}

// Detects the edges of a run by comparing runGoing() with the value of the previous call. With
// m_wasRunning false and running true the start is noted once; the following ticks see true and
// true and pass by.
void NewcomerControls::applied(const Outcome& outcome) {
    syncRunItems();
    const Lab& lab = m_form.lab();
    const bool running = lab.runGoing();
    if (!m_acting) m_history->ran();
    if (running && !m_wasRunning) m_history->runStarted();
    // A run that ended by itself is a step at once, so that undo names it.
    if (!running && m_wasRunning && !m_acting) m_history->recordRun();
    m_wasRunning = running;
    const std::int32_t recordTick = lab.model().recordTick;
    const bool frameWritten = recordTick != m_recordTick;
    // Updated even during an action, before the early return; otherwise the next tick would report
    // a frame that the action had written.
    m_recordTick = recordTick;
    if (m_acting) return;
    StatusEvent event;
    // A changed record tick counts as a written frame only while recording is on.
    event.frameWritten = frameWritten && lab.controls().recording;
    showStatus(event, outcome);
}

void NewcomerControls::showStatus(const StatusEvent& event, const Outcome& outcome) {
    const std::string text = lattirune::statusText(event, outcome, m_form.lab());
    // An empty text leaves the previous message standing, so outcomes with nothing to say do not
    // wipe out what the last action reported.
    if (!text.empty()) m_status->setText(QString::fromStdString(text));
}

// The pointers are null until buildMenus() has set them, hence the checks.
void NewcomerControls::syncRunItems() {
    const LabControls& controls = m_form.lab().controls();
    if (m_go) m_go->setEnabled(controls.goEnabled);
    if (m_stop) m_stop->setEnabled(controls.stopEnabled);
    if (m_backToStart) m_backToStart->setEnabled(m_history->hasRunStart());
}

void NewcomerControls::Undo1Click() {
    // A run that is going on or just ended is the step to take back first.
    m_history->recordRun();
    QUndoStack& stack = m_history->stack();
    if (!stack.canUndo()) return;
    StatusEvent event;
    event.action = StatusAction::Undo;
    // Read before undo(), because afterwards the stack's undo text names the step below.
    event.caption = stack.undoText().toStdString();
    // Keeps applied() from treating outcomes of the undo as progress of a run or from writing a
    // status text over the one below.
    m_acting = true;
    m_history->undo();
    m_acting = false;
    showStatus(event, {});
}

void NewcomerControls::Redo1Click() {
    // Recording the run first may add a step, and pushing onto a QUndoStack discards what could be
    // redone; so canRedo() is asked afterwards.
    m_history->recordRun();
    QUndoStack& stack = m_history->stack();
    if (!stack.canRedo()) return;
    StatusEvent event;
    event.action = StatusAction::Redo;
    event.caption = stack.redoText().toStdString();
    m_acting = true;
    m_history->redo();
    m_acting = false;
    showStatus(event, {});
}

// Does by hand what act() does, since the step has its own status action and a fixed history name.
// The final false keeps successive steps from merging, so three steps take three undos.
void NewcomerControls::Step1Click() {
    // One tick by hand is an action of its own: one undo takes it back.
    m_history->begin();
    const Outcome outcome = m_form.lab().step();
    m_acting = true;
    m_form.apply(outcome);
    m_acting = false;
    m_history->end(tr("Step one tick"), m_step, false);
    StatusEvent event;
    event.action = StatusAction::Step;
    showStatus(event, outcome);
}

void NewcomerControls::BackToStart1Click() {
    // Covers direct calls; the menu item is disabled in this state by syncRunItems().
    if (!m_history->hasRunStart()) return;
    m_acting = true;
    m_history->backToRunStart(tr("Back to start of run"));
    m_acting = false;
    StatusEvent event;
    event.action = StatusAction::BackToStart;
    showStatus(event, {});
}

void NewcomerControls::UserGuide1Click() {
    // Created at the first request and kept. Raising and activating matter for later requests,
    // when the guide may be open behind other windows.
    if (!m_guide) m_guide = std::make_unique<UserGuide>(&m_form);
    m_guide->show();
    m_guide->raise();
    m_guide->activateWindow();
}

}  // namespace lattirune

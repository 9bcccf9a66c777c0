/*
 * Joins the designed window to the Lab and shows the Lab's state in it. Typed inputs, the tabled
 * menu items and buttons, and clicks on the square go through act() as operations on the Lab that
 * return an Outcome; timer ticks call the Lab directly. showOutcome() then draws, refreshes the
 * widgets, shows messages and sends signals, in that order. Widgets are filled from the Lab's
 * controls and model, with signals blocked where a change would come back as input. During a run
 * the numbers and sticks follow a frame clock instead of every tick.
 */
#include "window/form1.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <QSignalBlocker>

#include "display/client_area.h"
#include "display/scale_picture.h"
#include "display/square_axes.h"
#include "display/sum_chart.h"
#include "display/tool_window.h"
#include "model/number_text.h"
#include "ui_form1.h"
#include "ui_initial_panel.h"
#include "ui_parameter_panel.h"
#include "window/box_ball_controls.h"
#include "window/credits.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/fitted_label.h"
#include "window/initial_panel.h"
#include "window/message_sink.h"
#include "window/newcomer_controls.h"
#include "window/parameter_panel.h"
#include "window/radio_group.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window/storage_controls.h"
#include "window/sweep_controls.h"
#include "window/tick_slicer.h"
#include "window/tool_places.h"
#include "window/up_down.h"
#include "window/video_controls.h"

// The icon lives in a resource of this static library; programs linking it
// must register the resource before the first window asks for it.
static void initResources() { Q_INIT_RESOURCE(lattirune); }

namespace lattirune {

namespace {

// The sink in use until setMessageSink installs another. QMessageBox::information returns only
// when the user has closed the box, so whatever follows a message waits for that.
class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner) : m_owner(owner) {}
    void showMessage(const QString& caption, const QString& text) override {
        QMessageBox::information(m_owner, caption, text, QMessageBox::Ok);
    }

private:
    QWidget* m_owner;
};

QString text(const std::string& s) { return QString::fromStdString(s); }

// A refresh passes through up to 38 labels (steps, sum, 6 peaks, 30 values); those whose number is
// unchanged are left alone.
void setText(QLabel* label, const QString& value) {
    if (label->text() != value) label->setText(value);
}

// Value labels of y(0) ... y(14), then y(15) ... y(29).
QLabel* Ui::TForm1::*const kValueLabels[] = {
    &Ui::TForm1::Label196, &Ui::TForm1::Label197, &Ui::TForm1::Label198, &Ui::TForm1::Label199,
    &Ui::TForm1::Label200, &Ui::TForm1::Label201, &Ui::TForm1::Label202, &Ui::TForm1::Label203,
    &Ui::TForm1::Label204, &Ui::TForm1::Label205, &Ui::TForm1::Label206, &Ui::TForm1::Label207,
    &Ui::TForm1::Label208, &Ui::TForm1::Label209, &Ui::TForm1::Label210, &Ui::TForm1::Label59,
    &Ui::TForm1::Label60,  &Ui::TForm1::Label61,  &Ui::TForm1::Label62,  &Ui::TForm1::Label63,
    &Ui::TForm1::Label64,  &Ui::TForm1::Label65,  &Ui::TForm1::Label66,  &Ui::TForm1::Label67,
    &Ui::TForm1::Label68,  &Ui::TForm1::Label69,  &Ui::TForm1::Label70,  &Ui::TForm1::Label71,
    &Ui::TForm1::Label72,  &Ui::TForm1::Label73,
};

// The site axis under the square, left to right, one label per mark.
QLabel* Ui::TForm1::*const kSiteLabels[kSiteMarkCount] = {&Ui::TForm1::Label2, &Ui::TForm1::Label13,
                                                          &Ui::TForm1::Label14, &Ui::TForm1::Label15};

// A menu item and what choosing it asks of the laboratory.
struct MenuOperation {
    // Pointers to members let the table exist before any window does; connectMenus applies them to
    // the form's own Ui.
    QAction* Ui::TForm1::*action;
    // checked is the item's state after the click. Makebb1, Showgraph1 and Havecellsoliton1 pass
    // it on; the other rows ignore it.
    Outcome (*operation)(Lab&, bool checked);
};

// Each row names its own action, so the order of rows is free. The number given to runPattern, 0
// to 6, selects the pattern and has to agree with the Lab's numbering.
const MenuOperation kMenuOperations[] = {
    {&Ui::TForm1::WriteAll1, [](Lab& lab, bool) { return lab.writeAll(); }},
    {&Ui::TForm1::ReadAll1, [](Lab& lab, bool) { return lab.readAll(); }},
    {&Ui::TForm1::dettime1, [](Lab& lab, bool) { return lab.travelTime(TravelTimeItem::SinglePulse); }},
    {&Ui::TForm1::dettime21, [](Lab& lab, bool) { return lab.travelTime(TravelTimeItem::PulsePair); }},
    {&Ui::TForm1::Smoosing1, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::Smooth); }},
    {&Ui::TForm1::Smoosing2, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::Smooth100); }},
    {&Ui::TForm1::Makeaverage1, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::Average); }},
    {&Ui::TForm1::Makeconst1, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::Constant); }},
    {&Ui::TForm1::Makebb1, [](Lab& lab, bool checked) { return lab.setFlowReversed(checked); }},
    {&Ui::TForm1::N21, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::ScaleUp); }},
    {&Ui::TForm1::N22, [](Lab& lab, bool) { return lab.applyTool(ProfileTool::ScaleDown); }},
    {&Ui::TForm1::Showgraph1, [](Lab& lab, bool checked) { return lab.setShowLogGraph(checked); }},
    {&Ui::TForm1::Havecellsoliton1, [](Lab& lab, bool checked) { return lab.setBoxBallMode(checked); }},
    {&Ui::TForm1::N2X11, [](Lab& lab, bool) { return lab.runPattern(0); }},
    {&Ui::TForm1::N3X11, [](Lab& lab, bool) { return lab.runPattern(1); }},
    {&Ui::TForm1::N4X311, [](Lab& lab, bool) { return lab.runPattern(2); }},
    {&Ui::TForm1::N4X32, [](Lab& lab, bool) { return lab.runPattern(3); }},
    {&Ui::TForm1::N4X31, [](Lab& lab, bool) { return lab.runPattern(4); }},
    {&Ui::TForm1::x1, [](Lab& lab, bool) { return lab.runPattern(5); }},
    {&Ui::TForm1::N4X3X2X11, [](Lab& lab, bool) { return lab.runPattern(6); }},
    {&Ui::TForm1::Record2, [](Lab& lab, bool) { return lab.startRecording(); }},
    {&Ui::TForm1::StopRecording1, [](Lab& lab, bool) { return lab.stopRecording(); }},
};

// The push buttons of the "MANAGE" panel.
struct ButtonOperation {
    QPushButton* Ui::TForm1::*button;
    Outcome (*operation)(Lab&);
};

const ButtonOperation kButtonOperations[] = {
    {&Ui::TForm1::Button7, [](Lab& lab) { return lab.go(); }},
    {&Ui::TForm1::Button2, [](Lab& lab) { return lab.stop(); }},
    {&Ui::TForm1::Button16, [](Lab& lab) { return lab.liftStopTick(); }},
    {&Ui::TForm1::Button25, [](Lab& lab) { return lab.clearSquare(); }},
    {&Ui::TForm1::Button65, [](Lab& lab) { return lab.hideHints(); }},
    {&Ui::TForm1::Button49, [](Lab& lab) { return lab.growScale(); }},
    {&Ui::TForm1::Button50, [](Lab& lab) { return lab.shrinkScale(); }},
};

}  // namespace

// The order of the steps matters. setupUi makes the widgets, the arrays then point at them, and
// only after that can the connections use the arrays. The control objects come later because they
// reach back into the form, and m_newcomer comes last, so until then act() and showOutcome() do
// without it.
TForm1::TForm1(Lab& lab, QWidget* parent)
    : QMainWindow(parent), m_lab(lab), m_ui(std::make_unique<Ui::TForm1>()) {
    initResources();
    m_ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/lattirune.svg")));
    m_boxSink = std::make_unique<MessageBoxSink>(this);
    m_sink = m_boxSink.get();

    auto& ui = *m_ui;
    auto& panel = parameterPanel().ui();
    auto& initial = initialPanel().ui();
    // The position in this array is the Input value: connectInputs sends box i as Input(i), and
    // render() fills it from controls.inputs[i]. Swapping two entries would send a text to the
    // wrong input.
    m_inputs = {ui.Edit21,      ui.Edit12,      ui.Edit23,      ui.Edit1,       ui.Edit22,
                ui.Edit20,      panel.Edit2,    panel.Edit3,    initial.Edit4,  initial.Edit5,
                initial.Edit6,  initial.Edit7,  initial.Edit14, initial.Edit16, initial.Edit8,
                initial.Edit9,  initial.Edit10, initial.Edit11, initial.Edit15, initial.Edit17,
                initial.Edit18, initial.Edit19, initial.Edit25, initial.Edit24};
    // Ordered by Spinner value, in the same way as the inputs.
    m_spinners = {panel.UpDown1, panel.UpDown2, ui.UpDown3};
    // The loop below takes one table entry per label, so a table of another length must not
    // compile.
    static_assert(std::size(kValueLabels) == std::tuple_size_v<decltype(m_valueLabels)>);
    for (std::size_t i = 0; i < m_valueLabels.size(); ++i) m_valueLabels[i] = ui.*kValueLabels[i];
    // Ordered by pass: label k shows shown.peaks[k].
    m_peakLabels = {ui.Label31, ui.Label30, ui.Label29, ui.Label28, ui.Label188, ui.Label189};
    // A peak sum of six digits is wider than its place in "A(6)".
    for (QLabel* label : m_peakLabels) keepTextWithinWidth(*label);
    // The chart starts a row above the bottom of "MANAGE": in front of it the
    // chart's frame would cut off the foot of the scale's "-" button.
    ui.GroupBox5->raise();
    m_hintLabels = {ui.Label36, ui.Label41, ui.Label42, ui.Label43, ui.Label44};
    for (std::size_t k = 0; k < m_siteLabels.size(); ++k) {
        m_siteLabels[k] = ui.*kSiteLabels[k];
        // The designed place is kept because renderAxes may widen a label; starting from it each
        // time lets the label shrink back when a shorter number follows.
        m_siteLabelPlaces[k] = m_siteLabels[k]->geometry();
    }

    // Made before the timer is connected, since Timer1Timer uses it without a test.
    m_slicer = std::make_unique<TickSlicer>(*this);
    connect(&m_timer1, &LabTimer::timeout, this, &TForm1::Timer1Timer);
    // A screen shows some 60 pictures a second; a run ticks up to 200 times.
    m_frameClock.setSingleShot(true);
    // Single shot, so renderRun has to start it again for the next picture: 1000 / 16 gives at
    // most 62 a second.
    m_frameClock.setInterval(16);
    connect(&m_frameClock, &QTimer::timeout, this, &TForm1::present);
    connect(&clientArea(), &ClientArea::pressed, this,
            [this](int x, int y, Qt::MouseButton) { FormMouseDown(x, y); });
    connectInputs();
    connectButtons();
    connectMenus();

    parameterPanel().attach(*this);
    initialPanel().attach(*this);
    m_storage = std::make_unique<StorageControls>(*this);
    m_exports = std::make_unique<ExportControls>(*this);
    m_spaceTime = std::make_unique<SpaceTimeControls>(*this);
    new SweepControls(*this);  // a child of the window
    m_figures = new FigureControls(*this);
    m_solitons = std::make_unique<SolitonsControls>(*this);
    m_boxBall = std::make_unique<BoxBallControls>(*this);
    m_form2 = std::make_unique<TForm2>(this);
    m_form3 = std::make_unique<TForm3>(this);
    // Before the newcomer's controls, which give every menu item its tooltip.
    m_video = new VideoControls(*this);
    m_newcomer = std::make_unique<NewcomerControls>(*this);

    // All bits set: every input box gets its text once. Later calls rewrite only the boxes an
    // Outcome names.
    render(std::bitset<kInputCount>().set());
}

// Defined here, where the classes held by unique_ptr are complete, as deleting them requires.
TForm1::~TForm1() = default;

ClientArea& TForm1::clientArea() { return *m_ui->centralwidget; }
SumChart& TForm1::chart() { return *m_ui->Chart3; }
ParameterPanel& TForm1::parameterPanel() { return *m_ui->GroupBox1; }
InitialPanel& TForm1::initialPanel() { return *m_ui->GroupBox14; }

// A null sink brings the message boxes back. The form does not own the sink, so it must stay alive
// until it is replaced.
void TForm1::setMessageSink(MessageSink* sink) { m_sink = sink ? sink : m_boxSink.get(); }

void TForm1::showMessage(const QString& caption, const QString& text) { m_sink->showMessage(caption, text); }

void TForm1::connectInputs() {
    for (std::size_t i = 0; i < kInputCount; ++i) {
        // textChanged also fires when the program sets a text, unlike textEdited; render()
        // therefore blocks signals while it writes.
        connect(m_inputs[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            act(m_inputs[i], [&](Lab& lab) { return lab.typeInput(Input(i), t.toStdString()); });
        });
    }
    for (std::size_t i = 0; i < kSpinnerCount; ++i) {
        connect(m_spinners[i], &UpDown::clicked, this, [this, i](bool up) {
            act(m_spinners[i], [&](Lab& lab) { return lab.spin(Spinner(i), up); });
        });
    }
}

void TForm1::connectButtons() {
    for (const ButtonOperation& row : kButtonOperations) {
        QPushButton* button = m_ui.get()->*row.button;
        connect(button, &QPushButton::clicked, this,
                [this, button, operation = row.operation] { act(button, operation); });
    }
    connect(m_ui->RadioGroup5, &RadioGroup::clicked, this, [this] {
        act(m_ui->RadioGroup5,
            [this](Lab& lab) { return lab.selectExample(m_ui->RadioGroup5->itemIndex()); });
    });
}

void TForm1::connectMenus() {
    // Checkable items toggle themselves before `triggered` arrives.
    for (const MenuOperation& row : kMenuOperations) {
        QAction* action = m_ui.get()->*row.action;
        connect(action, &QAction::triggered, this, [this, action, operation = row.operation](bool checked) {
            act(action, [&](Lab& lab) { return operation(lab, checked); });
        });
    }
    // The credits change nothing in the Lab, so this item bypasses act() and goes straight to the
    // sink.
    connect(m_ui->About1, &QAction::triggered, this, [this] { m_sink->showModal(*m_form3); });
}

void TForm1::Timer1Timer() {
    // A tick changes the model and the run, never the equation's panel or
    // the inputs: showing it needs only the run's part of the window.
    if (m_slicer->whole()) {
        showOutcome(m_lab.tick(), false);
        return;
    }
    // A tick still in slices goes on from the slicer's own timer: one slice
    // per turn of the event loop, so a click waits for one slice at most.
    if (!m_lab.stepsPending()) apply(m_lab.tickSlice(m_slicer->maxSteps()));
    m_slicer->scheduleRest();
}

// Only x reaches the Lab; the height of the click plays no part.
void TForm1::FormMouseDown(int x, int /*y*/) {
    act(&clientArea(), [x](Lab& lab) { return lab.clickSquare(x); });
}

// While the constructor is still building the window there are no newcomer's controls, and the
// operation runs at once. Afterwards they receive it together with the control that asked for it.
void TForm1::act(QObject* control, const std::function<Outcome(Lab&)>& operation) {
    if (m_newcomer) {
        m_newcomer->act(control, operation);
    } else {
        apply(operation(m_lab));
    }
}

void TForm1::DrawSticks() { clientArea().drawSticks(model(), boxBallMode()); }

void TForm1::showToolWindow(QWidget& tool, bool first) {
    // A window put back at its remembered place no longer counts as opened for the first time.
    if (first && m_toolPlaces && m_toolPlaces->restore(tool)) first = false;
    // What a tool window must leave in sight: "Go", "Stop" and the examples,
    // and the drawing square with its scale and its axis.
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    QRect square = onScreen(m_ui->Image6) | onScreen(m_ui->Panel1);
    // setTopLeft moves only that corner; the right and bottom edges stay. The area thus stretches
    // from the client area's corner to the far edges of the ruler and the panel, taking in the
    // square between them.
    square.setTopLeft(clientArea().mapToGlobal(QPoint(0, 0)));
    const QRect keepClear[] = {
        onScreen(m_ui->Button7) | onScreen(m_ui->Button2) | onScreen(m_ui->RadioGroup5), square};
    // The qualified name is needed: inside the class, showToolWindow alone would find this member
    // and not the free function.
    lattirune::showToolWindow(tool, *this, first, keepClear);
}

// --- Showing the laboratory ----------------------------------------------------------

void TForm1::apply(const Outcome& outcome) { showOutcome(outcome, true); }

void TForm1::showOutcome(const Outcome& outcome, bool wholeWindow) {
    // Clearing comes before drawing; the other way round, an outcome with both would lose its new
    // sticks.
    if (outcome.clearedSquare) clientArea().clearSquare(model().canvasExtent);
    if (outcome.drewSticks) DrawSticks();
    if (wholeWindow) {
        render(outcome.changedInputs);
    } else {
        renderRun();
    }
    if (outcome.chartReplotted) chart().plot(m_lab.controls().chart);
    // The timers are in their new state before a box can wait for the user.
    for (const Message& message : outcome.messages) showMessage(text(message.caption), text(message.text));
    // The signals follow the widgets and the messages, so a listener finds the window up to date.
    // An outcome that both starts a run and ticks sends runStarted, then ticked, then applied.
    if (outcome.experimentBegan) emit experimentBegan();
    if (outcome.runStarted) emit runStarted();
    if (outcome.ticked) emit ticked();
    emit applied();
    if (m_newcomer) m_newcomer->applied(outcome);
}

// inputs marks the boxes to rewrite. The others keep what they show, which is how a refused text
// stays in its box.
void TForm1::render(std::bitset<kInputCount> inputs) {
    const LabControls& controls = m_lab.controls();
    auto& ui = *m_ui;

    for (std::size_t i = 0; i < kInputCount; ++i) {
        const QString value = inputs.test(i) ? text(controls.inputs[i]) : QString();
        // setText would move the cursor to the end and drop the selection, so a box that already
        // has the right text, such as the one being typed in, is not touched.
        if (inputs.test(i) && m_inputs[i]->text() != value) {
            // Otherwise textChanged would send the Lab's own text back to it as typed input.
            const QSignalBlocker quiet(m_inputs[i]);
            m_inputs[i]->setText(value);
        }
    }
    renderRefusedInputs();
    for (std::size_t i = 0; i < kSpinnerCount; ++i) m_spinners[i]->setPosition(controls.spinners[i]);

    ui.Label57->setVisible(controls.markersShown);
    ui.Label58->setVisible(controls.markersShown);
    {
        // With signals blocked, showing the chosen example cannot come back as a new
        // selectExample.
        const QSignalBlocker quiet(ui.RadioGroup5);
        ui.RadioGroup5->setItemIndex(controls.exampleIndex);
    }
    // setChecked sends toggled but not triggered, so these three lines do not start the menu
    // operations again.
    ui.Havecellsoliton1->setChecked(controls.boxBallMode);
    ui.Makebb1->setChecked(model().flowSign == -1);
    ui.Showgraph1->setChecked(controls.showLogGraph);
    parameterPanel().render(m_lab);
    renderAxes();
    m_timer1.setInterval(controls.tickInterval);
    renderRun();
}

// The part a tick can change, kept apart from render() so that a run does not go through the
// inputs and axes on each tick.
void TForm1::renderRun() {
    const LabControls& controls = m_lab.controls();
    auto& ui = *m_ui;
    ui.Button7->setEnabled(controls.goEnabled);
    ui.Button2->setEnabled(controls.stopEnabled);
    for (QLabel* label : m_hintLabels) label->setVisible(controls.hintsShown);
    ui.StopRecording1->setEnabled(controls.recording);
    if (controls.running && !LabTimer::manualMode()) {
        // Started only when idle: start() on an active timer begins its 16 ms anew, and at 200
        // ticks a second, one every 5 ms, it would never run out.
        if (!m_frameClock.isActive()) m_frameClock.start();
    } else {
        // A run that stopped shows its last numbers at once.
        m_frameClock.stop();
        // Manual mode comes this way too, so there each outcome is shown without waiting for the
        // frame clock.
        present();
    }
    m_timer1.setEnabled(controls.running);
    m_timer2.setEnabled(controls.recording);
}

// While labels are deferred, renderLabels only notes the numbers; the sticks are presented either
// way.
void TForm1::present() {
    renderLabels();
    clientArea().presentSticks();
}

void TForm1::renderAxes() {
    const ModelState& m = model();
    m_ui->Image6->setScale(m.verticalScale, m.baselineOffset);
    for (std::size_t k = 0; k < m_siteLabels.size(); ++k) {
        QLabel* label = m_siteLabels[k];
        const int x = siteMarkPixel(int(k), m.canvasExtent);
        const QString value = QString::number(siteAtPixel(x, m.canvasExtent, siteCount(m)));
        // The place depends on the text alone, so an unchanged number needs no new geometry.
        if (label->text() == value) continue;
        label->setText(value);
        // A number wider than the designed place grows away from the
        // square's edge: rightwards, but leftwards at the right edge, where
        // the letter "n" stands.
        QRect place = m_siteLabelPlaces[k];
        const int wide = label->fontMetrics().horizontalAdvance(value) + 1;
        if (wide > place.width()) {
            // right() is left + width - 1, so this keeps the right edge. A place from 480 to 499
            // that needs 30 pixels gets left = 499 + 1 - 30 = 470 and still ends at 499. setWidth
            // below then changes nothing here; for the other marks it moves the right edge.
            if (k + 1 == m_siteLabels.size()) place.setLeft(place.right() + 1 - wide);
            place.setWidth(wide);
        }
        label->setGeometry(place);
    }
}

// Starts from the square and grows to take in its labels. With an extent of 500, a ruler reaching
// to 560 and numbers down to 530, the area is 560 by 530, cut to the client area if that is
// smaller.
QRect TForm1::squareFigureArea() const {
    const int extent = model().canvasExtent;
    QRect area(0, 0, extent, extent);
    // The numbers under the square with its "n", the ruler beside it and its "A".
    const ClientArea& client = *m_ui->centralwidget;
    std::vector<const QWidget*> labels(m_siteLabels.begin(), m_siteLabels.end());
    labels.insert(labels.end(), {m_ui->Label16, m_ui->Image6, m_ui->Label27});
    for (const QWidget* label : labels) {
        // mapTo gives client coordinates even for a label nested in another widget; its own
        // geometry would be relative to its parent.
        const QRect place(label->mapTo(&client, QPoint(0, 0)), label->size());
        area = area.united(place);
    }
    return area.intersected(client.rect());
}

void TForm1::renderRefusedInputs() {
    // A text the laboratory did not take keeps showing what was typed; the
    // frame and the tooltip say so, and what would be taken.
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const bool refused = !m_lab.inputTaken(Input(i));
        // m_refused holds what the boxes show now, so the style sheet and tooltip are set only
        // when an input changes between taken and refused.
        if (refused == m_refused.test(i)) continue;
        m_refused.set(i, refused);
        QLineEdit* edit = m_inputs[i];
        const InputRange* range = inputRange(Input(i));
        edit->setProperty("refused", refused);
        edit->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }") : QString());
        // An input without a known range gets the red frame but no tooltip.
        edit->setToolTip(refused && range ? QString::fromUtf8(range->accepted) : QString());
    }
}

void TForm1::renderLabels() {
    const ShownValues& shown = m_lab.controls().shown;
    if (!m_labelsDeferred) {
        writeLabels(shown);
        return;
    }
    ShownValues owed = shown;
    // If the newest state leaves the values out, those still owed are carried over. With values at
    // step 10 and none at step 11, the labels later get step 11 with the values of step 10, just
    // as if both had been written in turn.
    if (!owed.valuesShown && m_unwritten && m_unwritten->valuesShown) {
        owed.values = m_unwritten->values;
        owed.valuesShown = true;
    }
    m_unwritten = owed;
}

void TForm1::setLabelsDeferred(bool deferred) {
    // What is owed is written before the switch, because renderLabels writes directly afterwards
    // and would leave the old debt standing.
    if (!deferred) renderNow();
    m_labelsDeferred = deferred;
}

// Writes the owed numbers and leaves deferring as it is. With nothing owed it does nothing, so it
// can be called before any picture is taken.
void TForm1::renderNow() {
    if (!m_unwritten) return;
    const ShownValues owed = *m_unwritten;
    m_unwritten.reset();
    writeLabels(owed);
}

void TForm1::writeLabels(const ShownValues& shown) {
    setText(m_ui->Label5, QString::number(shown.steps));
    setText(m_ui->Label9, text(shown.sumTracked ? formatTracked(shown.sum) : formatReal(shown.sum)));
    for (std::size_t pass = 0; pass < m_peakLabels.size(); ++pass)
        setText(m_peakLabels[pass], text(formatTracked(shown.peaks[pass])));
    // Without values to show, the 30 labels keep their last numbers; they are not emptied.
    if (shown.valuesShown) {
        for (std::size_t i = 0; i < m_valueLabels.size(); ++i)
            setText(m_valueLabels[i], text(formatReal(shown.values[i])));
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The Lab is closed first, while the window still stands to show the outcome and own any
    // message box.
    apply(m_lab.close());
    QMainWindow::closeEvent(event);
}

}  // namespace lattirune

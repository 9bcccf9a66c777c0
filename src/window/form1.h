#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "lab/lab.h"
#include "window/lab_timer.h"

class QLabel;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace lattirune {

class MessageSink;
class ClientArea;
class SumChart;
class ParameterPanel;
class InitialPanel;
class StorageControls;
class SpaceTimeControls;
class SolitonsControls;
class BoxBallControls;
class ExportControls;
class UpDown;
class TickSlicer;
class TForm2;
class TForm3;
class NewcomerControls;
class ToolPlaces;
class FigureControls;
class VideoControls;

// The laboratory's main window: a view of one Lab and its controller. Every
// user action goes to the laboratory as one call; what the call did comes
// back as an Outcome, and apply() turns it and the laboratory's state into
// drawing, control states, timers and message boxes. No control's value is
// read back as the source of anything.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Lab& lab, QWidget* parent = nullptr);
    ~TForm1() override;

    Lab& lab() { return m_lab; }
    // The designer's controls, for the controllers that wire them.
    Ui::TForm1& ui() { return *m_ui; }
    const ModelState& model() const { return m_lab.model(); }
    LabTimer& Timer1() { return m_timer1; }
    LabTimer& Timer2() { return m_timer2; }
    ClientArea& clientArea();
    SumChart& chart();
    ParameterPanel& parameterPanel();
    InitialPanel& initialPanel();
    SpaceTimeControls& spaceTime() { return *m_spaceTime; }
    SolitonsControls& solitons() { return *m_solitons; }
    BoxBallControls& boxBall() { return *m_boxBall; }
    ExportControls& exports() { return *m_exports; }
    FigureControls& figures() { return *m_figures; }
    VideoControls& video() { return *m_video; }
    TickSlicer& slicer() { return *m_slicer; }

    // Message boxes go here; the window starts with a real message box.
    void setMessageSink(MessageSink* sink);
    void showMessage(const QString& caption, const QString& text);
    MessageSink& messageSink() { return *m_sink; }

    // Shows what one operation of the laboratory did and the state it left.
    void apply(const Outcome& outcome);
    // A user's action through control: runs operation on the laboratory and
    // applies its outcome; when it changed the profile, the cells or the
    // parameters it becomes a step of the undo history. Ticks of the timers
    // are not actions and go to apply() directly.
    void act(QObject* control, const std::function<Outcome(Lab&)>& operation);
    // The undo history, the status bar, the keyboard, help and experiment files.
    NewcomerControls& newcomer() { return *m_newcomer; }

    // --- Run control, as the buttons and the run timer reach it --------------------
    // A tick of the run timer, in slices when it has many steps (TickSlicer).
    void Timer1Timer();
    void Button7Click() { apply(m_lab.go()); }
    void Button2Click() { apply(m_lab.stop()); }
    void LiftStopTick() { apply(m_lab.liftStopTick()); }
    void RefreshParameterPanel() { apply(m_lab.refreshParameterPanel()); }
    void requestPreview() { apply(m_lab.requestPreview()); }
    void makeReady() { apply(m_lab.makeReady()); }
    // A press on the bare client area.
    void FormMouseDown(int x, int y);
    bool boxBallMode() const { return m_lab.controls().boxBallMode; }

    // The drawing square with the numbers of its site axis and its height
    // ruler, in the client area's coordinates: the square's figure.
    QRect squareFigureArea() const;

    // Draws the model's sticks into the square as it is now.
    void DrawSticks();

    // The numbers beside the square (steps, sums, peaks, the first values)
    // written only when something reads or shows them: a run nobody watches
    // (the batch program) spends most of a tick writing them otherwise. Off,
    // every tick writes them. Turning it off brings them up to date.
    void setLabelsDeferred(bool deferred);
    bool labelsDeferred() const { return m_labelsDeferred; }
    // Brings those numbers up to date: afterwards they read exactly as if
    // every tick had written them. Whatever reads a label or grabs pixels of
    // the window calls this first.
    void renderNow();

    // Shows a tool window of the laboratory: the first time where the user
    // left it in an earlier session (setToolPlaces), else beside the window,
    // clear of "Go", "Stop", the examples and the other tool windows.
    void showToolWindow(QWidget& tool, bool first);
    // Where tool windows were left; nullptr (the batch program, the tests)
    // places every window afresh.
    void setToolPlaces(ToolPlaces* places) { m_toolPlaces = places; }

signals:
    // The end of every tick that drew the model (not one that stopped at the
    // blow-up warning or a fault), and the start of a run by "Go".
    void ticked();
    void runStarted();
    // A new experiment was set up: views of the last one's measurements
    // (tracks, space-time rows) show them gone.
    void experimentBegan();
    // The end of apply(): whatever the operation was, the laboratory's state
    // is shown; views of their own render from it here.
    void applied();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectInputs();
    void connectButtons();
    void connectMenus();
    // Brings every control into line with the laboratory; inputs only where
    // their text changed (all of them when all is set).
    void render(std::bitset<kInputCount> inputs);
    // The part of render() that a tick can change: run controls, hints,
    // timers and the numbers beside the square.
    void renderRun();
    void renderLabels();
    void writeLabels(const ShownValues& shown);
    // The site axis and the height ruler, as N, "A*=" and the level set them.
    void renderAxes();
    // The labels and the square's repaint: at once, or while a run ticks on
    // the real timer at most once per screen refresh.
    void present();
    void showOutcome(const Outcome& outcome, bool wholeWindow);
    void renderRefusedInputs();

    Lab& m_lab;
    std::unique_ptr<Ui::TForm1> m_ui;
    LabTimer m_timer1{5};
    LabTimer m_timer2{200};
    QTimer m_frameClock;
    MessageSink* m_sink = nullptr;
    std::unique_ptr<MessageSink> m_boxSink;
    std::array<QLineEdit*, kInputCount> m_inputs{};
    std::array<UpDown*, kSpinnerCount> m_spinners{};
    std::array<QLabel*, 30> m_valueLabels{};
    std::array<QLabel*, 6> m_peakLabels{};  // largest first
    std::array<QLabel*, 5> m_hintLabels{};
    std::array<QLabel*, 4> m_siteLabels{};     // the site axis, left to right
    std::array<QRect, 4> m_siteLabelPlaces{};  // as designed, for numbers of up to two digits
    std::unique_ptr<StorageControls> m_storage;
    std::unique_ptr<ExportControls> m_exports;
    FigureControls* m_figures = nullptr;  // a child of the window
    VideoControls* m_video = nullptr;     // a child of the window
    std::unique_ptr<SpaceTimeControls> m_spaceTime;
    std::unique_ptr<SolitonsControls> m_solitons;
    std::unique_ptr<BoxBallControls> m_boxBall;
    std::unique_ptr<TickSlicer> m_slicer;
    std::bitset<kInputCount> m_refused;  // inputs shown as refused
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<NewcomerControls> m_newcomer;
    ToolPlaces* m_toolPlaces = nullptr;
    bool m_labelsDeferred = false;
    // What the deferred labels owe: the numbers of the last render, with the
    // values of the last one that had values (a render without them leaves
    // the value labels as they were).
    std::optional<ShownValues> m_unwritten;
};

}  // namespace lattirune

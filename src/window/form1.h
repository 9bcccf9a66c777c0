#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "model/model_state.h"
#include "window/lab_timer.h"

class QLabel;

namespace Ui {
class TForm1;
}

namespace lattirune {

enum class StepFault;
class MessageSink;
class ClientArea;
class SumChart;
class ParameterPanel;
class InitialPanel;
class ExamplesControls;
class BoxBallControls;
class ExploreControls;
class StorageControls;
class SpaceTimeControls;
class ExportControls;
class TForm2;
class TForm3;

// The laboratory's main window. It owns the controls and the timers; the
// model lives in the ModelState it is given. The operations that several
// subsystems share (Go, Stop, preview, the drawing calls, the panel refresh)
// are public so the subsystems' controllers and the batch program reach them.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(ModelState& model, QWidget* parent = nullptr);
    ~TForm1() override;

    ModelState& model() { return m_model; }
    Ui::TForm1& ui() { return *m_ui; }
    LabTimer& Timer1() { return m_timer1; }
    LabTimer& Timer2() { return m_timer2; }
    ClientArea& clientArea();
    SumChart& chart();
    ParameterPanel& parameterPanel();
    InitialPanel& initialPanel();
    ExamplesControls& examples() { return *m_examples; }
    BoxBallControls& boxBall() { return *m_boxBall; }
    SpaceTimeControls& spaceTime() { return *m_spaceTime; }
    ExportControls& exports() { return *m_exports; }

    // Message boxes go here; the window starts with a real message box.
    void setMessageSink(MessageSink* sink);
    void showMessage(const QString& caption, const QString& text);
    MessageSink& messageSink() { return *m_sink; }

    // --- Run control ---------------------------------------------------------
    void Timer1Timer();
    void Button7Click();   // "Go"
    void Button2Click();   // "Stop"
    void LiftStopTick();   // stopTick = 1000000, shown in the hidden Edit22
    // previewPending set and Timer1 enabled: the next tick draws only.
    void requestPreview();
    // "Go" enabled, "Stop" disabled.
    void makeReady();
    bool boxBallMode() const;

    // --- Drawing -------------------------------------------------------------
    void ClearSquare();
    void HideHints();
    void DrawSticks();
    void ShowValueLabels();
    void PlotHistory();
    void showPeaks(const double* values);  // the six peak labels, pass order

    // --- Shared with the panels ----------------------------------------------
    void RefreshParameterPanel();
    void UpdateDiscriminant();
    void syncStickSet();

    // Start-up: what the show handler does, once.
    void FormShow();

signals:
    // The end of every tick that drew the model (not one that stopped at the
    // blow-up warning or a fault), and the start of a run by "Go".
    void ticked();
    void runStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectManagePanel();
    void connectMenus();
    void Havecellsoliton1Click();
    void reportFault(StepFault fault);

    ModelState& m_model;
    std::unique_ptr<Ui::TForm1> m_ui;
    LabTimer m_timer1{5};
    LabTimer m_timer2{200};
    LabTimer m_timer3{1};
    LabTimer m_timer4{2};
    MessageSink* m_sink = nullptr;
    std::unique_ptr<MessageSink> m_boxSink;
    bool m_shown = false;
    std::array<QLabel*, 30> m_valueLabels{};
    std::array<QLabel*, 6> m_peakLabels{};  // pass order
    std::array<QLabel*, 5> m_hintLabels{};
    std::unique_ptr<ExamplesControls> m_examples;
    std::unique_ptr<BoxBallControls> m_boxBall;
    std::unique_ptr<ExploreControls> m_explore;
    std::unique_ptr<StorageControls> m_storage;
    std::unique_ptr<ExportControls> m_exports;
    std::unique_ptr<SpaceTimeControls> m_spaceTime;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
};

}  // namespace lattirune

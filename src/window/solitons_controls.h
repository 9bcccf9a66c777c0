#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "analysis/solitary_wave.h"

namespace lattirune {

class TForm1;
class SolitonsWindow;
class SolitaryWaveDialog;

// The computed speed over the tracker's amplitude of the solitary waves of
// one equation, and why the family ended where it did.
struct WaveCurve {
    std::vector<double> amplitudes;  // window amplitudes, as the tracker reads them
    std::vector<double> speeds;
    std::string end;  // empty when every height asked for has its wave
};

// "Exploring part" ▸ "Solitons": the tracker's tracks of the running model
// in a tool window, live while the run goes.
//
// The window's laboratory always follows solitons (a few microseconds a
// tick), so the window opened late, and the batch program's export-tracks,
// see every track of the run so far. The window is shown the tracks at most
// four times a second while the run goes, and at once after anything else
// (the run's end, "Go"). The window's noise rule goes to the laboratory's
// tracker, and its exports go through the laboratory's export folder and
// parameters line.
class SolitonsControls : public QObject {
    Q_OBJECT
public:
    explicit SolitonsControls(TForm1& form);
    ~SolitonsControls() override;

    // The window, or nullptr until it was first opened.
    SolitonsWindow* window() { return m_window.get(); }

    void Solitons1Click();
    // "Exploring part" ▸ "Solitary wave…": asks for the wave and places it.
    void SolitaryWave1Click();
    // Places the wave as the dialog's OK does: one step of the undo history.
    void placeWave(double amplitude, double position, double background);
    // Waits until the computed curve of the present equation is shown (the
    // curve is computed apart from the window, a few seconds for a new
    // equation); for tests and the batch program's pictures.
    void finishCurve();
    const WaveCurve& curve() const { return m_curve; }
    // Shows the tracks as they are now, if the window is open.
    void refreshNow();

    // The tracks (or their collisions) of the laboratory's tracker as the
    // window's and the batch program's exports write them: the parameters
    // line first while it is switched on.
    std::string csv(bool tracks) const;

private:
    void applied();
    void askCurve(double background);
    void pollCurve();
    void exportCsv(bool tracks);
    void exportPlot(bool svg);

    TForm1& m_form;
    std::unique_ptr<SolitonsWindow> m_window;
    QTimer m_later;
    QElapsedTimer m_sinceShown;
    std::unique_ptr<SolitaryWaveDialog> m_waveDialog;
    QObject* m_waveItem = nullptr;
    // The curve: the equation it is for (shown or being computed), the job
    // computing it, and whether the job's equation is no longer the one asked.
    std::optional<WaveEquation> m_curveFor;
    double m_curveTop = 0.0;
    std::future<WaveCurve> m_curveJob;
    bool m_curveStale = false;
    std::shared_ptr<std::atomic<bool>> m_curveCancel = std::make_shared<std::atomic<bool>>(false);
    WaveCurve m_curve;
    QTimer m_curvePoll;
};

}  // namespace lattirune

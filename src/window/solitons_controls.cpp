/*
 * Follows solitons during runs and shows them in a window, together with a computed curve of wave
 * speed against height. Laboratory outcomes reach applied(), which limits how often refreshNow()
 * redraws during a run. refreshNow() passes the tracks to the window and asks askCurve() for the
 * curve of the present equation. The curve is computed by one background job at a time;
 * pollCurve() collects it on the window's thread and refreshes again. The remaining methods place
 * a solitary wave through a dialog and export tracks, collisions and the plot.
 */
#include "window/solitons_controls.h"

#include <QAction>
#include <QByteArray>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "analysis/continuum_speed.h"
#include "analysis/soliton_peaks.h"
#include "analysis/track_csv.h"
#include "display/solitary_wave_dialog.h"
#include "display/solitons_window.h"
#include "lab/experiment_name.h"
#include "ui_form1.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/form1.h"
#include "window/message_sink.h"

namespace lattirune {

namespace {

// Milliseconds between two showings while a run goes.
constexpr int kShowEvery = 250;
// Heights along the computed curve, up to a quarter above the tallest pulse
// of the profile when the equation was set (3 on a flat ring).
constexpr int kCurveWaves = 12;
// Used when nothing rises above the background, so that the curve still has a height to reach.
constexpr double kFlatRingTop = 3.0;

// The ring's values, sites 0 ... N-1.
std::span<const double> ringValues(const ModelState& model) {
    // A view into the model's own storage, not a copy: it must not be kept across a change of the
    // profile.
    return {model.profile.data(), std::size_t(siteCount(model))};
}

// Runs on the job's thread, so it works on its arguments alone and touches neither the laboratory
// nor a widget. The shared pointer, taken by value, keeps the cancel flag alive for as long as the
// job needs it.
WaveCurve computeCurve(const WaveEquation& eq, double top, std::shared_ptr<std::atomic<bool>> cancel) {
    std::vector<double> heights;
    // Equal steps that end exactly at top and leave out zero: with top 3 the heights are 0.25, 0.5
    // and so on up to 3.
    for (int k = 1; k <= kCurveWaves; ++k) heights.push_back(top * k / kCurveWaves);
    const WaveFamily family = SolitaryWaveFamily(eq, heights, cancel.get());
    WaveCurve curve;
    for (const SolitaryWave& w : family.waves) {
        curve.amplitudes.push_back(w.windowAmplitude);
        curve.speeds.push_back(w.speed);
    }
    // A family that ended early still gives the waves found so far; the reason goes along for
    // display.
    if (family.end != FamilyEnd::Complete) curve.end = family.reason;
    return curve;
}

}  // namespace

SolitonsControls::SolitonsControls(TForm1& form) : m_form(form) {
    // Switched on here rather than when the window opens, so tracks can be gathered before anyone
    // looks at them.
    m_form.lab().setTracking(true);
    auto* item = m_form.ui().Exploringpert1->addAction(tr("Solitons"));
    item->setObjectName(QStringLiteral("Solitons1"));
    connect(item, &QAction::triggered, this, &SolitonsControls::Solitons1Click);
    auto* wave = m_form.ui().Exploringpert1->addAction(tr("Solitary wave\u2026"));
    wave->setObjectName(QStringLiteral("SolitaryWave1"));
    connect(wave, &QAction::triggered, this, &SolitonsControls::SolitaryWave1Click);
    m_waveItem = wave;
    connect(&m_curvePoll, &QTimer::timeout, this, &SolitonsControls::pollCurve);
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &SolitonsControls::refreshNow);
    // Ordinary outcomes pass through the limit in applied(), while a new run or experiment
    // refreshes directly.
    connect(&m_form, &TForm1::applied, this, &SolitonsControls::applied);
    connect(&m_form, &TForm1::runStarted, this, &SolitonsControls::refreshNow);
    connect(&m_form, &TForm1::experimentBegan, this, &SolitonsControls::refreshNow);
}

SolitonsControls::~SolitonsControls() {
    // A job still computing is stopped at its next wave and waited for.
    m_curveCancel->store(true);
    if (m_curveJob.valid()) m_curveJob.wait();
}

void SolitonsControls::SolitaryWave1Click() {
    if (!m_waveDialog) m_waveDialog = std::make_unique<SolitaryWaveDialog>(&m_form);
    const ModelState& model = m_form.lab().model();
    std::vector<double> sample;
    const std::span<const double> profile = ringValues(model);
    m_waveDialog->setRing(model.pointCount);
    m_waveDialog->setBackground(ProfileBackground(profile, sample));
    // The dialog is reused and the message sink may return without executing it. An Accepted left
    // from the last time would then place a wave nobody asked for.
    m_waveDialog->setResult(QDialog::Rejected);
    m_form.messageSink().showModal(*m_waveDialog);
    if (m_waveDialog->result() == QDialog::Accepted)
        placeWave(m_waveDialog->amplitude(), m_waveDialog->position(), m_waveDialog->background());
}

// Goes through act() like other user actions, with the menu item as its control.
void SolitonsControls::placeWave(double amplitude, double position, double background) {
    m_form.act(m_waveItem, [=](Lab& lab) { return lab.placeSolitaryWave(amplitude, position, background); });
}

// Starts a computation only when the equation differs from the one last asked for. That equation
// is remembered before the job is done, so the refreshes in the meantime do not ask again.
void SolitonsControls::askCurve(double background) {
    const ModelState& model = m_form.lab().model();
    const std::span<const double> profile = ringValues(model);
    const WaveEquation eq = WaveEquationOf(model, background);
    if (m_curveFor == eq) return;
    m_curveFor = eq;
    // Starting at zero ignores dips below the background. A tallest pulse of 2 gives a top of 2.5.
    double tallest = 0.0;
    for (const double y : profile) tallest = std::max(tallest, y - background);
    m_curveTop = tallest > 0.0 ? 1.25 * tallest : kFlatRingTop;
    if (m_curveJob.valid()) {
        // The running job is left to finish and its result is dropped. However many changes come
        // meanwhile, one restart follows, with the latest equation and top.
        m_curveStale = true;
        return;
    }
    m_curveJob = std::async(std::launch::async, computeCurve, eq, m_curveTop, m_curveCancel);
    m_curvePoll.start(100);
}

void SolitonsControls::pollCurve() {
    // A wait of zero only asks for the state, so the window never blocks here.
    if (!m_curveJob.valid() || m_curveJob.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() also empties the future, and refreshNow() takes a future without a job as the sign
    // that m_curve may be shown.
    WaveCurve curve = m_curveJob.get();
    if (m_curveStale) {
        m_curveStale = false;
        // The poll timer is still running and will collect this job too.
        m_curveJob = std::async(std::launch::async, computeCurve, *m_curveFor, m_curveTop, m_curveCancel);
        return;
    }
    // Must come before refreshNow(), which may start another job and with it this timer; stopping
    // afterwards would leave that job uncollected.
    m_curvePoll.stop();
    m_curve = std::move(curve);
    refreshNow();
}

// Blocks until no job is left. It loops because pollCurve() starts a new job when the finished one
// was stale.
void SolitonsControls::finishCurve() {
    while (m_curveJob.valid()) {
        m_curveJob.wait();
        pollCurve();
    }
}

void SolitonsControls::Solitons1Click() {
    const bool first = !m_window;
    // The window is kept once made, so its signals are connected a single time.
    if (first) {
        m_window = std::make_unique<SolitonsWindow>(&m_form);
        connect(m_window.get(), &SolitonsWindow::spuriousRuleEdited, this, [this](const SpuriousRule& rule) {
            // The rule goes straight to the laboratory, not through act().
            m_form.lab().setSpuriousRule(rule);
            refreshNow();
        });
        connect(m_window.get(), &SolitonsWindow::exportTracksAsked, this, [this] { exportCsv(true); });
        connect(m_window.get(), &SolitonsWindow::exportCollisionsAsked, this, [this] { exportCsv(false); });
        connect(m_window.get(), &SolitonsWindow::exportPlotAsked, this, &SolitonsControls::exportPlot);
        connect(m_window.get(), &SolitonsWindow::exportFigureAsked, this,
                [this] { m_form.figures().exportAsked(FigureWindow::Solitons); });
    }
    // Fills the window before it appears; refreshNow() needs it to exist but not to be visible.
    refreshNow();
    m_form.showToolWindow(*m_window, first);
}

// During a run, showings are kept about kShowEvery apart; when stopped, the state is shown at
// once.
void SolitonsControls::applied() {
    if (!m_window || !m_window->isVisible()) return;
    const bool running = m_form.lab().controls().running;
    if (!running || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEvery) {
        refreshNow();
    } else if (!m_later.isActive()) {
        // Waits for the rest of the interval: 100 ms after the last showing it waits 150 more.
        // Outcomes arriving before then share this one showing.
        m_later.start(int(kShowEvery - m_sinceShown.elapsed()));
    }
}

void SolitonsControls::refreshNow() {
    if (!m_window) return;
    // This showing replaces a pending one, and the interval counts from here.
    m_later.stop();
    m_sinceShown.start();
    const Lab& lab = m_form.lab();
    const ModelState& model = lab.model();
    const bool boxBall = lab.controls().boxBallMode;
    std::optional<ContinuumSpeed> law;
    std::optional<double> background;
    // The box-ball mode has no background or speed law here, so both stay empty and no curve is
    // asked for.
    if (!boxBall) {
        std::vector<double> sample;
        background = ProfileBackground(ringValues(model), sample);
        law = ContinuumSpeedOf(model, *background);
    }
    m_window->showTracks(lab.tracker().tracks(), boxBall, lab.runStep(), law);
    if (background) askCurve(*background);
    // Judged after askCurve(), which may just have started a job. Until that job is collected,
    // m_curve belongs to an earlier equation, so empty lists are passed in its place.
    const bool current = !boxBall && !m_curveJob.valid();
    m_window->showWaveCurve(current ? m_curve.amplitudes : std::vector<double>{},
                            current ? m_curve.speeds : std::vector<double>{},
                            QString::fromStdString(current ? m_curve.end : std::string()));
    m_window->showSpuriousRule(lab.tracker().spuriousRule());
    m_window->setExperiment(QString::fromStdString(ExperimentName(lab)));
}

// Reads the tracker directly, so it works even when the window was never opened.
std::string SolitonsControls::csv(bool tracks) const {
    const std::vector<Track> all = m_form.lab().tracker().tracks();
    return m_form.exports().commentLine() + (tracks ? TracksCsv(all) : CollisionsCsv(all));
}

void SolitonsControls::exportCsv(bool tracks) {
    ExportControls& exports = m_form.exports();
    const QString caption = tracks ? tr("Export tracks (CSV)") : tr("Export collisions (CSV)");
    const QString file =
        exports.askSaveFileName(caption, tr("CSV files (*.csv)"),
                                tracks ? QStringLiteral("tracks.csv") : QStringLiteral("collisions.csv"));
    // An empty name means the dialog was cancelled, which is not reported as a failure.
    if (file.isEmpty()) return;
    QString error;
    const std::string text = csv(tracks);
    if (!ExportControls::saveBytes(file, QByteArray(text.data(), qsizetype(text.size())), &error))
        exports.reportFailure(caption, tracks ? tr("The tracks") : tr("The collisions"), file, error);
}

void SolitonsControls::exportPlot(bool svg) {
    // The plot is drawn by the window, so without one there is nothing to export.
    if (!m_window) return;
    ExportControls& exports = m_form.exports();
    const QString caption = svg ? tr("Export plot (SVG)") : tr("Export plot (PNG)");
    const QString file =
        exports.askSaveFileName(caption, svg ? tr("SVG pictures (*.svg)") : tr("PNG pictures (*.png)"),
                                svg ? QStringLiteral("solitons.svg") : QStringLiteral("solitons.png"));
    if (file.isEmpty()) return;
    QString error;
    // The window writes the SVG itself, while the PNG is saved from its plot image; both report
    // failure the same way.
    const bool written = svg ? m_window->savePlotSvg(file, &error)
                             : ExportControls::savePng(file, m_window->plotImage(), &error);
    if (!written) exports.reportFailure(caption, tr("The plot"), file, error);
}

}  // namespace lattirune

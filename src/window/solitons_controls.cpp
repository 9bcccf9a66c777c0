#include "window/solitons_controls.h"

#include <QAction>
#include <QByteArray>
#include <QMenu>
#include <optional>
#include <span>
#include <vector>

#include "analysis/continuum_speed.h"
#include "analysis/soliton_peaks.h"
#include "analysis/track_csv.h"
#include "display/solitons_window.h"
#include "lab/experiment_name.h"
#include "ui_form1.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/form1.h"

namespace lattirune {

namespace {

// Milliseconds between two showings while a run goes.
constexpr int kShowEvery = 250;

}  // namespace

SolitonsControls::SolitonsControls(TForm1& form) : m_form(form) {
    m_form.lab().setTracking(true);
    auto* item = m_form.ui().Exploringpert1->addAction(tr("Solitons"));
    item->setObjectName(QStringLiteral("Solitons1"));
    connect(item, &QAction::triggered, this, &SolitonsControls::Solitons1Click);
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &SolitonsControls::refreshNow);
    connect(&m_form, &TForm1::applied, this, &SolitonsControls::applied);
    connect(&m_form, &TForm1::runStarted, this, &SolitonsControls::refreshNow);
    connect(&m_form, &TForm1::experimentBegan, this, &SolitonsControls::refreshNow);
}

SolitonsControls::~SolitonsControls() = default;

void SolitonsControls::Solitons1Click() {
    const bool first = !m_window;
    if (first) {
        m_window = std::make_unique<SolitonsWindow>(&m_form);
        connect(m_window.get(), &SolitonsWindow::spuriousRuleEdited, this, [this](const SpuriousRule& rule) {
            m_form.lab().setSpuriousRule(rule);
            refreshNow();
        });
        connect(m_window.get(), &SolitonsWindow::exportTracksAsked, this, [this] { exportCsv(true); });
        connect(m_window.get(), &SolitonsWindow::exportCollisionsAsked, this, [this] { exportCsv(false); });
        connect(m_window.get(), &SolitonsWindow::exportPlotAsked, this, &SolitonsControls::exportPlot);
        connect(m_window.get(), &SolitonsWindow::exportFigureAsked, this,
                [this] { m_form.figures().exportAsked(FigureWindow::Solitons); });
    }
    refreshNow();
    m_form.showToolWindow(*m_window, first);
}

void SolitonsControls::applied() {
    if (!m_window || !m_window->isVisible()) return;
    const bool running = m_form.lab().controls().running;
    if (!running || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowEvery) {
        refreshNow();
    } else if (!m_later.isActive()) {
        m_later.start(int(kShowEvery - m_sinceShown.elapsed()));
    }
}

void SolitonsControls::refreshNow() {
    if (!m_window) return;
    m_later.stop();
    m_sinceShown.start();
    const Lab& lab = m_form.lab();
    const ModelState& model = lab.model();
    const bool boxBall = lab.controls().boxBallMode;
    std::optional<ContinuumSpeed> law;
    if (!boxBall) {
        std::vector<double> sample;
        const std::span<const double> profile(model.profile.data(),
                                              std::size_t(std::max(model.pointCount, 0)));
        law = ContinuumSpeedOf(model, ProfileBackground(profile, sample));
    }
    m_window->showTracks(lab.tracker().tracks(), boxBall, lab.runStep(), law);
    m_window->showSpuriousRule(lab.tracker().spuriousRule());
    m_window->setExperiment(QString::fromStdString(ExperimentName(lab)));
}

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
    if (file.isEmpty()) return;
    QString error;
    const std::string text = csv(tracks);
    if (!ExportControls::saveBytes(file, QByteArray(text.data(), qsizetype(text.size())), &error))
        exports.reportFailure(caption, tracks ? tr("The tracks") : tr("The collisions"), file, error);
}

void SolitonsControls::exportPlot(bool svg) {
    if (!m_window) return;
    ExportControls& exports = m_form.exports();
    const QString caption = svg ? tr("Export plot (SVG)") : tr("Export plot (PNG)");
    const QString file =
        exports.askSaveFileName(caption, svg ? tr("SVG pictures (*.svg)") : tr("PNG pictures (*.png)"),
                                svg ? QStringLiteral("solitons.svg") : QStringLiteral("solitons.png"));
    if (file.isEmpty()) return;
    QString error;
    const bool written = svg ? m_window->savePlotSvg(file, &error)
                             : ExportControls::savePng(file, m_window->plotImage(), &error);
    if (!written) exports.reportFailure(caption, tr("The plot"), file, error);
}

}  // namespace lattirune

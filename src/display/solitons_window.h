#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/continuum_speed.h"
#include "analysis/soliton_tracker.h"
#include "analysis/track.h"

class QAbstractItemModel;
class QAction;
class QChart;
class QChartView;
class QDoubleSpinBox;
class QImage;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QSpinBox;
class QTableView;
class QValueAxis;

namespace lattirune {

class TrackTableModel;
class CollisionTableModel;

// The tool window "Solitons": the tracks of the run as a table (id,
// amplitude, speed with its standard error, first and last step,
// collisions; the live ones in bold), their collisions as a second table
// (the two tracks, the step, the phase shift with its standard error), and
// a scatter plot of speed over amplitude with error bars, the live tracks
// apart from the ended ones, beside the line of the small-amplitude law of
// the equation. In box-ball mode a soliton is a block of balls: its
// amplitude is its length. Above the tables the rule for noise (see
// SpuriousRule) can be set. Escape and Ctrl+W close it.
class SolitonsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SolitonsWindow(QWidget* parent = nullptr);
    ~SolitonsWindow() override;

    // The tracks to show, of box-ball blocks or of lattice pulses, as of
    // step, with the small-amplitude law to draw (none in box-ball mode).
    void showTracks(std::span<const Track> tracks, bool boxBall, std::int64_t step,
                    const std::optional<ContinuumSpeed>& law = std::nullopt);
    void setExperiment(const QString& name);
    // The computed speed over amplitude of the equation's solitary waves, as
    // a line over the measured points (none: hidden), and why the computed
    // family ended early (empty when it did not).
    void showWaveCurve(const std::vector<double>& amplitudes, const std::vector<double>& speeds,
                       const QString& end);
    // The rule the tracker goes by, shown in the window's two fields.
    void showSpuriousRule(const SpuriousRule& rule);

    // The rows selected in the table where rows were selected last (the
    // tracks table at first), as the export's CSV text with its header; the
    // header alone when none is selected.
    std::string selectedCsv() const;
    // Puts selectedCsv() on the clipboard.
    void copySelection();

    // The plot as a picture at its size on screen, and as an SVG file.
    QImage plotImage() const;
    bool savePlotSvg(const QString& file, QString* error) const;
    // The plot's widget, which a figure export paints whole.
    QWidget& plotView();

    QAbstractItemModel& table();
    QAbstractItemModel& collisionsTable();
    QTableView& tableView() { return *m_view; }
    QTableView& collisionsView() { return *m_collisionsView; }
    QChart& chart() { return *m_chart; }
    QScatterSeries& liveSeries() { return *m_live; }
    QScatterSeries& endedSeries() { return *m_ended; }
    QLineSeries& lawSeries() { return *m_law; }
    QLineSeries& waveSeries() { return *m_waves; }
    // The error bars drawn: one two-point series per track with a finite error.
    std::vector<QLineSeries*> errorBars() const;
    QValueAxis& amplitudeAxis() { return *m_amplitudeAxis; }
    QValueAxis& speedAxis() { return *m_speedAxis; }
    QDoubleSpinBox& spreadFactorBox() { return *m_spreadFactor; }
    QSpinBox& minLifetimeBox() { return *m_minLifetime; }
    QString summary() const;

signals:
    // The user changed a field of the noise rule.
    void spuriousRuleEdited(const lattirune::SpuriousRule& rule);
    void exportTracksAsked();
    void exportCollisionsAsked();
    void exportPlotAsked(bool svg);
    void exportFigureAsked();

private:
    void addMenus();
    QWidget* makeRuleRow();
    void ruleFieldEdited();
    void showErrorBars(std::span<const Track> tracks);

    TrackTableModel* m_model = nullptr;
    CollisionTableModel* m_collisions = nullptr;
    QTableView* m_view = nullptr;
    QTableView* m_collisionsView = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    QScatterSeries* m_live = nullptr;
    QScatterSeries* m_ended = nullptr;
    QLineSeries* m_law = nullptr;
    QLineSeries* m_waves = nullptr;
    QString m_wavesEnd;
    QString m_counts;
    std::vector<QLineSeries*> m_bars;  // a pool: the first m_barsShown are shown
    std::size_t m_barsShown = 0;
    QValueAxis* m_amplitudeAxis = nullptr;
    QValueAxis* m_speedAxis = nullptr;
    QDoubleSpinBox* m_spreadFactor = nullptr;
    QSpinBox* m_minLifetime = nullptr;
    QLabel* m_summary = nullptr;
    std::vector<Track> m_tracks;  // the tracks shown, for copying rows
    bool m_collisionsInUse = false;
    bool m_boxBall = false;
    bool m_axesNamed = false;
};

}  // namespace lattirune

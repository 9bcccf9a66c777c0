#pragma once

#include <QMainWindow>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/track.h"

class QAbstractItemModel;
class QChart;
class QLabel;
class QScatterSeries;
class QTableView;
class QValueAxis;

namespace lattirune {

class TrackTableModel;

// The tool window "Solitons": the tracks of the run as a table (id,
// amplitude, speed, first and last step, collisions; the live ones in bold)
// and as a scatter plot of speed over amplitude, the live tracks apart from
// the ended ones. In box-ball mode a soliton is a block of balls: its
// amplitude is its length. Escape and Ctrl+W close it.
class SolitonsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SolitonsWindow(QWidget* parent = nullptr);
    ~SolitonsWindow() override;

    // The tracks to show, of box-ball blocks or of lattice pulses, as of step.
    void showTracks(std::span<const Track> tracks, bool boxBall, std::int64_t step);
    void setExperiment(const QString& name);

    QAbstractItemModel& table();
    QTableView& tableView() { return *m_view; }
    QChart& chart() { return *m_chart; }
    QScatterSeries& liveSeries() { return *m_live; }
    QScatterSeries& endedSeries() { return *m_ended; }
    QValueAxis& amplitudeAxis() { return *m_amplitudeAxis; }
    QValueAxis& speedAxis() { return *m_speedAxis; }
    QString summary() const;

private:
    TrackTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QChart* m_chart = nullptr;
    QScatterSeries* m_live = nullptr;
    QScatterSeries* m_ended = nullptr;
    QValueAxis* m_amplitudeAxis = nullptr;
    QValueAxis* m_speedAxis = nullptr;
    QLabel* m_summary = nullptr;
    bool m_boxBall = false;
    bool m_axesNamed = false;
};

}  // namespace lattirune

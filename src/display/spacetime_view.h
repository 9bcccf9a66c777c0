#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/track.h"
#include "display/spacetime_paint.h"

namespace lattirune {

class SpaceTimeRecord;

// Shows a record as a map that measures: the wheel zooms (Ctrl: the steps
// only, Shift: the sites only), a drag moves the map, two clicks on a track
// give its speed, the pointer's site, step and value are told as it moves.
// Repainted when told that a row was added: at most once a screen frame
// (16 ms), since at 200 ticks a second most repaints would never reach the
// screen; when repaints take longer (the tracks over a long run), so much
// less often that repainting takes at most a third of the time. The last
// row of a burst is always shown.
class SpaceTimeView : public QWidget {
    Q_OBJECT
public:
    // Which rows are in view.
    enum class Framing {
        Newest,    // the newest rows, following the run; the zoom sets how many (600 at first)
        WholeRun,  // every held row, following the run ("Fit")
        Free,      // where a drag or a zoom put it
    };
    // Rows of the whole-run framing at least: the first steps of a box-ball
    // run are not stretched into tall bands.
    static constexpr double kMinimumFitRows = 8.0;
    // The closest zoom: rows and sites in view at least.
    static constexpr double kMinimumRows = 4.0;
    static constexpr double kMinimumSites = 4.0;

    explicit SpaceTimeView(QWidget* parent = nullptr);

    void setRecord(const SpaceTimeRecord* record);
    // A row came in or the record was cleared.
    void refresh();

    // Where tracks come from while they are shown; asked once a repaint.
    void setTrackSource(std::function<std::vector<Track>()> source);
    void setTracksShown(bool on);
    bool tracksShown() const { return m_tracksShown; }
    void setSmooth(bool on);
    bool smooth() const { return m_smooth; }

    void fitWholeRun();
    // The newest 600 rows and every site, as at first.
    void followNewest();
    // factor < 1 zooms in, > 1 out, keeping the point `anchor` of the widget
    // where it is (following views keep the newest row at the bottom).
    void zoom(double factor, QPointF anchor, Qt::Orientations axes);

    Framing framing() const { return m_framing; }
    // The rows and sites the next repaint shows.
    SpaceTimeViewport viewport() const;
    SpaceTimeMapping mapping() const;

    // What lies under a point of the widget: the site, the held row and its step and value.
    struct Spot {
        double site = 0.0;     // fractional, in sites of the ring (see SpaceTimeRecord::ringSites)
        std::int64_t row = 0;  // row number, see SpaceTimeViewport
        std::int64_t step = 0;
        double value = 0.0;
        int column = 0;  // of the held row the value is taken from
    };
    std::optional<Spot> spotAt(QPointF point) const;
    // A click on the map: the first of two points, or the second, which
    // gives the speed between them; a third starts again.
    void measureAt(QPointF point);
    QString hoverText() const { return m_hoverText; }
    QString measureText() const { return m_measureText; }

signals:
    void hoverChanged(const QString& text);
    void measureChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct MeasurePoint {
        double site;
        std::int64_t step;
    };
    void frameDone();
    void paintView();
    void followKind();
    void clampFree();
    void setHover(const QString& text);
    void setMeasure(const QString& text);
    void pan(QPointF by);

    const SpaceTimeRecord* m_record = nullptr;
    QTimer m_frame;
    bool m_pending = false;  // a row came in during the frame
    bool m_kindKnown = false;
    bool m_cells = false;          // the kind of rows the framing was chosen for
    std::int64_t m_lastAdded = 0;  // rows the record had added at the last refresh

    Framing m_framing = Framing::Newest;
    double m_newestRows = 600.0;  // rows of the Newest framing
    double m_firstRow = 0.0;      // Free framing
    double m_rowSpan = 600.0;     // Free framing
    double m_firstSite = 0.0;     // every framing; with m_siteSpan <= 0 all sites
    double m_siteSpan = 0.0;
    bool m_smooth = false;
    bool m_tracksShown = false;
    std::function<std::vector<Track>()> m_trackSource;

    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    QPointF m_lastDrag;
    std::vector<MeasurePoint> m_measure;  // 0, 1 or 2 points
    QString m_hoverText;
    QString m_measureText;
};

}  // namespace lattirune

/*
 * Draws a record as a zoomable map and turns pointer positions back into sites, steps and values.
 * What is in view is not stored as such: viewport() works it out from the framing, the record's
 * current size and the site span, and painting, zooming, dragging and hit tests all go through it,
 * so picture and pointer agree. refresh() is called when rows arrive and, with the m_frame timer
 * and m_pending, merges bursts into spaced repaints. Mouse events either pan the map or, when the
 * pointer hardly moved, set the points of a speed measurement.
 */
#include "display/spacetime_view.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "display/spacetime_record.h"

namespace lattirune {

namespace {

// Pixels the pointer may move between press and release for a click.
constexpr double kClickSlack = 4.0;
// Zoom per notch of the wheel.
constexpr double kWheelFactor = 1.25;
// A screen frame: repaints closer together would never be seen.
constexpr int kFrameMilliseconds = 16;

QString number(double value) { return QString::number(value, 'g', 6); }

}  // namespace

SpaceTimeView::SpaceTimeView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintView() has to cover the whole widget, even
    // without a record.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is down, and the hover text would
    // stand still.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Single shot: the timer runs on only while frameDone() or refresh() starts it again, and is
    // idle when no rows come.
    m_frame.setSingleShot(true);
    m_frame.setInterval(kFrameMilliseconds);
    connect(&m_frame, &QTimer::timeout, this, &SpaceTimeView::frameDone);
    setMinimumSize(SpaceTimeMargins::left + SpaceTimeMargins::right + 60,
                   SpaceTimeMargins::top + SpaceTimeMargins::bottom + 120);
}

void SpaceTimeView::setRecord(const SpaceTimeRecord* record) {
    m_record = record;
    // Makes followKind() choose a framing afresh even when the new record holds the same kind of
    // rows. The record is not owned and must stay alive while it is set.
    m_kindKnown = false;
    followKind();
    update();
}

void SpaceTimeView::followKind() {
    // While the kind stays the same, the zoom and place the user chose are left alone.
    if (!m_record || (m_kindKnown && m_record->cells() == m_cells)) return;
    // Box-ball runs are short and their rows are steps of a game: all of
    // the run at once. Lattice runs are long: the newest rows, as saved.
    m_kindKnown = true;
    m_cells = m_record->cells();
    m_framing = m_cells ? Framing::WholeRun : Framing::Newest;
    m_newestRows = SpaceTimeRecord::kRows;
    m_siteSpan = 0.0;
    m_measure.clear();
}

void SpaceTimeView::refresh() {
    followKind();
    // The count of added rows grows during a run, so a smaller one means that the record started
    // over.
    if (m_record && m_record->rowsAdded() < m_lastAdded) {
        // A new run: the points were on the old one, and a place chosen in
        // it means nothing now.
        m_measure.clear();
        setMeasure(QString());
        if (m_framing == Framing::Free) m_framing = m_cells ? Framing::WholeRun : Framing::Newest;
    }
    if (m_record) m_lastAdded = m_record->rowsAdded();
    // The bookkeeping above is done for a hidden view too; only the repaint is left out, as Qt
    // paints the widget when it is shown.
    if (!isVisible()) return;
    // A repaint happened less than one interval ago: only note that there is something new, and
    // let frameDone() paint it.
    if (m_frame.isActive()) {
        m_pending = true;
        return;
    }
    // The whole widget: with the rows scrolled, every row of the map moved.
    update();
    m_frame.start();
}

void SpaceTimeView::frameDone() {
    // Nothing came in, so the timer stays stopped and the next refresh() paints without delay.
    // Otherwise the rows that waited are painted and a new interval begins, which is how the last
    // row of a burst reaches the screen.
    if (!m_pending) return;
    m_pending = false;
    update();
    m_frame.start();
}

void SpaceTimeView::setTrackSource(std::function<std::vector<Track>()> source) {
    m_trackSource = std::move(source);
    if (m_tracksShown) update();
}

void SpaceTimeView::setTracksShown(bool on) {
    m_tracksShown = on;
    update();
}

void SpaceTimeView::setSmooth(bool on) {
    m_smooth = on;
    update();
}

void SpaceTimeView::fitWholeRun() {
    m_framing = Framing::WholeRun;
    // A span of 0 stands for every site, whatever the width of the record.
    m_siteSpan = 0.0;
    update();
}

void SpaceTimeView::followNewest() {
    m_framing = Framing::Newest;
    m_newestRows = SpaceTimeRecord::kRows;
    m_siteSpan = 0.0;
    update();
}

// Two parts: the framing decides the rows, then the sites are set the same way for each framing.
// Because it is computed on each call, the following framings move along with the run without
// being told.
SpaceTimeViewport SpaceTimeView::viewport() const {
    SpaceTimeViewport view;
    if (!m_record) return view;
    switch (m_framing) {
        case Framing::Newest:
            view = newestRowsViewport(*m_record, m_newestRows);
            break;
        case Framing::WholeRun:
            view = wholeRunViewport(*m_record, kMinimumFitRows);
            break;
        case Framing::Free:
            view.firstRow = m_firstRow;
            view.rowSpan = m_rowSpan;
            break;
    }
    // At least 1, so that a record without rows still gives a view with a width.
    const double sites = std::max(1, m_record->sites());
    // The span may have been chosen on a wider record; one that no longer fits shows all sites.
    // The start is clamped here too: a span of 200 from site 900 of 1000 starts at 800.
    if (m_siteSpan > 0.0 && m_siteSpan < sites) {
        view.siteSpan = m_siteSpan;
        view.firstSite = std::clamp(m_firstSite, 0.0, sites - m_siteSpan);
    } else {
        view.siteSpan = sites;
        view.firstSite = 0.0;
    }
    view.smooth = m_smooth;
    return view;
}

SpaceTimeMapping SpaceTimeView::mapping() const { return {QRectF(spaceTimeMapRect(rect())), viewport()}; }

// Keeps a freely placed view on the held rows, and hands it back to Newest when it reaches the end
// of the run.
void SpaceTimeView::clampFree() {
    if (m_framing != Framing::Free || !m_record) return;
    const double added = double(m_record->rowsAdded());
    const double oldest = added - m_record->rowCount();
    const double lastStart = added - m_rowSpan;  // the newest row at the bottom
    // A view taller than the held rows has lastStart before oldest, hence the min and max: 100
    // rows and a span of 600 give -500 and 0. Such a view always passes the test below and follows
    // the run.
    m_firstRow = std::clamp(m_firstRow, std::min(oldest, lastStart), std::max(oldest, lastStart));
    // Moved back down to the newest row: follow the run again.
    if (m_firstRow >= lastStart) {
        // The span is carried over, so the change of framing does not alter the zoom.
        m_framing = Framing::Newest;
        m_newestRows = m_rowSpan;
    }
}

void SpaceTimeView::zoom(double factor, QPointF anchor, Qt::Orientations axes) {
    // Written as a negation so that a factor that is not a number is refused as well.
    if (!m_record || !(factor > 0.0)) return;
    // Taken once, before anything changes: the horizontal part below still works from the view the
    // user saw, even if the vertical part has switched the framing.
    const SpaceTimeMapping now = mapping();
    const QRectF& map = now.map;
    if (map.width() <= 0 || map.height() <= 0) return;

    if (axes & Qt::Vertical) {
        // Zooming out ends at all held rows, but never below the 600 of the saved picture, so a
        // short run can be zoomed out past its own length.
        const double mostRows =
            std::max({double(SpaceTimeRecord::kRows), double(m_record->rowCount()), kMinimumFitRows});
        const double span = std::clamp(now.view.rowSpan * factor, kMinimumRows, mostRows);
        if (m_framing == Framing::Newest) {
            m_newestRows = span;  // still following: the newest row stays at the bottom
        } else {
            const double fraction = std::clamp((anchor.y() - map.top()) / map.height(), 0.0, 1.0);
            // Keeps the row under the anchor in place. With first row 100, span 200 and the anchor
            // halfway, a factor of 0.5 gives 100 + 100 - 50 = 150: row 200 is in the middle before
            // and after.
            m_firstRow = now.view.firstRow + fraction * now.view.rowSpan - fraction * span;
            m_rowSpan = span;
            m_framing = Framing::Free;
            // May turn the view into Newest if the zoom reached the last row.
            clampFree();
        }
    }
    if (axes & Qt::Horizontal) {
        const double sites = std::max(1, m_record->sites());
        // The lower bound gives way on a ring of fewer than 4 sites, since std::clamp needs its
        // bounds in order.
        const double span = std::clamp(now.view.siteSpan * factor, std::min(kMinimumSites, sites), sites);
        const double fraction = std::clamp((anchor.x() - map.left()) / map.width(), 0.0, 1.0);
        m_firstSite = std::clamp(now.view.firstSite + fraction * now.view.siteSpan - fraction * span, 0.0,
                                 sites - span);
        // The full width is stored as 0, so the view stays at all sites if the record gets wider.
        m_siteSpan = span >= sites ? 0.0 : span;
    }
    update();
}

void SpaceTimeView::pan(QPointF by) {
    const SpaceTimeMapping now = mapping();
    // A drag begins from what is on screen, so the computed rows of a following view are copied
    // into the free ones first.
    if (m_framing != Framing::Free) {
        m_firstRow = now.view.firstRow;
        m_rowSpan = now.view.rowSpan;
        m_framing = Framing::Free;
    }
    // Pixels become rows by the height of one row: at 2 pixels a row, 10 pixels down show 5
    // earlier rows.
    m_firstRow -= by.y() / now.rowHeight();
    // With every site in view there is nothing to move sideways. Starting from the clamped place
    // in now, not from m_firstSite, keeps a drag beyond the edge from piling up.
    if (m_siteSpan > 0.0) m_firstSite = now.view.firstSite - by.x() / now.siteWidth();
    clampFree();
    update();
}

std::optional<SpaceTimeView::Spot> SpaceTimeView::spotAt(QPointF point) const {
    if (!m_record || m_record->rowCount() == 0) return std::nullopt;
    const SpaceTimeMapping now = mapping();
    if (!now.map.contains(point)) return std::nullopt;
    const SpaceTimeHistory& history = m_record->history();
    const std::int64_t oldest = m_record->rowsAdded() - m_record->rowCount();
    Spot spot;
    // The mapping speaks in columns of the record; on a decimated ring the place is converted to
    // sites, fraction included.
    spot.site = m_record->siteOfColumn(now.siteAt(point.x()));
    // Floor, not a plain cast, which would round -0.5 to row 0 and report a row above the first
    // one.
    spot.row = static_cast<std::int64_t>(std::floor(now.rowAt(point.y())));
    const auto site = static_cast<std::int64_t>(std::floor(spot.site));
    // The map can show space outside the held rows, for example while a run is still short; there
    // is no spot there.
    if (site < 0 || site >= m_record->ringSites() || spot.row < oldest || spot.row >= m_record->rowsAdded())
        return std::nullopt;
    // The value of the site's column: on a decimated ring the largest of its run.
    const int held = m_record->columnHolding(site);
    // Row numbers count from the start of the run, history indices from the oldest held row: with
    // 1000 added and 600 held, row 450 is index 50.
    const auto index = std::size_t(spot.row - oldest);
    spot.step = history.step(index);
    spot.value = history.row(index)[std::size_t(held)];
    spot.column = held;
    return spot;
}

void SpaceTimeView::setHover(const QString& text) {
    // Pointer moves come far more often than the text changes; only a change is signalled.
    if (text == m_hoverText) return;
    m_hoverText = text;
    emit hoverChanged(text);
}

void SpaceTimeView::setMeasure(const QString& text) {
    m_measureText = text;
    emit measureChanged(text);
}

void SpaceTimeView::measureAt(QPointF point) {
    const std::optional<Spot> spot = spotAt(point);
    if (!spot) return;
    if (m_measure.size() == 2) m_measure.clear();
    // The step is kept, not a place on the screen, so the points stay on their track while the map
    // scrolls or zooms.
    m_measure.push_back({spot->site, spot->step});
    const QString place = m_record->cells() ? tr("box") : tr("site");
    const QString places = m_record->cells() ? tr("boxes") : tr("sites");
    if (m_measure.size() == 1) {
        setMeasure(tr("Speed from %1 %2 at step %3: click a second point on the track.")
                       .arg(place, number(spot->site))
                       .arg(spot->step));
    } else {
        const MeasurePoint& a = m_measure[0];
        const MeasurePoint& b = m_measure[1];
        // Equal steps would make the speed a division by zero.
        if (a.step == b.step) {
            setMeasure(tr("Both points are at step %1: click two points at different steps.").arg(a.step));
        } else {
            // Both differences keep their sign, so the order of the clicks does not matter: site
            // 100 at step 50 and site 160 at step 80 give 60 / 30 = 2, and -60 / -30 the other way
            // round.
            const double distance = b.site - a.site;
            const auto steps = double(b.step - a.step);
            setMeasure(tr("Speed %1 %2 per step: %3 %2 in %4 steps (steps %5 to %6).")
                           .arg(number(distance / steps), places, number(distance), number(steps))
                           .arg(a.step)
                           .arg(b.step));
        }
    }
    update();
}

// The time taken sets the pause before the next repaint: 40 ms of painting give an interval of 80
// ms, while 5 ms stay at the 16 ms of a frame.
void SpaceTimeView::paintEvent(QPaintEvent*) {
    QElapsedTimer clock;
    clock.start();
    paintView();
    // A view that takes long to paint (the tracks of a whole long run) is
    // repainted less often while the run goes, so that the run and the rest
    // of the window keep their time: never more than a third of it.
    m_frame.setInterval(std::clamp(int(2 * clock.elapsed()), kFrameMilliseconds, 250));
}

void SpaceTimeView::paintView() {
    QPainter painter(this);
    if (!m_record) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // Drawn first because it lies under everything else; the tracks come over it and the measured
    // points on top.
    paintSpaceTime(painter, rect(), *m_record, viewport(), palette().color(QPalette::WindowText),
                   palette().color(QPalette::Window));
    const SpaceTimeMapping now = mapping();
    if (m_tracksShown && m_trackSource) {
        const std::vector<Track> tracks = m_trackSource();
        paintTracks(painter, now, *m_record, tracks);
    }
    if (!m_measure.empty()) {
        // Points zoomed or dragged out of view must not be drawn over the axes around the map.
        painter.setClipRect(now.map);
        painter.setRenderHint(QPainter::Antialiasing, true);
        std::vector<QPointF> points;
        // A point whose step has no row in the record is left out; the half row added puts the
        // others in the middle of their row.
        for (const MeasurePoint& point : m_measure) {
            if (const std::optional<std::int64_t> row = rowOfStep(*m_record, point.step))
                points.emplace_back(now.xOfSite(m_record->columnOfSite(point.site)),
                                    now.yOfRow(double(*row) + 0.5));
        }
        // Two passes, a wide black one under a narrow red one, give an outline that stands out on
        // dark and bright colours alike.
        for (const QPen& pen : {QPen(Qt::black, 3.5), QPen(QColor(255, 64, 64), 1.5)}) {
            painter.setPen(pen);
            if (points.size() == 2) painter.drawLine(points[0], points[1]);
            for (const QPointF& at : points) painter.drawEllipse(at, 4.0, 4.0);
        }
    }
}

void SpaceTimeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Holding a value marks a left press that began on this widget; the release clears it.
    m_pressAt = event->position();
    m_lastDrag = event->position();
    m_dragging = false;
}

void SpaceTimeView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        // Once past the slack the press stays a drag, even if the pointer returns to where it
        // started.
        if (!m_dragging && QLineF(*m_pressAt, at).length() > kClickSlack) m_dragging = true;
        if (m_dragging) {
            pan(at - m_lastDrag);
            m_lastDrag = at;
        }
    }
    // Looked up after the pan, since the map under the pointer has just moved.
    const std::optional<Spot> spot = spotAt(at);
    if (!spot) {
        setHover(QString());
        return;
    }
    const auto site = static_cast<std::int64_t>(std::floor(spot->site));
    if (m_record->cells()) {
        setHover(tr("box %1, step %2: %3")
                     .arg(site)
                     .arg(spot->step)
                     .arg(spot->value != 0.0 ? tr("ball") : tr("empty")));
    } else {
        QString text = tr("site %1, step %2: y = %3").arg(site).arg(spot->step).arg(number(spot->value));
        const std::int64_t ring = m_record->ringSites();
        const std::int64_t columns = m_record->sites();
        if (ring > columns) {
            // The value is the largest of the sites its column holds.
            const std::int64_t first = firstSiteOfColumn(spot->column, columns, ring);
            // One before the first site of the next column. With 1000 sites on 250 columns, column
            // 3 stands for sites 12 to 15.
            const std::int64_t last = firstSiteOfColumn(spot->column + 1, columns, ring) - 1;
            text += tr(", the largest of sites %1–%2").arg(first).arg(last);
        }
        setHover(text);
    }
}

void SpaceTimeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A press that never became a drag is a click.
    if (m_pressAt && !m_dragging) measureAt(event->position());
    m_pressAt.reset();
    m_dragging = false;
}

void SpaceTimeView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for a usual notch; finer devices send parts of it, which give
    // fractional powers below and add up to the same zoom.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) {
        // A purely sideways scroll is left to the parent widget.
        event->ignore();
        return;
    }
    Qt::Orientations axes = Qt::Horizontal | Qt::Vertical;
    if (event->modifiers() & Qt::ControlModifier) axes = Qt::Vertical;
    // Tested last, so Shift wins when both keys are held.
    if (event->modifiers() & Qt::ShiftModifier) axes = Qt::Horizontal;
    // The minus makes turning the wheel away from the user zoom in: one notch gives a factor of
    // 0.8, one notch back 1.25.
    zoom(std::pow(kWheelFactor, -notches), event->position(), axes);
    event->accept();
}

void SpaceTimeView::leaveEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so the last text would otherwise stay.
    setHover(QString());
    QWidget::leaveEvent(event);
}

}  // namespace lattirune

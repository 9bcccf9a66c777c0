#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/track.h"

class QFontMetrics;
class QPainter;

namespace lattirune {

class SpaceTimeRecord;

// Room around the map for the step numbers (left), the site numbers
// (below) and the colour scale with its numbers (right). Fixed in pixels, so
// a saved picture puts its map at the same place whatever the fonts.
struct SpaceTimeMargins {
    static constexpr int left = 56;
    static constexpr int top = 20;
    static constexpr int right = 100;
    static constexpr int bottom = 40;
};

// Where the map lies when the diagram fills area.
QRect spaceTimeMapRect(const QRect& area);

// The part of a record's rows that a map shows. Rows are numbered from 0,
// the first row added since the record was cleared; the held ones are
// rowsAdded() - rowCount() ... rowsAdded() - 1. Row r fills [r, r + 1) and
// site s fills [s, s + 1) in these coordinates.
struct SpaceTimeViewport {
    double firstRow = 0.0;   // at the map's top edge
    double rowSpan = 600.0;  // rows from the top edge to the bottom one, > 0
    double firstSite = 0.0;  // at the map's left edge
    double siteSpan = 1.0;   // sites across the map, > 0
    bool smooth = false;     // sites and rows blended into each other instead of sharp blocks
};

// The newest rowSpan rows, the newest at the bottom (empty rows above while
// the run is shorter), every site: the saved picture's view.
SpaceTimeViewport newestRowsViewport(const SpaceTimeRecord& record, double rowSpan);
// Every held row, oldest at the top, and every site; at least minimumRows
// rows high, so that the first rows of a run are not drawn as tall bands.
SpaceTimeViewport wholeRunViewport(const SpaceTimeRecord& record, double minimumRows);

// Between the widget's pixels and the rows and sites of a viewport.
struct SpaceTimeMapping {
    QRectF map;
    SpaceTimeViewport view;

    double rowHeight() const { return map.height() / view.rowSpan; }
    double siteWidth() const { return map.width() / view.siteSpan; }
    double yOfRow(double row) const { return map.top() + (row - view.firstRow) * rowHeight(); }
    double xOfSite(double site) const { return map.left() + (site - view.firstSite) * siteWidth(); }
    double rowAt(double y) const { return view.firstRow + (y - map.top()) / rowHeight(); }
    double siteAt(double x) const { return view.firstSite + (x - map.left()) / siteWidth(); }
};

// The font of the diagram's numbers.
QFont spaceTimeLabelFont();

// A number under the map: the site of the ring it names, and the pixel
// column of that site's middle.
struct SiteTick {
    std::int64_t site = 0;
    double x = 0.0;
};
// The site numbers along the map's bottom edge: multiples of a nice step of
// sites of the ring (whatever a column holds), as far apart as the numbers
// of metrics' font need.
std::vector<SiteTick> siteAxisTicks(const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                                    const QFontMetrics& metrics);

// The held row recorded at step, as a row number; none when it is not held.
std::optional<std::int64_t> rowOfStep(const SpaceTimeRecord& record, std::int64_t step);

// The whole diagram in area: the map of the record's rows in view (empty
// rows where nothing is held), the step numbers of the rows in view, the
// site numbers, and the colour scale.
void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record,
                    const SpaceTimeViewport& view, const QColor& ink, const QColor& background);
// The same with the newest kRows rows in view: the picture as saved.
void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record, const QColor& ink,
                    const QColor& background);

// The tracks over a map: each a line through its sightings that the record
// holds, its id beside its latest sighting in view. On a ring a track that
// passes the seam goes on at the other edge.
void paintTracks(QPainter& painter, const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                 std::span<const Track> tracks);

// The diagram at a size of its own, for saving: every site an equal whole
// number of pixels wide (about 600 pixels in all), one pixel row per tick of
// the newest kRows, on white.
QImage renderSpaceTime(const SpaceTimeRecord& record);
// Pixels per site across the map of renderSpaceTime.
int savedSiteWidth(int sites);

}  // namespace lattirune

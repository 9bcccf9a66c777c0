#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace lattirune {

class SpaceTimeRecord;

// Room around the map for the tick numbers (left), the site numbers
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

// The whole diagram in area: the map of the record scaled to fill what the
// margins leave (the ring drawn in two pieces, oldest rows on top), the tick
// numbers of the held rows, the site numbers, and the colour scale.
void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record, const QColor& ink,
                    const QColor& background);

// The diagram at a size of its own, for saving: every site an equal whole
// number of pixels wide (about 600 pixels in all), one pixel row per tick,
// on white.
QImage renderSpaceTime(const SpaceTimeRecord& record);
// Pixels per site across the map of renderSpaceTime.
int savedSiteWidth(int sites);

// Shows a record, repainted when told that a row was added: at most once a
// screen frame (16 ms), since at 200 ticks a second most repaints would
// never reach the screen; the last row of a burst is always shown.
class SpaceTimeView : public QWidget {
    Q_OBJECT
public:
    explicit SpaceTimeView(QWidget* parent = nullptr);

    void setRecord(const SpaceTimeRecord* record);
    // A row came in or the record was cleared.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frameDone();

    const SpaceTimeRecord* m_record = nullptr;
    QTimer m_frame;
    bool m_pending = false;  // a row came in during the frame
};

}  // namespace lattirune

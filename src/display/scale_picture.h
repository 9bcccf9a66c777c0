#pragma once

#include <QWidget>
#include <vector>

#include "display/square_axes.h"

class QPainter;

namespace lattirune {

// The height ruler beside the drawing square: it follows the drawing scale
// ("A*=") and the level the sticks hang from, so a stick's end reads its
// value (see heightRuler). At the default 100 pixels per unit it has ticks
// every 0.25, numbered every 0.5. The background stays transparent so
// strokes under it still show.
class ScalePicture : public QWidget {
    Q_OBJECT
public:
    explicit ScalePicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {49, 289}; }

    // Row of the widget that lines up with the top of the drawing square.
    static constexpr int kTopOffset = 8;
    // Rows of the square the ruler covers below its top edge.
    static constexpr int kLength = 275;
    static constexpr int kAxisX = 6;
    static constexpr int kMajorTickEnd = 16;  // numbered ticks
    static constexpr int kMinorTickEnd = 12;

    // The sticks' scale and level; repaints when they changed.
    void setScale(int pixelsPerUnit, double baseline);
    const std::vector<RulerMark>& marks() const { return m_marks; }

    // Paints the ruler in logical pixels, snapping every line to whole device
    // pixels so it stays sharp at fractional and integer ratios alike.
    static void paintScale(QPainter& painter, qreal devicePixelRatio, const std::vector<RulerMark>& marks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pixelsPerUnit = 100;
    double m_baseline = 0.0;
    std::vector<RulerMark> m_marks = heightRuler(100, 0.0, kLength);
};

}  // namespace lattirune

#pragma once

#include <QWidget>

class QPainter;

namespace lattirune {

// The fixed vertical scale beside the drawing square: ticks every 0.25 of a
// profile unit at the default 100 pixels per unit, numbered every 0.5. It
// does not follow the user's scale; it is a picture of the default one.
// The background stays transparent so strokes under it still show.
class ScalePicture : public QWidget {
    Q_OBJECT
public:
    explicit ScalePicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {49, 289}; }

    // Row of the widget that lines up with the top of the drawing square.
    static constexpr int kTopOffset = 8;
    static constexpr int kPixelsPerUnit = 100;
    static constexpr int kTickCount = 12;  // 0, 0.25, ..., 2.75
    static constexpr int kTickStep = kPixelsPerUnit / 4;
    static constexpr int kAxisX = 6;
    static constexpr int kMajorTickEnd = 16;  // ticks at whole and half units
    static constexpr int kMinorTickEnd = 12;

    // Paints the scale in logical pixels, snapping every line to whole device
    // pixels so it stays sharp at fractional and integer ratios alike.
    static void paintScale(QPainter& painter, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lattirune

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <vector>

#include "model/model_state.h"

namespace lattirune {

// The main window's client area. It keeps an off-screen image of itself that
// the drawing operations paint on and that every repaint shows, so the sticks
// survive the window being covered. Strokes that leave the drawing square
// land on the same image, under whatever child control lies there.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    QColor faceColour() const { return m_face; }

    // Fills the drawing square (0, 0)-(extent, extent), right and bottom edges
    // excluded, with the window's face colour.
    void clearSquare(int extent);
    // A silver guide line over the square's height and a maroon stick hanging
    // from the top edge, for every site of the lattice or every box of the row.
    void drawSticks(const ModelState& model, bool boxBall);
    // Asks for the repaint of what drawSticks changed since the last call.
    void presentSticks();

signals:
    // A mouse button pressed on the bare area, in client pixels.
    void pressed(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fillColumn(int x, int from, int to, QRgb colour);
    void forgetDrawnColumns();

    QImage m_image;
    QColor m_face;
    // What the last drawSticks left in each pixel column of the square: the
    // bottom of its maroon part (0 for none), or -1 where the column was not
    // drawn since the square last changed otherwise. A tick paints only the
    // pixels whose colour changes.
    std::vector<int> m_drawnStick;
    // Below the square nothing paints over a maroon stick: the lowest pixel
    // painted maroon there so far, per column.
    std::vector<int> m_drawnBelow;
    std::vector<int> m_stickNow;   // drawSticks' scratch: the columns of this tick
    std::vector<int> m_tallestAt;  // drawSticks' scratch for a long ring: the tallest stick at each x
    std::vector<int> m_belowNow;
    QRect m_unpresented;  // changed by drawSticks, not yet asked to repaint
};

}  // namespace lattirune

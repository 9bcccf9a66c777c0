#pragma once

#include <QWidget>

class QToolButton;

namespace lattirune {

// A pair of arrow buttons holding a position between a minimum and a
// maximum, without wrapping. It is not attached to any edit: its owner
// connects clicked() and writes the position where it belongs. Setting the
// position from code emits nothing.
class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)
public:
    explicit UpDown(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }
    int position() const { return m_position; }
    void setPosition(int value);

    // One click on an arrow, as the user makes it: moves the position one
    // step within the limits, then emits clicked().
    void click(bool up);

signals:
    void clicked(bool up);

private:
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace lattirune

#pragma once

#include <QDialog>

class QDoubleSpinBox;

namespace lattirune {

// "Exploring part" ▸ "Solitary wave…": the height of the wave's peak above
// the background, the site its peak goes to, and the background it stands on.
class SolitaryWaveDialog : public QDialog {
    Q_OBJECT
public:
    explicit SolitaryWaveDialog(QWidget* parent = nullptr);

    // Sites 0 ... points - 1 for the position.
    void setRing(int points);
    void setBackground(double background);

    double amplitude() const;
    double position() const;
    double background() const;

    QDoubleSpinBox& amplitudeBox() { return *m_amplitude; }
    QDoubleSpinBox& positionBox() { return *m_position; }

private:
    QDoubleSpinBox* m_amplitude;
    QDoubleSpinBox* m_position;
    QDoubleSpinBox* m_background;
};

}  // namespace lattirune

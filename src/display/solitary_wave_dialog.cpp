/*
 * Lets the user enter the three numbers that describe a solitary wave and hands them back as plain
 * doubles. The constructor builds the fields with starting values, setRing() and setBackground()
 * then fit them to the present experiment, and the getters read whatever the fields hold at that
 * moment. The limits live in the spin boxes, so a number read back is already within its range.
 */
#include "display/solitary_wave_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace lattirune {

SolitaryWaveDialog::SolitaryWaveDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SolitaryWaveDialog"));
    setWindowTitle(tr("Solitary wave"));
    auto* help =
        new QLabel(tr("The lattice's own solitary wave of the present equation, computed and\n"
                      "placed on the ring as a new experiment: it travels at its computed\n"
                      "speed and keeps its shape (the guide tells of its small shelf)."));
    m_amplitude = new QDoubleSpinBox;
    m_amplitude->setObjectName(QStringLiteral("WaveAmplitude1"));
    // The decimals come before the range, because a spin box rounds its limits to its decimals:
    // with the default two, 0.0001 would become 0 and allow a wave of no height.
    m_amplitude->setDecimals(4);
    m_amplitude->setRange(0.0001, 1000.0);
    m_amplitude->setValue(1.0);
    m_position = new QDoubleSpinBox;
    m_position->setObjectName(QStringLiteral("WavePosition1"));
    m_position->setDecimals(2);
    m_position->setValue(10.0);
    m_background = new QDoubleSpinBox;
    m_background->setObjectName(QStringLiteral("WaveBackground1"));
    m_background->setDecimals(4);
    m_background->setRange(-1000.0, 1000.0);
    auto* form = new QFormLayout;
    form->addRow(tr("Amplitude (peak above the background):"), m_amplitude);
    form->addRow(tr("Position of the peak (site):"), m_position);
    form->addRow(tr("Background:"), m_background);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// A ring of 8 sites gives 0 to 7.99, and a position of 10 is pulled back to 7.99.
void SolitaryWaveDialog::setRing(int points) {
    // The last site ends just below N: the engine takes 0 <= position < N.
    m_position->setRange(0.0, std::max(0.0, points - 0.01));
}

void SolitaryWaveDialog::setBackground(double background) { m_background->setValue(background); }

double SolitaryWaveDialog::amplitude() const { return m_amplitude->value(); }

double SolitaryWaveDialog::position() const { return m_position->value(); }

double SolitaryWaveDialog::background() const { return m_background->value(); }

}  // namespace lattirune

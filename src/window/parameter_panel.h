#pragma once

#include <QGroupBox>
#include <memory>

class QLabel;

namespace Ui {
class ParameterPanel;
}

namespace lattirune {

class TForm1;
class Lab;

// The "Explore equation" group: a, b and c with their adjust buttons, the
// term switches, the small-c mode with its n and k inputs, the factor of
// the "<" and ">" buttons, and the discriminant. Its controls forward to
// the laboratory; render() shows the laboratory's equation.
class ParameterPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ParameterPanel(QWidget* parent = nullptr);
    ~ParameterPanel() override;

    // Wires the controls to the window's laboratory; once, from the window.
    void attach(TForm1& form);
    // The coefficients, the discriminant, the switches and which rows the
    // present mode and switches leave in play.
    void render(const Lab& lab);

    Ui::ParameterPanel& ui() { return *m_ui; }

private:
    void showValue(QLabel* label, double value);

    std::unique_ptr<Ui::ParameterPanel> m_ui;
    TForm1* m_form = nullptr;
};

}  // namespace lattirune

#pragma once

#include <QGroupBox>
#include <memory>

class QLabel;

namespace Ui {
class ParameterPanel;
}

namespace lattirune {

class TForm1;
struct ModelState;

// The "Explore equation" group: a, b and c with their adjust buttons, the
// term switches, the small-c mode with its n and k edits, the factor of
// the "<" and ">" buttons, and the discriminant. Every handler changes the
// model first, then the label it concerns, then refreshes what depends on it.
class ParameterPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ParameterPanel(QWidget* parent = nullptr);
    ~ParameterPanel() override;

    // Wires the handlers to the window's model; once, from the window.
    void attach(TForm1& form);

    // D = b*b - 4ac from the stored coefficients, into the model and Label26.
    // Also the click handler of the hidden Button35.
    void UpdateDiscriminant();
    // Brings the panel, and the four edits of other panels that mirror the
    // model (Edit12, Edit1, Edit21, Edit24), into line with the model.
    void RefreshParameterPanel();

    Ui::ParameterPanel& ui() { return *m_ui; }

private:
    ModelState& model();
    void RadioGroup3Click();
    void RadioGroup4Click();
    void CheckBox1Click();
    void showValue(QLabel* label, double value);
    void mirrorInEdit(const char* name, int value);

    std::unique_ptr<Ui::ParameterPanel> m_ui;
    TForm1* m_form = nullptr;
};

}  // namespace lattirune

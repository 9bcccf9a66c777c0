#pragma once

#include <QGroupBox>
#include <memory>

namespace Ui {
class InitialPanel;
}

namespace lattirune {

class TForm1;

// The "INITIAL" group box: composes the starting profile out of a constant,
// a step, a ramp, noise and the six sticks of the stick set. Its buttons
// forward to the laboratory; its inputs belong to the window's input table.
class InitialPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit InitialPanel(QWidget* parent = nullptr);
    ~InitialPanel() override;

    // Connects the buttons to the window's laboratory.
    void attach(TForm1& form);

    Ui::InitialPanel& ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::InitialPanel> m_ui;
};

}  // namespace lattirune

#pragma once

#include <QGroupBox>
#include <memory>

namespace Ui {
class InitialPanel;
}

namespace lattirune {

class TForm1;

// The "INITIAL" group box: composes the starting profile out of a constant,
// a step, a ramp, noise and the six sticks of the stick set, and shows the
// stick set in its twelve edits.
class InitialPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit InitialPanel(QWidget* parent = nullptr);
    ~InitialPanel() override;

    // Connects the edits and buttons to the window's model and run control.
    void attach(TForm1& form);

    // Shows the stick set in its edits; sticks lower than 2 lose their site.
    // The hidden Button47 runs it too.
    void syncStickSet();

    Ui::InitialPanel& ui() { return *m_ui; }

private:
    void connectEdits();
    void connectButtons();

    std::unique_ptr<Ui::InitialPanel> m_ui;
    TForm1* m_form = nullptr;
};

}  // namespace lattirune

/*
 * Turns a click on one of the panel's builder buttons into one laboratory operation, looked up in
 * a constant table and run through the window's act(), so that a profile change becomes an undo
 * step.
 */
#include "window/initial_panel.h"

#include <QPushButton>

#include "lab/lab.h"
#include "ui_initial_panel.h"
#include "window/form1.h"

namespace lattirune {

namespace {

// The button is a pointer to member, so the table can be a compile-time constant and is resolved
// against a panel's own controls in attach().
struct BuilderButton {
    QPushButton* Ui::InitialPanel::*button;
    BuilderAction action;
};

constexpr BuilderButton kButtons[] = {
    {&Ui::InitialPanel::Button75, BuilderAction::Clear},
    {&Ui::InitialPanel::Button76, BuilderAction::Smooth},
    {&Ui::InitialPanel::Button77, BuilderAction::Constant},
    {&Ui::InitialPanel::Button78, BuilderAction::Step},
    {&Ui::InitialPanel::Button79, BuilderAction::Ramp},
    {&Ui::InitialPanel::Button57, BuilderAction::Noise},
    {&Ui::InitialPanel::Button27, BuilderAction::RandomPlacedSet},
    {&Ui::InitialPanel::Button56, BuilderAction::AddSticks},
    {&Ui::InitialPanel::Button28, BuilderAction::OneStick},
    {&Ui::InitialPanel::Button29, BuilderAction::TwoSticks},
    {&Ui::InitialPanel::Button33, BuilderAction::ThreeSticks},
    {&Ui::InitialPanel::Button58, BuilderAction::NegateHeights},
    {&Ui::InitialPanel::Button54, BuilderAction::ShrinkHeights},
    {&Ui::InitialPanel::Button55, BuilderAction::GrowHeights},
    {&Ui::InitialPanel::Button47, BuilderAction::ShowSticks},
};

}  // namespace

InitialPanel::InitialPanel(QWidget* parent) : QGroupBox(parent), m_ui(std::make_unique<Ui::InitialPanel>()) {
    m_ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete Ui::InitialPanel to delete it, and the header
// only declares that class.
InitialPanel::~InitialPanel() = default;

// Call once per panel: a second call would connect every button again, and one click would then
// run its action twice. The form is captured by reference, so it must outlive these connections,
// which end with the panel.
void InitialPanel::attach(TForm1& form) {
    for (const BuilderButton& row : kButtons) {
        QPushButton* button = m_ui.get()->*row.button;
        connect(button, &QPushButton::clicked, this, [&form, button, action = row.action] {
            form.act(button, [action](Lab& lab) { return lab.builder(action); });
        });
    }
}

}  // namespace lattirune

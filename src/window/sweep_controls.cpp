/*
 * Makes the sweep dialog at the first click of its menu item and brings the same one back at later
 * clicks, so its settings and rows outlast closing it.
 */
#include "window/sweep_controls.h"

#include <QAction>

#include "ui_form1.h"
#include "window/figure_controls.h"
#include "window/form1.h"

namespace lattirune {

SweepControls::SweepControls(TForm1& form) : QObject(&form), m_form(form) {
    connect(m_form.ui().Sweep1, &QAction::triggered, this, &SweepControls::Sweep1Click);
}

void SweepControls::Sweep1Click() {
    if (!m_dialog) {
        m_dialog = new SweepDialog(m_form);
        connect(m_dialog, &SweepDialog::exportFigureAsked, this,
                [this] { m_form.figures().exportAsked(FigureWindow::Sweep); });
    }
    // show() does nothing for a dialog already visible, which may lie behind other windows.
    if (m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
    } else {
        m_dialog->show();
    }
}

}  // namespace lattirune

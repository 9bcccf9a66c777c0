/*
 * Adds the box-ball items to a menu of the main form and keeps a tool window in step with the
 * laboratory. The clicks that change something end in a setter, which hands the change to the
 * form's act() together with its menu item. The form's applied signal then leads back to
 * applied(), which updates the check mark and shows, hides or redraws the window. Dialogs and
 * window are created on first use and kept.
 */
#include "window/box_ball_controls.h"

#include <QAction>
#include <QMenu>
#include <string>

#include "display/box_ball_dialogs.h"
#include "display/box_ball_window.h"
#include "lab/experiment_name.h"
#include "ui_form1.h"
#include "window/form1.h"
#include "window/message_sink.h"

namespace lattirune {

BoxBallControls::BoxBallControls(TForm1& form) : m_form(form) {
    QMenu* menu = m_form.ui().Japwork1;
    menu->addSeparator()->setObjectName(QStringLiteral("BoxBallSeparator1"));
    auto add = [&](const QString& text, const char* name, auto handler) {
        QAction* item = menu->addAction(text);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    m_periodic = add(tr("Periodic row"), "Periodicrow1", &BoxBallControls::Periodicrow1Click);
    m_periodic->setCheckable(true);
    m_capacity = add(tr("Carrier capacity…"), "Carriercapacity1", &BoxBallControls::Carriercapacity1Click);
    m_row = add(tr("Enter row…"), "Enterrow1", &BoxBallControls::Enterrow1Click);
    add(tr("Soliton content"), "Solitoncontent1", &BoxBallControls::Solitoncontent1Click);
    connect(&m_form, &TForm1::applied, this, &BoxBallControls::applied);
}

BoxBallControls::~BoxBallControls() = default;

RowDialog& BoxBallControls::rowDialog() {
    // The form is the Qt parent, but the unique_ptr owns the dialog and must delete it before the
    // form deletes its children.
    if (!m_rowDialog) m_rowDialog = std::make_unique<RowDialog>(&m_form);
    return *m_rowDialog;
}

CapacityDialog& BoxBallControls::capacityDialog() {
    if (!m_capacityDialog) m_capacityDialog = std::make_unique<CapacityDialog>(&m_form);
    return *m_capacityDialog;
}

void BoxBallControls::setPeriodic(bool on) {
    m_form.act(m_periodic, [on](Lab& lab) { return lab.setPeriodicRow(on); });
}

void BoxBallControls::setCapacity(int capacity) {
    m_form.act(m_capacity, [capacity](Lab& lab) { return lab.setCarrierCapacity(capacity); });
}

void BoxBallControls::enterRow(const QString& text) {
    const std::string row = text.toStdString();
    m_form.act(m_row, [&row](Lab& lab) { return lab.enterRow(row); });
}

void BoxBallControls::Periodicrow1Click(bool checked) { setPeriodic(checked); }

void BoxBallControls::Carriercapacity1Click() {
    CapacityDialog& dialog = capacityDialog();
    dialog.setCapacity(m_form.lab().controls().carrierCapacity);
    // The dialog is reused, so an earlier Accepted is cleared before it is shown again.
    dialog.setResult(QDialog::Rejected);
    m_form.messageSink().showModal(dialog);
    if (dialog.result() == QDialog::Accepted) setCapacity(dialog.capacity());
}

void BoxBallControls::Enterrow1Click() {
    RowDialog& dialog = rowDialog();
    dialog.setResult(QDialog::Rejected);
    m_form.messageSink().showModal(dialog);
    if (dialog.result() == QDialog::Accepted) enterRow(dialog.text());
}

void BoxBallControls::Solitoncontent1Click() { showWindow(); }

void BoxBallControls::showWindow() {
    const bool first = !m_window;
    if (first) m_window = std::make_unique<BoxBallWindow>(&m_form);
    // Rendered before it is shown, so the window does not appear with old content.
    refreshNow();
    m_form.showToolWindow(*m_window, first);
}

void BoxBallControls::applied() {
    const LabControls& controls = m_form.lab().controls();
    // setChecked() does not emit triggered, so this does not call setPeriodic() again.
    if (m_periodic) m_periodic->setChecked(controls.periodicRow);
    const bool on = controls.boxBallMode;
    // Acts on a change of mode only: a window the user closed stays closed while the mode stays
    // on.
    if (on != m_boxBallShown) {
        m_boxBallShown = on;
        if (on) {
            showWindow();
        } else if (m_window) {
            m_window->hide();
        }
        return;
    }
    // A hidden window is skipped; showWindow() brings it up to date when it returns.
    if (m_window && m_window->isVisible()) refreshNow();
}

void BoxBallControls::refreshNow() {
    if (!m_window) return;
    const Lab& lab = m_form.lab();
    m_window->render(lab.boxBallReadout(), siteCount(lab.model()),
                     QString::fromStdString(ExperimentName(lab)));
}

}  // namespace lattirune

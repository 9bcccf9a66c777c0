/*
 * Feeds the main form's ticks into a record of rows and turns that record into a window or a PNG.
 * Each tick appends one row, and a new run empties the record. Window and saved picture both read
 * this one record, so saving needs no open window.
 */
#include "display/spacetime_controls.h"

#include <QAction>
#include <QImage>
#include <algorithm>

#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "storage/export_controls.h"
#include "window/form1.h"

namespace lattirune {

SpaceTimeControls::SpaceTimeControls(TForm1& form) : m_form(form) {
    connect(&m_form, &TForm1::ticked, this, &SpaceTimeControls::recordTick);
    connect(&m_form, &TForm1::runStarted, this, &SpaceTimeControls::clear);
    if (auto* item = m_form.findChild<QAction*>(QStringLiteral("SpaceTime1")))
        connect(item, &QAction::triggered, this, &SpaceTimeControls::SpaceTime1Click);
}

SpaceTimeControls::~SpaceTimeControls() = default;

// Rows are added whether or not the window exists, so one opened late still shows the earlier
// ticks the record holds.
void SpaceTimeControls::recordTick() {
    const ModelState& model = m_form.model();
    const int n = siteCount(model);
    if (m_form.boxBallMode()) {
        m_cells.assign(model.cells, model.cells + n);
        m_record.addRow(m_cells.data(), n);
    } else {
        m_record.addRow(model.profile, n);
    }
    if (m_window) m_window->view().refresh();
}

void SpaceTimeControls::clear() {
    m_record.clear();
    if (m_window) m_window->view().refresh();
}

void SpaceTimeControls::SpaceTime1Click() {
    if (!m_window) {
        // Built on first use and then kept, so saveRequested is connected once and one request
        // opens one file dialog.
        m_window = std::make_unique<SpaceTimeWindow>(m_record, &m_form);
        connect(m_window.get(), &SpaceTimeWindow::saveRequested, this, &SpaceTimeControls::SavePng1Click);
    }
    if (m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    } else {
        m_window->show();
    }
}

void SpaceTimeControls::SavePng1Click() {
    const QString caption = tr("Save as PNG");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(caption, QStringLiteral("PNG pictures (*.png);;All files (*)"),
                                                 QStringLiteral("spacetime.png"));
    // An empty name means the dialog was cancelled: nothing is written and no failure is reported.
    if (file.isEmpty()) return;
    QString error;
    if (!savePng(file, &error)) exports.reportFailure(caption, tr("The space-time diagram"), file, error);
}

// Drawn from the record's newest rows at a fixed scale, whatever part the window shows.
QImage SpaceTimeControls::picture() const { return renderSpaceTime(m_record); }

bool SpaceTimeControls::savePng(const QString& file, QString* error) const {
    return ExportControls::savePng(file, picture(), error);
}

}  // namespace lattirune

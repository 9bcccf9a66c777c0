#include "window/spacetime_controls.h"

#include <QAction>
#include <QImage>
#include <algorithm>

#include "analysis/spacetime_csv.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "lab/experiment_name.h"
#include "storage/file_io.h"
#include "ui_form1.h"
#include "window/export_controls.h"
#include "window/form1.h"

namespace lattirune {

SpaceTimeControls::SpaceTimeControls(TForm1& form) : m_form(form) {
    // The window shows the past ticks when it is opened late, and the batch
    // program saves the diagram without a window: the laboratory records
    // whether the window is open or not.
    m_form.lab().setSpaceTimeRecording(true);
    m_record.follow(m_form.lab().spaceTime(), m_form.lab().spaceTimeCells());
    connect(&m_form, &TForm1::ticked, this, &SpaceTimeControls::followLab);
    connect(&m_form, &TForm1::runStarted, this, &SpaceTimeControls::followLab);
    connect(&m_form, &TForm1::experimentBegan, this, &SpaceTimeControls::followLab);
    connect(m_form.ui().SpaceTime1, &QAction::triggered, this, &SpaceTimeControls::SpaceTime1Click);
}

SpaceTimeControls::~SpaceTimeControls() = default;

void SpaceTimeControls::followLab() {
    m_record.follow(m_form.lab().spaceTime(), m_form.lab().spaceTimeCells());
    if (m_window) {
        m_window->view().refresh();
        nameExperiment();
    }
}

void SpaceTimeControls::nameExperiment() {
    if (m_window) m_window->setExperiment(QString::fromStdString(ExperimentName(m_form.lab())));
}

void SpaceTimeControls::SpaceTime1Click() {
    const bool first = !m_window;
    if (first) {
        m_window = std::make_unique<SpaceTimeWindow>(m_record, &m_form);
        connect(m_window.get(), &SpaceTimeWindow::saveRequested, this, &SpaceTimeControls::SavePng1Click);
        connect(m_window.get(), &SpaceTimeWindow::exportRequested, this,
                &SpaceTimeControls::ExportMatrix1Click);
        m_window->view().setTrackSource([this] { return m_form.lab().tracker().tracks(); });
    }
    nameExperiment();
    m_form.showToolWindow(*m_window, first);
}

void SpaceTimeControls::SavePng1Click() {
    const QString caption = tr("Save as PNG");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(
        caption, QStringLiteral("PNG pictures (*.png);;All files (*)"), QStringLiteral("spacetime.png"));
    if (file.isEmpty()) return;
    QString error;
    if (!savePng(file, &error)) exports.reportFailure(caption, tr("The space-time diagram"), file, error);
}

void SpaceTimeControls::ExportMatrix1Click() {
    const QString caption = tr("Export matrix (CSV)");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(caption, QStringLiteral("CSV files (*.csv);;All files (*)"),
                                                 QStringLiteral("spacetime.csv"));
    if (file.isEmpty()) return;
    QString error;
    if (!writeCsv(file, &error)) exports.reportFailure(caption, tr("The space-time matrix"), file, error);
}

bool SpaceTimeControls::writeCsv(const QString& file, QString* error) const {
    // Row by row: the whole run as text can be hundreds of megabytes.
    const auto produce = [this](const PieceWriter& write) {
        return WriteSpaceTimeCsv(m_record.history(), [&write](std::string_view piece) {
            return write({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
        });
    };
    std::string why;
    if (writeFileAtomically(file.toStdString(), produce, why)) return true;
    if (error) *error = QString::fromStdString(why);
    return false;
}

QImage SpaceTimeControls::picture() const { return renderSpaceTime(m_record); }

bool SpaceTimeControls::savePng(const QString& file, QString* error) const {
    return ExportControls::savePng(file, picture(), error);
}

}  // namespace lattirune

/*
 * Turns the laboratory's tables and the window's picture into files. A menu item goes through
 * exportWith, which asks for a name, runs one writer through a member pointer and reports its
 * failure; the writers only hand back false and a reason, so they also work without a user. Each
 * of them has the whole content in memory before saveBytes touches the disk. Both file dialogs
 * share m_lastFolder, so a folder chosen in one is where the next one starts.
 */
#include "window/export_controls.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include "display/client_area.h"
#include "storage/export_csv.h"
#include "storage/file_io.h"
#include "window/form1.h"
#include "window/menu_routes.h"
#include "window/message_sink.h"

namespace lattirune {

namespace {

// A relative name is resolved against the working directory, so a message tells the full place:
// out.csv with /tmp as working directory becomes /tmp/out.csv.
QString shownPath(const QString& name) {
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

// Copies by length, so the bytes outlive the temporary string the writers pass in.
QByteArray bytesOf(const std::string& text) { return QByteArray(text.data(), qsizetype(text.size())); }

const QString kCsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString kPngFilter = QStringLiteral("PNG pictures (*.png);;All files (*)");

}  // namespace

ExportControls::ExportControls(TForm1& form) : m_form(form), m_lastFolder(QDir::currentPath()) {
    static constexpr MenuRoute<ExportControls> kRoutes[] = {
        {&Ui::TForm1::ExportProfile1, &ExportControls::ExportProfile1Click},
        {&Ui::TForm1::ExportSums1, &ExportControls::ExportSums1Click},
        {&Ui::TForm1::SaveWindowPicture1, &ExportControls::SaveWindowPicture1Click},
    };
    // The routes name actions inside the form's Ui, so setupUi must have run before this object is
    // made.
    connectMenuRoutes(m_form.ui(), this, kRoutes);
}

void ExportControls::ExportProfile1Click() {
    exportWith(tr("Export profile (CSV)"), kCsvFilter, QStringLiteral("profile.csv"), tr("The profile"),
               &ExportControls::writeProfile);
}

void ExportControls::ExportSums1Click() {
    exportWith(tr("Export S(t) (CSV)"), kCsvFilter, QStringLiteral("sums.csv"), tr("The sums S(t)"),
               &ExportControls::writeSums);
}

void ExportControls::SaveWindowPicture1Click() {
    exportWith(tr("Save window picture (PNG)"), kPngFilter, QStringLiteral("window.png"),
               tr("The window picture"), &ExportControls::saveWindowPicture);
}

void ExportControls::exportWith(const QString& caption, const QString& filter, const QString& suggestedName,
                                const QString& what, Writer writer) {
    const QString file = askSaveFileName(caption, filter, suggestedName);
    if (file.isEmpty()) return;
    QString error;
    if (!(this->*writer)(file, &error)) reportFailure(caption, what, file, error);
}

QString ExportControls::askSaveFileName(const QString& caption, const QString& filter,
                                        const QString& suggestedName) {
    const QString file = m_form.messageSink().askSaveFileName(
        &m_form, caption, QDir(m_lastFolder).filePath(suggestedName), filter);
    // Remembered as soon as a file is chosen, even if writing it fails later; a cancelled dialog
    // keeps the former folder.
    if (!file.isEmpty()) m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

QString ExportControls::askOpenFileName(const QString& caption, const QString& filter) {
    const QString file = m_form.messageSink().askOpenFileName(&m_form, caption, m_lastFolder, filter);
    if (!file.isEmpty()) m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

// Calling an unset std::function would throw, hence the test.
std::string ExportControls::commentLine() const { return m_commentLine ? m_commentLine() : std::string(); }

void ExportControls::reportFailure(const QString& caption, const QString& what, const QString& file,
                                   const QString& reason) {
    m_form.showMessage(caption, tr("%1 could not be written to %2: %3.").arg(what, shownPath(file), reason));
}

bool ExportControls::writeProfile(const QString& file, QString* error) {
    // The comment line brings its own line end, so plain joining puts it above the table's header.
    return saveBytes(file, bytesOf(commentLine() + ProfileCsv(m_form.model(), m_form.boxBallMode())), error);
}

bool ExportControls::writeSums(const QString& file, QString* error) {
    return saveBytes(file, bytesOf(commentLine() + SumsCsv(m_form.model(), m_form.lab().sumSteps())), error);
}

bool ExportControls::saveWindowPicture(const QString& file, QString* error) {
    // While labels are deferred the window may show older numbers; the owed ones must be written
    // before the grab.
    m_form.renderNow();
    const QImage picture = static_cast<QWidget&>(m_form.clientArea()).grab().toImage();
    return savePng(file, picture, error);
}

bool ExportControls::saveBytes(const QString& file, const QByteArray& bytes, QString* error) {
    std::string reason;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (writeFileAtomically(QFile::encodeName(file).toStdString(), {data, std::size_t(bytes.size())},
                            reason)) {
        return true;
    }
    // The reason comes as text in the local 8-bit encoding, just as encodeName gave the file name.
    // A caller that needs no reason may pass a null error.
    if (error) *error = QString::fromLocal8Bit(reason);
    return false;
}

bool ExportControls::savePng(const QString& file, const QImage& image, QString* error) {
    // Encoded whole in memory first: the file is then written like any other,
    // completely or not at all.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // The format is named here because a buffer has no file extension to tell it by.
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        if (error) *error = writer.errorString();
        return false;
    }
    return saveBytes(file, encoded, error);
}

}  // namespace lattirune

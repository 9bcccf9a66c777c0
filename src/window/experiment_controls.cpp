/*
 * Saves and opens experiment files, keeps the note that goes with them and switches the parameters
 * line of the CSV exports. The menu handlers ask for a file and show failures, while save and open
 * do the work and return the reason as text. The note lives in a string until its window is built;
 * from then on the text box holds the current note, unless it shows only a cut part. Opening
 * checks the whole file before the laboratory is touched.
 */
#include "window/experiment_controls.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/experiment_file.h"
#include "storage/file_io.h"
#include "window/export_controls.h"
#include "window/form1.h"
#include "window/message_sink.h"
#include "window/newcomer_controls.h"

namespace lattirune {

namespace {

const QString kFilter = QStringLiteral("Lattirune experiments (*.json);;All files (*)");

// The storage functions take byte strings, so the name is put into the encoding the platform uses
// for files.
std::string localPath(const QString& file) { return QFile::encodeName(file).toStdString(); }

QString shown(const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()); }

// A line the note box wraps at word boundaries is laid out in time that
// grows with the square of its length: a pasted megabyte without a line
// break froze the window for minutes. Longer lines are shown cut, and
// wrapped anywhere (in linear time) when the user asks for the whole.
constexpr qsizetype kLongestShownLine = 20000;

// Counts characters since the last line break and stops at the first line over the limit: two
// lines of 15000 pass, one of 20001 does not.
bool hasLongLine(const QString& text) {
    qsizetype length = 0;
    for (const QChar c : text) {
        length = c == QLatin1Char('\n') ? 0 : length + 1;
        if (length > kLongestShownLine) return true;
    }
    return false;
}

}  // namespace

ExperimentControls::ExperimentControls(TForm1& form, NewcomerControls& newcomer)
    : QObject(&form), m_form(form), m_newcomer(newcomer) {}

ExperimentControls::~ExperimentControls() {
    // The exports outlive these controls in the window's teardown.
    m_form.exports().setCommentLine(nullptr);
}

// Has to run before open, which names m_open as the control that caused the change.
void ExperimentControls::addItems(QMenu& file) {
    QAction* save = file.addAction(tr("Save experiment\u2026"));
    save->setObjectName(QStringLiteral("SaveExperiment1"));
    save->setToolTip(
        tr("Save every parameter, mode and switch, the sticks, the profile, the cells and a note "
           "as a readable file to share"));
    connect(save, &QAction::triggered, this, &ExperimentControls::SaveExperiment1Click);

    m_open = file.addAction(tr("Open experiment\u2026"));
    m_open->setObjectName(QStringLiteral("OpenExperiment1"));
    m_open->setToolTip(tr("Load an experiment file; a file with a bad field is refused and nothing changes"));
    connect(m_open, &QAction::triggered, this, &ExperimentControls::OpenExperiment1Click);

    QAction* note = file.addAction(tr("Experiment note\u2026"));
    note->setObjectName(QStringLiteral("ExperimentNote1"));
    note->setToolTip(
        tr("Write the note that is saved with the experiment, or read the note of the one opened"));
    connect(note, &QAction::triggered, this, &ExperimentControls::ExperimentNote1Click);

    m_parametersLine = file.addAction(tr("Parameters line in CSV exports"));
    m_parametersLine->setObjectName(QStringLiteral("CsvParameters1"));
    m_parametersLine->setCheckable(true);
    m_parametersLine->setToolTip(
        tr("Start each exported CSV table with a comment line of the experiment's "
           "parameters (numpy: skiprows=2)"));
    connect(m_parametersLine, &QAction::toggled, this, &ExperimentControls::setParametersLine);
}

bool ExperimentControls::parametersLine() const { return m_parametersLine && m_parametersLine->isChecked(); }

// Setting the check mark emits toggled, which calls this method again with the same value. The
// comparison ends that loop, and the inner call has then already done the work below.
void ExperimentControls::setParametersLine(bool on) {
    if (m_parametersLine && m_parametersLine->isChecked() != on) m_parametersLine->setChecked(on);
    if (!on) {
        m_form.exports().setCommentLine(nullptr);
        return;
    }
    // A function is handed over and not a finished text, so the line describes the experiment at
    // the time it is asked for. It holds this, which is why the destructor withdraws it.
    m_form.exports().setCommentLine([this] {
        Experiment experiment = m_form.lab().experiment();
        return experimentCommentLine(experiment);
    });
}

// A cut box holds only the beginning of the note, so m_note is the full text then; otherwise the
// box is ahead of m_note by whatever was typed.
QString ExperimentControls::note() const {
    return m_noteEdit && !m_noteCut ? m_noteEdit->toPlainText() : m_note;
}

void ExperimentControls::setNote(const QString& note) {
    m_note = note;
    if (m_noteEdit) showNote(false);
}

// Fills the box from m_note and overwrites what it held, so it may only be called while m_note is
// current: after setNote, for a new box, or from the button of a cut note.
void ExperimentControls::showNote(bool whole) {
    const bool longLine = hasLongLine(m_note);
    m_noteCut = longLine && !whole;
    // Set before the text, so that a long line is never laid out in the slow mode.
    m_noteEdit->setWordWrapMode(longLine ? QTextOption::WrapAnywhere
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Typing into a cut note would be lost, because note() does not read the box then.
    m_noteEdit->setReadOnly(m_noteCut);
    // The cut counts from the start of the note: one line of 50000 characters shows 20000, and the
    // button below tells of 50000.
    m_noteEdit->setPlainText(m_noteCut ? m_note.left(kLongestShownLine) : m_note);
    m_wholeNote->setText(tr("Show the whole note (%1 characters)").arg(m_note.size()));
    m_wholeNote->setVisible(m_noteCut);
}

// Built on first use and then kept, so closing only hides it and the text stays. The last step
// brings in a note set before the box existed.
void ExperimentControls::makeNoteWindow() {
    if (m_noteWindow) return;
    m_noteWindow = std::make_unique<QDialog>(&m_form);
    m_noteWindow->setObjectName(QStringLiteral("ExperimentNote"));
    m_noteWindow->setWindowTitle(tr("Experiment note"));
    m_noteWindow->resize(420, 260);
    auto* layout = new QVBoxLayout(m_noteWindow.get());
    m_noteEdit = new QPlainTextEdit(m_noteWindow.get());
    m_noteEdit->setObjectName(QStringLiteral("NoteEdit"));
    m_noteEdit->setPlaceholderText(tr("What this experiment shows, and what to look for: saved with it"));
    m_noteEdit->setToolTip(tr("Free text saved with the next \"Save experiment\u2026\""));
    layout->addWidget(m_noteEdit);
    m_wholeNote = new QPushButton(m_noteWindow.get());
    m_wholeNote->setObjectName(QStringLiteral("WholeNote"));
    m_wholeNote->setToolTip(
        tr("The note has a line too long to show at once; the whole note is saved either way"));
    connect(m_wholeNote, &QPushButton::clicked, this, [this] { showNote(true); });
    layout->addWidget(m_wholeNote);
    // The note is kept as it is typed: closing the box loses nothing.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_noteWindow.get());
    buttons->setObjectName(QStringLiteral("NoteButtons"));
    connect(buttons, &QDialogButtonBox::rejected, m_noteWindow.get(), &QDialog::close);
    layout->addWidget(buttons);
    showNote(false);
}

void ExperimentControls::ExperimentNote1Click() {
    makeNoteWindow();
    m_noteWindow->show();
    m_noteWindow->raise();
}

void ExperimentControls::SaveExperiment1Click() {
    const QString caption = tr("Save experiment");
    const QString file =
        m_form.exports().askSaveFileName(caption, kFilter, QStringLiteral("experiment.json"));
    // An empty name means the dialog was cancelled: no message and no status report.
    if (file.isEmpty()) return;
    QString error;
    StatusEvent event;
    event.action = StatusAction::SaveExperiment;
    event.file = QFileInfo(file).fileName().toStdString();
    event.failed = !save(file, &error);
    if (event.failed) {
        m_form.showMessage(caption,
                           tr("The experiment could not be saved to %1: %2. The file keeps what it held.")
                               .arg(shown(file), error));
    }
    m_newcomer.report(event);
}

void ExperimentControls::OpenExperiment1Click() {
    const QString caption = tr("Open experiment");
    const QString file = m_form.exports().askOpenFileName(caption, kFilter);
    if (file.isEmpty()) return;
    QString error;
    // Only failure is reported here; on success open has already passed its event on with the
    // change.
    if (!open(file, &error)) {
        m_form.showMessage(caption, tr("%1 was not opened, nothing has changed: %2").arg(shown(file), error));
        StatusEvent event;
        event.action = StatusAction::OpenExperiment;
        event.file = QFileInfo(file).fileName().toStdString();
        event.failed = true;
        m_newcomer.report(event);
    }
}

bool ExperimentControls::save(const QString& file, QString* error) {
    Experiment experiment = m_form.lab().experiment();
    // The note is kept by these controls, so it is added to the laboratory's experiment just
    // before writing.
    experiment.note = note().toStdString();
    const std::string text = writeExperiment(experiment);
    // The file dialog has already asked whether to replace the file; a
    // read-only one is not replaced behind the user's back.
    if (isReadOnlyFile(localPath(file))) {
        if (error) *error = tr("the file is read-only");
        return false;
    }
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (writeFileAtomically(localPath(file), {bytes, text.size()}, why)) return true;
    if (error) *error = QString::fromStdString(why);
    return false;
}

bool ExperimentControls::open(const QString& file, QString* error) {
    std::string why;
    // Asks for one byte more than allowed, so a file over the limit can be told from one of
    // exactly that size.
    const auto bytes = readRegularFile(localPath(file), kLargestExperimentFile + 1, why);
    if (!bytes) {
        if (error) *error = QString::fromStdString(why);
        return false;
    }
    if (bytes->size() > kLargestExperimentFile) {
        if (error) *error = tr("it is larger than an experiment can be");
        return false;
    }
    const ExperimentReadResult read =
        readExperiment(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!read.experiment) {
        if (error) *error = QString::fromStdString(read.error);
        return false;
    }
    StatusEvent event;
    event.action = StatusAction::OpenExperiment;
    event.file = QFileInfo(file).fileName().toStdString();
    const Experiment& experiment = *read.experiment;
    // The lambda borrows the experiment from the read result, so it may only run while open has
    // not yet returned.
    m_newcomer.act(
        m_open, [&experiment](Lab& lab) { return lab.loadExperiment(experiment); }, event);
    // Done for an empty note too, or the previous experiment's note would be saved with this one.
    setNote(QString::fromStdString(experiment.note));
    // The note is what its author wanted read first.
    if (!experiment.note.empty()) ExperimentNote1Click();
    return true;
}

}  // namespace lattirune

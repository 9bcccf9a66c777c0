/*
 * Turns a running simulation into a video file: once a recording is started, ticks of the main
 * window are counted, and at the chosen interval a widget is painted into an image and handed to
 * the writer. The writer pointer is the whole recording state: while it is set a film is being
 * made, and the stop action and the progress label follow it. Menu clicks collect the settings and
 * a file name, then go through the same start and stop that other code can call directly. A failed
 * write drops the writer and reports the reason.
 */
#include "window/video_controls.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>

#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "storage/file_io.h"
#include "ui_form1.h"
#include "video/video_writer.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/form1.h"
#include "window/message_sink.h"
#include "window/spacetime_controls.h"

namespace lattirune {

namespace {

QString captionOfRecording() { return QObject::tr("Record video"); }

}  // namespace

VideoControls::VideoControls(TForm1& form) : QObject(&form), m_form(form) {
    // Below the pictures of the window, the film of it.
    m_record = new QAction(tr("Record video\u2026"), &form);
    m_record->setObjectName(QStringLiteral("RecordVideo1"));
    m_stop = new QAction(tr("Stop recording video"), &form);
    m_stop->setObjectName(QStringLiteral("StopVideo1"));
    insertAfter(*form.ui().File1, form.figures().squareAction(), {m_record, m_stop});
    m_stop->setEnabled(false);
    connect(m_record, &QAction::triggered, this, &VideoControls::RecordVideo1Click);
    connect(m_stop, &QAction::triggered, this, &VideoControls::StopVideo1Click);
    // Connected for the life of the object; without a writer the slot returns at once.
    connect(&form, &TForm1::ticked, this, &VideoControls::ticked);

    m_progress = new QLabel(&form);
    m_progress->setObjectName(QStringLiteral("VideoProgress"));
    m_progress->hide();
    form.statusBar()->addPermanentWidget(m_progress);
}

VideoControls::~VideoControls() {
    // A window closed while it films keeps the film made so far. The
    // window's widgets may be gone already: only the writer is touched.
    std::string ignored;
    // stop() would go on to the action and the label, so the writer is finished directly and its
    // error dropped.
    if (m_writer) m_writer->finish(ignored);
}

qint64 VideoControls::frames() const { return m_writer ? m_writer->frames() : 0; }

// Also empty while the main window itself is hidden, since isVisible() takes the parents into
// account.
QString VideoControls::progressText() const {
    return m_progress->isVisible() ? m_progress->text() : QString();
}

QImage VideoControls::grabFrame(VideoSource source) {
    m_form.renderNow();
    QWidget* widget = &m_form;
    QRect area = m_form.rect();
    if (source == VideoSource::Square) {
        widget = &m_form.clientArea();
        area = m_form.squareFigureArea();
    } else if (source == VideoSource::SpaceTime) {
        SpaceTimeControls& spaceTime = m_form.spaceTime();
        // The view is dereferenced just below, so this click must leave a window behind. Filming
        // the diagram can therefore open it.
        if (!spaceTime.window()) spaceTime.SpaceTime1Click();
        widget = &spaceTime.window()->view();
        area = widget->rect();
    }
    // Sized in logical pixels with a ratio of 1, so screen scaling does not enlarge the film.
    QImage image(area.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill covers places the widget leaves unpainted.
    image.fill(widget->palette().color(widget->backgroundRole()));
    QPainter painter(&image);
    // The region's top left corner lands on the target point: a square at (40, 30) in the client
    // area is painted from (0, 0).
    widget->render(&painter, QPoint(0, 0), QRegion(area),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

bool VideoControls::start(const QString& file, const Request& request, QString* error) {
    QString ignored;
    // Comes before the checks, so even a start that is then refused has ended the previous film;
    // the error of that one is dropped.
    stop(&ignored);
    const std::string path = file.toStdString();
    const std::optional<VideoFormat> format = videoFormatOf(path);
    if (!format) {
        if (error) *error = tr("the name ends in neither .mp4, .webm nor .gif");
        return false;
    }
    if (const std::optional<std::string> why = whyNotWritable(path)) {
        if (error) *error = QString::fromStdString(*why);
        return false;
    }
    // Taken only for the picture size the writer is opened with. It is not added to the film,
    // whose first frame comes at tick number "every".
    const QImage first = grabFrame(request.source);
    std::string why;
    m_writer = VideoWriter::open(path, *format, first.width(), first.height(), request.framesPerSecond, why);
    if (!m_writer) {
        if (error) *error = QString::fromStdString(why);
        return false;
    }
    m_request = request;
    // ticked() takes a remainder by this number, so 0 or less becomes 1.
    m_request.every = std::max(1, request.every);
    m_file = file;
    m_ticks = 0;
    m_stop->setEnabled(true);
    m_progress->show();
    showProgress();
    return true;
}

bool VideoControls::stop(QString* error) {
    if (!m_writer) return true;
    std::string why;
    const bool finished = m_writer->finish(why);
    // From here frames() is 0 and recording() false, whether or not the end could be written.
    m_writer.reset();
    m_stop->setEnabled(false);
    m_progress->hide();
    if (!finished && error) *error = QString::fromStdString(why);
    return finished;
}

void VideoControls::ticked() {
    if (!m_writer) return;
    // With every = 3, ticks 3, 6 and 9 since the start give a frame; the others return before any
    // painting.
    if (++m_ticks % m_request.every != 0) return;
    const QImage image = grabFrame(m_request.source);
    // Points into the image's own pixels, so the image must outlive the add() call. The row length
    // is passed because QImage pads rows to four bytes.
    const VideoFrame frame{image.constBits(), image.width(), image.height(), image.bytesPerLine()};
    std::string why;
    if (!m_writer->add(frame, why)) {
        fail(QString::fromStdString(why));
        return;
    }
    showProgress();
}

void VideoControls::showProgress() {
    m_progress->setText(tr("Recording %1: %2 frames").arg(QFileInfo(m_file).fileName()).arg(frames()));
}

void VideoControls::fail(const QString& reason) {
    // The writer removes the unfinished file as it goes.
    m_writer.reset();
    m_stop->setEnabled(false);
    m_progress->hide();
    m_form.exports().reportFailure(captionOfRecording(), tr("The video"), m_file,
                                   reason + tr(" (the recording was stopped and its file removed)"));
}

// A film already running goes on behind the dialog and the file question; cancelling either leaves
// it untouched, as only start() ends it.
void VideoControls::RecordVideo1Click() {
    QDialog dialog(&m_form);
    dialog.setObjectName(QStringLiteral("RecordVideoDialog"));
    dialog.setWindowTitle(captionOfRecording());
    auto* source = new QComboBox(&dialog);
    source->setObjectName(QStringLiteral("VideoSource"));
    // Same order as the VideoSource enumerators, because the index is cast to one below: index 1
    // is SpaceTime.
    source->addItems({tr("The drawing square"), tr("The space-time diagram"), tr("The whole window")});
    auto* every = new QSpinBox(&dialog);
    every->setObjectName(QStringLiteral("VideoEvery"));
    every->setRange(1, 10000);
    auto* rate = new QSpinBox(&dialog);
    rate->setObjectName(QStringLiteral("VideoRate"));
    rate->setRange(1, 60);
    // The rate of the last film that started, or 25 before the first.
    rate->setValue(m_request.framesPerSecond);
    rate->setSuffix(tr(" frames a second"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(tr("Film:"), source);
    layout->addRow(tr("A frame every … ticks:"), every);
    layout->addRow(tr("Frame rate:"), rate);
    layout->addRow(buttons);
    m_form.messageSink().showModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;

    QString filter = tr("MP4 video, H.264 (*.mp4);;WebM video, VP9 (*.webm);;Animated GIF (*.gif)");
    const QString file =
        m_form.exports().askSaveFileName(captionOfRecording(), filter, QStringLiteral("run.mp4"));
    if (file.isEmpty()) return;
    // A missing encoder is told before anything is written, with the way out.
    if (const std::optional<VideoFormat> format = videoFormatOf(file.toStdString());
        format && !videoEncoderAvailable(*format)) {
        m_form.showMessage(captionOfRecording(),
                           tr("This FFmpeg has no %1 encoder. Record an animated GIF (.gif) instead.")
                               .arg(QString::fromLatin1(videoEncoderName(*format).data())));
        return;
    }
    // A name with an unknown extension gets past the encoder check too; start() refuses it and the
    // reason is shown.
    startOrTell(file, Request{VideoSource(source->currentIndex()), every->value(), rate->value()});
}

bool VideoControls::startOrTell(const QString& file, const Request& request) {
    QString error;
    if (start(file, request, &error)) return true;
    // Names the file asked for, since m_file changes only once a start succeeds.
    m_form.exports().reportFailure(captionOfRecording(), tr("The video"), file, error);
    return false;
}

void VideoControls::StopVideo1Click() {
    const QString file = m_file;
    QString error;
    if (!stop(&error))
        m_form.exports().reportFailure(tr("Stop recording video"), tr("The video"), file, error);
}

}  // namespace lattirune

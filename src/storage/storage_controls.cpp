#include "storage/storage_controls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSaveFile>
#include <cstring>
#include <vector>

#include "display/client_area.h"
#include "model/lattice.h"
#include "storage/frame_recorder.h"
#include "storage/state_file.h"
#include "window/form1.h"
#include "window/menu_routes.h"
#include "window/radio_group.h"

namespace lattirune {

namespace {

// The file as the user would look for it: the full path in the platform's spelling.
QString shownPath(const QString& name) {
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

// The largest file the reader can use; anything after it is ignored anyway.
constexpr qint64 kLargestStateFile = kStateHeaderSize + sizeof(double) * kSiteCapacity;

}  // namespace

StorageControls::StorageControls(TForm1& form)
    : m_form(form), m_stopRecording(form.findChild<QAction*>(QStringLiteral("StopRecording1"))) {
    static constexpr MenuRoute<StorageControls> kRoutes[] = {
        {"WriteAll1", &StorageControls::WriteAll1Click},
        {"ReadAll1", &StorageControls::ReadAll1Click},
        {"Record2", &StorageControls::Record2Click},
        {"StopRecording1", &StorageControls::StopRecording1Click},
    };
    connectMenuRoutes(m_form, this, kRoutes);
    connect(&m_form.Timer2(), &LabTimer::timeout, this, &StorageControls::Timer2Timer);
    // The tick's blow-up guard switches Timer2 off without telling anyone;
    // after each tick the menu catches up with the timer.
    connect(&m_form.Timer1(), &LabTimer::timeout, this, &StorageControls::recordingStopped);
}


void StorageControls::Button51Click() {
    const QString name = QString::fromLatin1(kStateFileName);
    const std::vector<std::uint8_t> bytes = EncodeState(m_form.model());
    QSaveFile file(name);
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
                           qint64(bytes.size()) &&
                       file.commit();
    if (!saved) {
        m_form.showMessage(tr("Write All"), tr("The settings could not be saved to %1: %2. The file keeps "
                                               "what it held before.")
                                                .arg(shownPath(name), file.errorString()));
    }
}

void StorageControls::Button52Click() {
    const QString name = QString::fromLatin1(kStateFileName);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        m_form.showMessage(
            tr("Read All"),
            tr("The settings could not be loaded from %1: %2.").arg(shownPath(name), file.errorString()));
        return;
    }
    const QByteArray bytes = file.read(kLargestStateFile);
    if (file.error() != QFileDevice::NoError) {
        m_form.showMessage(
            tr("Read All"),
            tr("The settings could not be loaded from %1: %2.").arg(shownPath(name), file.errorString()));
        return;
    }
    file.close();

    ModelState& model = m_form.model();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const StateDecodeResult result = DecodeState({data, std::size_t(bytes.size())}, model);
    if (!result) {
        m_form.showMessage(tr("Read All"), tr("%1 was not loaded, nothing has changed: %2")
                                               .arg(shownPath(name), QString::fromStdString(result.reason)));
        return;
    }

    if (auto* mode = m_form.findChild<RadioGroup*>(QStringLiteral("RadioGroup3"))) {
        mode->setItemIndex(model.smallCMode ? 1 : 0);  // its handler runs only on a change
    }
    // Shows the loaded values and recomputes sitePitch; a, b and c stay as
    // they were, the file does not hold them.
    m_form.RefreshParameterPanel();
    m_form.requestPreview();
}

void StorageControls::Record2Click() {
    m_form.model().recordTick = 0;
    deleteOldFrames();
    // A failure here shows up as the first frame's write error.
    QDir().mkpath(QString::fromLatin1(kFrameFolder));
    m_form.Timer2().setEnabled(true);
    if (m_stopRecording) m_stopRecording->setEnabled(true);
}

void StorageControls::StopRecording1Click() {
    m_form.Timer2().setEnabled(false);
    recordingStopped();
}

void StorageControls::recordingStopped() {
    if (m_stopRecording) m_stopRecording->setEnabled(m_form.Timer2().isEnabled());
}

void StorageControls::stopRecording(const QString& why) {
    m_form.Timer2().setEnabled(false);
    recordingStopped();
    m_form.showMessage(tr("Record"), why);
}

void StorageControls::Timer2Timer() {
    ModelState& model = m_form.model();
    const std::string name = frameFileName(model.recordTick);
    std::strncpy(model.frameFileName, name.c_str(), sizeof model.frameFileName - 1);
    model.frameFileName[sizeof model.frameFileName - 1] = '\0';

    QString error;
    if (!Button14Click(&error)) {
        stopRecording(tr("Frame %1 could not be written to %2: %3. The recording has stopped.")
                          .arg(model.recordTick)
                          .arg(shownPath(QString::fromLatin1(model.frameFileName)), error));
        return;
    }
    ++model.recordTick;
    // The lattice rests after every 24th frame.
    if (model.recordTick % kFramesPerRest != 0) {
        const StepFault fault = LatticeStep(model);
        if (fault != StepFault::None) {
            stopRecording(tr("After frame %1: %2 The recording has stopped.")
                              .arg(model.recordTick - 1)
                              .arg(QString::fromUtf8(describe(fault))));
        }
    }
}

bool StorageControls::Button14Click(QString* error) {
    // The template is read afresh for every frame, so a replaced template
    // takes effect at once; a missing or unusable one gives way to the
    // recorder's own header.
    FrameTemplate frameTemplate = missingFrameTemplate();
    QFile templateFile(QString::fromLatin1(kTemplatePath));
    if (templateFile.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = templateFile.read(qint64(kTemplateBufferSize));
        frameTemplate = chooseFrameTemplate(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    }

    // The area as the window shows it, on a canvas of the window's colour in
    // case the client area is smaller than a frame or the screen is scaled.
    const QPixmap shot =
        static_cast<QWidget&>(m_form.clientArea()).grab(QRect(0, 0, kFrameWidth, kFrameHeight));
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    image.fill(m_form.palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        painter.drawPixmap(QPoint(0, 0), shot);  // at its logical size, whatever the screen's scale
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
    const std::vector<std::uint8_t> frame =
        assembleFrame(frameTemplate, pixels, std::size_t(image.bytesPerLine()) / sizeof(std::uint32_t));

    QFile file(QString::fromLatin1(m_form.model().frameFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size())) !=
            qint64(frame.size())) {
        if (error) *error = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace lattirune

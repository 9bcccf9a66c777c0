#include "window/storage_controls.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "display/client_area.h"
#include "storage/frame_recorder.h"
#include "window/form1.h"
#include "window/tick_slicer.h"

namespace lattirune {

StorageControls::StorageControls(TForm1& form) : m_form(form) {
    connect(&m_form.Timer2(), &LabTimer::timeout, this, &StorageControls::Timer2Timer);
}

void StorageControls::Timer2Timer() {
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
    const std::size_t stride = std::size_t(image.bytesPerLine()) / sizeof(std::uint32_t);
    // The frame's lattice steps run in slices like a tick's.
    TickSlicer& slicer = m_form.slicer();
    m_form.apply(slicer.whole() ? m_form.lab().recordFrame(pixels, stride)
                                : m_form.lab().recordFrame(pixels, stride, slicer.maxSteps()));
    slicer.scheduleRest();
}

}  // namespace lattirune

#include "window/fitted_label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace lattirune {

namespace {

// Below this size a smaller font stops helping legibility; the text is
// squeezed sideways instead.
constexpr int kSmallestPixelSize = 11;

class WidthKeeper : public QObject {
public:
    explicit WidthKeeper(QLabel& label) : QObject(&label), m_label(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_label || event->type() != QEvent::Paint) return false;
        const QString text = m_label.text();
        // A pixel kept free at the right, so the last digit never touches the edge.
        const QRect room = m_label.contentsRect().adjusted(0, 0, -1, 0);
        QFont font = m_label.font();
        if (QFontMetrics(font).horizontalAdvance(text) <= room.width()) return false;  // fits as it is

        // The largest pixel size that fits, down to the smallest legible one.
        const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        int fitted = size;
        while (fitted > kSmallestPixelSize) {
            --fitted;
            font.setPixelSize(fitted);
            if (QFontMetrics(font).horizontalAdvance(text) <= room.width()) break;
        }
        const QFontMetrics metrics(font);
        const double squeeze =
            std::min(1.0, double(room.width()) / std::max(1, metrics.horizontalAdvance(text)));

        QPainter painter(&m_label);
        painter.setFont(font);
        painter.setPen(m_label.palette().color(m_label.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                               m_label.foregroundRole()));
        painter.translate(room.left(), room.top());
        painter.scale(squeeze, 1.0);
        const QRect box(0, 0, int(room.width() / squeeze) + 1, room.height());
        painter.drawText(box, int(Qt::AlignLeft | Qt::AlignVCenter), text);
        return true;
    }

private:
    QLabel& m_label;
};

}  // namespace

void keepTextWithinWidth(QLabel& label) { label.installEventFilter(new WidthKeeper(label)); }

}  // namespace lattirune

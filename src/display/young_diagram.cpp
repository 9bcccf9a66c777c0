/*
 * Paints a list of integers as rows of square boxes. setContent sorts and stores the list, then
 * sets the minimum height and asks for a repaint. The reserved height and the painting both take
 * their scale from boxSize, so they agree as long as the height is refitted whenever the width
 * changes, which resizeEvent does.
 */
#include "display/young_diagram.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace lattirune {

namespace {

constexpr int kMargin = 6;
constexpr int kLargestBox = 22;
constexpr int kSmallestBox = 3;
// Room right of the longest row for its length.
constexpr int kLabelRoom = 56;

}  // namespace

YoungDiagramView::YoungDiagramView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void YoungDiagramView::setContent(std::vector<int> lengths) {
    // Descending order puts the longest row in front for boxSize and equal rows side by side for
    // the labels. It also makes the same lengths in another order count as unchanged.
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    if (lengths == m_rows) return;
    m_rows = std::move(lengths);
    fitHeight();
    update();
}

int YoungDiagramView::boxSize() const {
    const int longest = m_rows.empty() ? 1 : std::max(1, m_rows.front());
    // At width 240 a longest row of 10 gives (240 - 12 - 56) / 10 = 17 pixels. A row of 100 would
    // give 1 and is held at 3, so it runs past the right edge.
    return std::clamp((width() - 2 * kMargin - kLabelRoom) / longest, kSmallestBox, kLargestBox);
}

QSize YoungDiagramView::sizeHint() const {
    return {240, 2 * kMargin + std::max(1, int(m_rows.size())) * boxSize()};
}

void YoungDiagramView::fitHeight() { setMinimumHeight(sizeHint().height()); }

void YoungDiagramView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box size depends on the width alone, so a resize caused by the new minimum height
    // settles at the same value.
    fitHeight();
}

void YoungDiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    if (m_rows.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("no balls"));
        return;
    }
    const int box = boxSize();
    const QColor fill(253, 231, 37);  // the ball colour of the space-time diagram
    const QColor line = box >= 6 ? QColor(60, 60, 60) : fill.darker(130);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int y = kMargin + int(r) * box;
        painter.fillRect(QRect(kMargin, y, m_rows[r] * box, box), fill);
        painter.setPen(line);
        if (box >= 6) {
            for (int k = 0; k < m_rows[r]; ++k)
                painter.drawRect(QRect(kMargin + k * box, y, box - 1, box - 1));
        } else {
            painter.drawRect(QRect(kMargin, y, m_rows[r] * box - 1, box - 1));
        }
    }
    // The lengths: once per run of equal rows, beside its middle.
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    const int textHeight = QFontMetrics(font).height();
    int lastLabel = -textHeight;
    for (std::size_t first = 0; first < m_rows.size();) {
        std::size_t end = first;
        while (end < m_rows.size() && m_rows[end] == m_rows[first]) ++end;
        const int count = int(end - first);
        const int middle = kMargin + int(first) * box + count * box / 2;
        // Keeps labels from overlapping. With boxes of 3 and text 14 high, single rows have their
        // middles at 7, 10, 13 and so on; after the label at 7 the next one drawn is at 22.
        if (middle - lastLabel >= textHeight) {
            const QString text = count > 1 ? QStringLiteral("%1 × %2").arg(m_rows[first]).arg(count)
                                           : QString::number(m_rows[first]);
            painter.drawText(QRect(kMargin + m_rows[first] * box + 6, middle - textHeight / 2,
                                   kLabelRoom + 40, textHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            lastLabel = middle;
        }
        first = end;
    }
}

}  // namespace lattirune

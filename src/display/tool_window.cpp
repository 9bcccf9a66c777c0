#include "display/tool_window.h"

#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace lattirune {

namespace {

// Pixels between a tool window and what it stands beside.
constexpr int kGap = 8;
// A tool window is not made narrower or lower than this to fit beside.
constexpr QSize kSmallest(360, 300);

// Columns left .. right of the screen, inclusive; empty when right < left.
struct Strip {
    int left;
    int right;
    int width() const { return std::max(0, right - left + 1); }
};

}  // namespace

QRect placeBeside(const QRect& mainFrame, const QRect& keepClear, const QSize& wanted, const QSize& minimum,
                  const QRect& available) {
    const int height = std::min(wanted.height(), available.height());
    int width = std::min(wanted.width(), available.width());
    const int top = std::clamp(mainFrame.top(), available.top(), available.bottom() - height + 1);

    const Strip right{mainFrame.right() + 1 + kGap, available.right()};
    const Strip left{available.left(), mainFrame.left() - 1 - kGap};
    // Right-hand strips put the window at their left end, left-hand ones at
    // their right end: next to what they stand beside.
    auto inRight = [&](const Strip& strip, int w) { return QRect(strip.left, top, w, height); };
    auto inLeft = [&](const Strip& strip, int w) { return QRect(strip.right - w + 1, top, w, height); };

    if (right.width() >= width) return inRight(right, width);
    if (left.width() >= width) return inLeft(left, width);
    const bool rightWider = right.width() >= left.width();
    const Strip& wider = rightWider ? right : left;
    if (wider.width() >= minimum.width())
        return rightWider ? inRight(right, wider.width()) : inLeft(left, wider.width());

    // Over the main window, beside the controls it must not hide.
    if (keepClear.isEmpty()) return QRect(available.right() - width + 1, top, width, height);
    const Strip beyond{keepClear.right() + 1 + kGap, available.right()};
    const Strip before{available.left(), keepClear.left() - 1 - kGap};
    if (beyond.width() == 0 && before.width() == 0) return QRect(available.left(), top, width, height);
    if (beyond.width() >= before.width())
        return inRight(beyond, std::min(width, std::max(1, beyond.width())));
    return inLeft(before, std::min(width, before.width()));
}

void placeToolWindow(QWidget& tool, const QWidget& main, std::initializer_list<const QWidget*> keepClear) {
    QRect clear;
    for (const QWidget* widget : keepClear) {
        if (widget && widget->isVisible()) clear |= QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    const QScreen* screen = main.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), tool.size());
    // The frame around the window's inside, where the window system shows one.
    const QRect frame = tool.frameGeometry();
    const QRect inside = tool.geometry();
    const QMargins decoration(inside.left() - frame.left(), inside.top() - frame.top(),
                              frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const QSize extra(decoration.left() + decoration.right(), decoration.top() + decoration.bottom());
    const QRect placed = placeBeside(main.frameGeometry(), clear, tool.size() + extra,
                                     tool.minimumSizeHint().expandedTo(kSmallest) + extra, available);
    tool.resize(placed.size() - extra);
    tool.move(placed.topLeft());
}

void addCloseKeys(QWidget& window, bool ctrlW) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
    if (ctrlW) {
        auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
        QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
    }
}

}  // namespace lattirune

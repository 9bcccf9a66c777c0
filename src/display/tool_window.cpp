#include "display/tool_window.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace lattirune {

namespace {

// Pixels between a tool window and what it stands beside.
constexpr int kGap = 8;
// A tool window is not made narrower or lower than this to fit beside.
constexpr QSize kSmallest(360, 300);

enum class Side { Right, Left, Below, Above };

// [first, last] of the screen, inclusive; empty when last < first.
struct Span {
    int first;
    int last;
    int length() const { return std::max(0, last - first + 1); }
};

// What is left of `whole` when the spans `taken` (widened by the gap) are cut out.
std::vector<Span> freeSpans(Span whole, std::vector<Span> taken) {
    std::sort(taken.begin(), taken.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    std::vector<Span> free;
    int from = whole.first;
    for (const Span& t : taken) {
        if (t.first - kGap > from) free.push_back({from, std::min(whole.last, t.first - kGap - 1)});
        from = std::max(from, t.last + kGap + 1);
    }
    if (from <= whole.last) free.push_back({from, whole.last});
    std::erase_if(free, [](const Span& s) { return s.length() == 0; });
    return free;
}

// The free places of one side of the main window.
std::vector<QRect> placesOn(Side side, const QRect& main, std::span<const QRect> others,
                            const QRect& available) {
    QRect strip;
    switch (side) {
        case Side::Right:
            strip = QRect(QPoint(main.right() + 1 + kGap, available.top()), available.bottomRight());
            break;
        case Side::Left:
            strip = QRect(available.topLeft(), QPoint(main.left() - 1 - kGap, available.bottom()));
            break;
        case Side::Below:
            strip = QRect(QPoint(available.left(), main.bottom() + 1 + kGap), available.bottomRight());
            break;
        case Side::Above:
            strip = QRect(available.topLeft(), QPoint(available.right(), main.top() - 1 - kGap));
            break;
    }
    strip = strip.intersected(available);
    if (strip.isEmpty()) return {};
    const bool vertical = side == Side::Right || side == Side::Left;
    std::vector<Span> taken;
    for (const QRect& other : others) {
        if (!other.intersects(strip)) continue;
        taken.push_back(vertical ? Span{other.top(), other.bottom()} : Span{other.left(), other.right()});
    }
    std::vector<QRect> places;
    const Span whole = vertical ? Span{strip.top(), strip.bottom()} : Span{strip.left(), strip.right()};
    for (const Span& s : freeSpans(whole, taken)) {
        places.push_back(vertical ? QRect(strip.left(), s.first, strip.width(), s.length())
                                  : QRect(s.first, strip.top(), s.length(), strip.height()));
    }
    return places;
}

// The frame of `size` in a place on `side`, next to the main window.
QRect frameIn(const QRect& place, Side side, const QSize& size, const QRect& main) {
    int x = 0;
    int y = 0;
    switch (side) {
        case Side::Right:
            x = place.left();
            break;
        case Side::Left:
            x = place.right() - size.width() + 1;
            break;
        case Side::Below:
            y = place.top();
            break;
        case Side::Above:
            y = place.bottom() - size.height() + 1;
            break;
    }
    if (side == Side::Right || side == Side::Left) {
        y = std::clamp(main.top(), place.top(), place.bottom() - size.height() + 1);
    } else {
        x = std::clamp(main.left(), place.left(), place.right() - size.width() + 1);
    }
    return QRect(QPoint(x, y), size);
}

std::optional<QRect> firstFreePlace(const QRect& main, std::span<const QRect> others, const QSize& wanted,
                                    const QSize& minimum, const QRect& available) {
    const QSize full = wanted.boundedTo(available.size());
    // First a place of the full size anywhere, then one it must shrink for.
    for (const bool shrink : {false, true}) {
        for (const Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
            for (const QRect& place : placesOn(side, main, others, available)) {
                const QSize size = full.boundedTo(place.size());
                if (shrink ? size.width() >= minimum.width() && size.height() >= minimum.height()
                           : size == full)
                    return frameIn(place, side, size, main);
            }
        }
    }
    return std::nullopt;
}

long long coveredArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

struct Covering {
    QRect frame;
    long long others = 0;  // area of the other windows covered
    long long main = 0;    // area of the main window covered
};

// Where the main window's strips have no room: the frame of `size` inside
// the screen, off the parts to keep clear, covering as little of the other
// windows as it can and then as little of the main window. Tried at the
// places where a frame touches an edge of the screen, of the main window, of
// a part to keep clear or of another window; the first of equal places wins.
// None when every place covers a part to keep clear.
std::optional<Covering> leastCovering(const QRect& main, std::span<const QRect> keepClear,
                                      std::span<const QRect> others, const QSize& size,
                                      const QRect& available) {
    const int w = size.width();
    const int h = size.height();
    std::vector<int> xs = {available.right() - w + 1, main.right() + 1 + kGap, available.left(),
                           main.left() - kGap - w};
    std::vector<int> ys = {main.top(), available.top(), available.bottom() - h + 1, main.bottom() + 1 + kGap,
                           main.top() - kGap - h};
    for (const QRect& keep : keepClear) {
        xs.insert(xs.end(), {keep.left() - kGap - w, keep.right() + 1 + kGap});
        ys.insert(ys.end(), {keep.top() - kGap - h, keep.bottom() + 1 + kGap});
    }
    for (const QRect& other : others) {
        xs.insert(xs.end(), {other.right() + 1 + kGap, other.left() - kGap - w});
        ys.insert(ys.end(), {other.bottom() + 1 + kGap, other.top() - kGap - h});
    }
    std::optional<Covering> best;
    for (int y : ys) {
        for (int x : xs) {
            const QRect frame(QPoint(std::clamp(x, available.left(), available.right() - w + 1),
                                     std::clamp(y, available.top(), available.bottom() - h + 1)),
                              size);
            if (std::any_of(keepClear.begin(), keepClear.end(),
                            [&](const QRect& keep) { return frame.intersects(keep); }))
                continue;
            Covering c{frame, 0, coveredArea(frame, main)};
            for (const QRect& other : others) c.others += coveredArea(frame, other);
            if (!best || c.others < best->others || (c.others == best->others && c.main < best->main))
                best = c;
        }
    }
    return best;
}

}  // namespace

QRect placeBeside(const QRect& mainFrame, std::span<const QRect> keepClear, std::span<const QRect> others,
                  const QSize& wanted, const QSize& minimum, const QRect& available) {
    if (auto place = firstFreePlace(mainFrame, others, wanted, minimum, available)) return *place;

    // Over the main window, beside the controls it must not hide, at the
    // smallest size: on a screen too small for the tool windows beside the
    // main window, windows of that size leave the most room for each other
    // and for the laboratory (a user who makes one larger finds it so the
    // next time).
    const QSize full = wanted.boundedTo(available.size());
    const QSize least = minimum.boundedTo(full);
    if (auto place = leastCovering(mainFrame, keepClear, others, least, available)) return place->frame;

    // Even the smallest frame does not fit beside the controls.
    const int top = std::clamp(mainFrame.top(), available.top(), available.bottom() - full.height() + 1);
    return QRect(QPoint(available.right() - full.width() + 1, top), full);
}

void placeToolWindow(QWidget& tool, const QWidget& main, std::span<const QRect> keepClear) {
    std::vector<QRect> others;
    for (const QWidget* window : main.findChildren<QWidget*>()) {
        if (window != &tool && window->isWindow() && window->isVisible())
            others.push_back(window->frameGeometry());
    }
    const QScreen* screen = main.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), tool.size());
    // The frame around the window's inside, where the window system shows
    // one; before its first showing a window has none yet, and the main
    // window's tells what it will be.
    const auto frameOf = [](const QWidget& window) {
        return window.frameGeometry().size() - window.geometry().size();
    };
    const QSize extra = tool.testAttribute(Qt::WA_WState_Created) && frameOf(tool) != QSize(0, 0)
                            ? frameOf(tool)
                            : frameOf(main);
    const QRect placed = placeBeside(main.frameGeometry(), keepClear, others, tool.size() + extra,
                                     tool.minimumSizeHint().expandedTo(kSmallest) + extra, available);
    tool.resize(placed.size() - extra);
    tool.move(placed.topLeft());
}

void showToolWindow(QWidget& tool, const QWidget& main, bool first, std::span<const QRect> keepClear) {
    if (first) placeToolWindow(tool, main, keepClear);
    if (tool.isVisible()) {
        tool.raise();
        tool.activateWindow();
    } else {
        tool.show();
    }
}

namespace {

// Escape closes the tool window it is pressed in. The laboratory's own Escape
// ("Stop") is a shortcut of the main window, which Qt lets reach its tool
// windows too; taking the key before shortcuts are matched keeps the two
// apart instead of making the key ambiguous in both.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (!override && event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        event->accept();
        if (!override) m_window.close();
        return true;
    }

private:
    QWidget& m_window;
};

}  // namespace

void addCloseKeys(QWidget& window, bool ctrlW) {
    window.installEventFilter(new EscapeCloses(window));
    if (ctrlW) {
        auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
        QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
    }
}

}  // namespace lattirune

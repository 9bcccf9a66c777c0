/*
 * Keeps a position within two limits and moves it by one per arrow click; the signal goes out
 * after the move, so a receiver reads the new position.
 */
#include "window/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lattirune {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton* arrow : {m_up, m_down}) {
        // With size hints ignored and equal stretch, the two arrows share whatever height the
        // owner gives.
        arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);  // held down, it keeps counting like a spinner
        column->addWidget(arrow, 1);
    }
    m_up->setObjectName("up");
    m_up->setArrowType(Qt::UpArrow);
    m_down->setObjectName("down");
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { click(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { click(false); });
}

namespace {

// Limits given the wrong way round still describe a range.
int bounded(long long value, int a, int b) {
    const long long lo = std::min(a, b);
    const long long hi = std::max(a, b);
    return static_cast<int>(std::clamp(value, lo, hi));
}

}  // namespace

void UpDown::setPosition(int value) { m_position = bounded(value, m_minimum, m_maximum); }

void UpDown::click(bool up) {
    // Widened before adding, so a step from the largest int cannot overflow. With limits 0 and
    // 100, up from 100 stays at 100, and clicked(true) is still emitted.
    m_position = bounded(static_cast<long long>(m_position) + (up ? 1 : -1), m_minimum, m_maximum);
    emit clicked(up);
}

}  // namespace lattirune

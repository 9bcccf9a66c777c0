#include "window/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <utility>

namespace lattirune {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this)) {
    // One column of equal cells below the caption; the layout follows the
    // caption's height when the font or the title changes.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 1, 2);
    column->setSpacing(0);

    // A toggle reaches us for user clicks and keyboard moves alike; only a
    // move to another item counts as a click of the group.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || id == m_index) {
            return;
        }
        m_index = id;
        m_moved = true;
        emit clicked();
    });
    // A click arrives after the toggle it caused; a click that toggled
    // nothing was on the item already selected.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const bool moved = std::exchange(m_moved, false);
        if (!moved && id == m_index) emit reselected();
    });
}

void RadioGroup::setItems(const QStringList& items) {
    m_items = items;
    if (m_index >= m_items.size()) {
        m_index = -1;
    }
    placeButtons();
}

void RadioGroup::setItemIndex(int index) {
    // Out-of-range requests land on the nearest meaningful index, as the
    // group's owners never ask for more than "nothing" or "the last one".
    if (index < -1) {
        index = -1;
    }
    if (index >= m_items.size()) {
        index = static_cast<int>(m_items.size()) - 1;
    }
    if (index == m_index) {
        return;
    }
    m_index = index;  // set first: the toggle below must not emit a second time
    if (index >= 0) {
        m_group->button(index)->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group refuses to clear its only checked button.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    emit clicked();
}

QRadioButton* RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    // The column layout spreads the items; nothing to place by hand.
    QGroupBox::resizeEvent(event);
}

void RadioGroup::placeButtons() {
    const QList<QAbstractButton*> old = m_group->buttons();
    for (QAbstractButton* b : old) {
        m_group->removeButton(b);
        delete b;
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (int i = 0; i < m_items.size(); ++i) {
        auto* item = new QRadioButton(m_items[i], this);
        // Ignored height + equal stretch: every item gets the same share of
        // the box, whatever its text.
        item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        item->setChecked(i == m_index);
        m_group->addButton(item, i);
        column->addWidget(item, 1);
    }
}

}  // namespace lattirune

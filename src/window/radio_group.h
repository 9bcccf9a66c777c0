#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace lattirune {

// A captioned group of radio items in one column, spread evenly over the
// box's height. Changing the selection, by the user or by setItemIndex(),
// emits clicked(); a user's click on the item that is already selected emits
// reselected() instead.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int itemIndex() const { return m_index; }  // -1: nothing selected
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    int count() const { return m_items.size(); }

signals:
    void clicked();
    void reselected();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();

    QStringList m_items;
    int m_index = -1;
    bool m_moved = false;  // the click under way moved the selection
    QButtonGroup* m_group;
};

}  // namespace lattirune

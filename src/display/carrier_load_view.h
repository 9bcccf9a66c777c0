#pragma once

#include <QWidget>
#include <vector>

namespace lattirune {

// The carrier of one box-ball step along the row: after each box, a bar as
// high as the balls it holds, with the carrier's capacity as a dashed line
// when it has one, and the largest load and the box numbers at the edges.
class CarrierLoadView : public QWidget {
    Q_OBJECT
public:
    explicit CarrierLoadView(QWidget* parent = nullptr);

    // load: one entry per box; capacity <= 0 or beyond any load for none drawn.
    void setLoad(std::vector<int> load, int capacity);
    const std::vector<int>& load() const { return m_load; }
    QSize sizeHint() const override { return {320, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_load;
    int m_capacity = 0;
};

}  // namespace lattirune

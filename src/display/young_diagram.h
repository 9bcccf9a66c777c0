#pragma once

#include <QWidget>
#include <vector>

namespace lattirune {

// A soliton content drawn as a Young diagram: one row of boxes per soliton,
// the longest at the top, and beside each run of equal rows its length
// (with "× count" for more than one). The boxes shrink to fit the width;
// the height grows with the rows (put it in a scroll area).
class YoungDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit YoungDiagramView(QWidget* parent = nullptr);

    // Lengths in any order.
    void setContent(std::vector<int> lengths);
    const std::vector<int>& rows() const { return m_rows; }  // longest first
    // Pixels per box at the present width.
    int boxSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    std::vector<int> m_rows;
};

}  // namespace lattirune

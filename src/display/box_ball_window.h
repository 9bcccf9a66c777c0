#pragma once

#include <QWidget>

class QLabel;

namespace lattirune {

struct BoxBallReadout;
class CarrierLoadView;
class YoungDiagramView;

// The tool window "Box-ball solitons": the ball count, the soliton content
// of the row as numbers and as a Young diagram, the carrier's load along the
// row in the last step, and whether balls have left the open row in this
// run (the one change of content the automaton makes). Escape and Ctrl+W
// close it.
class BoxBallWindow : public QWidget {
    Q_OBJECT
public:
    explicit BoxBallWindow(QWidget* parent = nullptr);

    void render(const BoxBallReadout& readout, int boxes, const QString& experiment);

    QString countsText() const;
    QString contentText() const;
    QString loadText() const;
    QString exitText() const;
    YoungDiagramView& diagram() { return *m_diagram; }
    CarrierLoadView& loadView() { return *m_load; }

private:
    QLabel* m_counts;
    QLabel* m_content;
    YoungDiagramView* m_diagram;
    QLabel* m_loadCaption;
    CarrierLoadView* m_load;
    QLabel* m_exit;
};

}  // namespace lattirune

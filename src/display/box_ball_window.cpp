/*
 * Shows one readout of a box-ball run as texts and two pictures in a tool window. The constructor
 * builds the labels, the scrolled diagram and the load plot once. After that, render overwrites
 * each of them from the readout it is given, so nothing of an earlier run stays on show. The free
 * functions at the top do the wording of lengths and ball counts. The text getters read back the
 * labels, so they are empty until the first render.
 */
#include "display/box_ball_window.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "display/carrier_load_view.h"
#include "display/tool_window.h"
#include "display/young_diagram.h"
#include "lab/box_ball_readout.h"
#include "model/box_ball_carrier.h"

namespace lattirune {

namespace {

// Gives each length singly, separated by spaces, or "none" for an empty list, so a sentence built
// around it never has a gap. The exit message uses it directly and so does not shorten long
// contents.
QString lengthsText(const std::vector<int>& content) {
    QStringList words;
    for (const int length : content) words << QString::number(length);
    return words.isEmpty() ? QObject::tr("none") : words.join(QLatin1Char(' '));
}

// A long content by its lengths and how often each comes: "1 ×92, 2 ×23, 7".
QString content(const std::vector<int>& lengths) {
    // An empty list also takes this way and reads "Soliton content: none". From 13 lengths on, the
    // grouped form below is used.
    if (lengths.size() <= 12) return QObject::tr("Soliton content: %1").arg(lengthsText(lengths));
    QStringList runs;
    // Only equal neighbours are joined, so a length gets a single group only if its copies stand
    // together: 5 5 3 gives "5 ×2, 3". The inner loop moves end at least one past first, so the
    // outer loop always advances.
    for (std::size_t first = 0; first < lengths.size();) {
        std::size_t end = first;
        while (end < lengths.size() && lengths[end] == lengths[first]) ++end;
        runs << (end - first > 1 ? QStringLiteral("%1 ×%2").arg(lengths[first]).arg(end - first)
                                 : QString::number(lengths[first]));
        first = end;
    }
    return QObject::tr("Soliton content (%1 solitons): %2")
        .arg(lengths.size())
        .arg(runs.join(QStringLiteral(", ")));
}

QString balls(int count) { return count == 1 ? QObject::tr("1 ball") : QObject::tr("%1 balls").arg(count); }

}  // namespace

BoxBallWindow::BoxBallWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("BoxBallWindow"));
    setWindowTitle(tr("Box-ball solitons"));
    resize(380, 460);

    // Wrapped, so that no text widens the window beyond its place.
    m_counts = new QLabel;
    m_counts->setWordWrap(true);
    m_content = new QLabel;
    m_content->setWordWrap(true);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_diagram = new YoungDiagramView;
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of the diagram, and the layout below makes the window the
    // parent of the other widgets, so none needs deleting by hand.
    scroll->setWidget(m_diagram);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_loadCaption = new QLabel;
    m_loadCaption->setWordWrap(true);
    m_load = new CarrierLoadView;
    m_exit = new QLabel;
    m_exit->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_counts);
    layout->addWidget(m_content);
    // The stretch of 1 gives spare height to the diagram, as the other rows have none.
    layout->addWidget(scroll, 1);
    layout->addWidget(m_loadCaption);
    layout->addWidget(m_load);
    layout->addWidget(m_exit);
    addCloseKeys(*this);
}

void BoxBallWindow::render(const BoxBallReadout& readout, int boxes, const QString& experiment) {
    // An empty experiment name brings back the plain title, so the name of an earlier one does not
    // linger.
    setWindowTitle(experiment.isEmpty() ? tr("Box-ball solitons")
                                        : tr("Box-ball solitons — %1").arg(experiment));
    const QString carrier = readout.capacity == kUnboundedCapacity
                                ? tr("carrier unbounded")
                                : tr("carrier capacity %1").arg(readout.capacity);
    // The order of the arg calls matters. The first fills %1 to %3 together, then each later call
    // fills the lowest marker left: boxes, step, carrier. A result reads "3 balls in the ring of
    // 20 boxes · step 7 · carrier unbounded".
    m_counts->setText(tr("%1 in %2 %3 of %4 boxes · step %5 · %6")
                          .arg(balls(readout.balls), readout.periodic ? tr("the") : tr("the open"),
                               readout.periodic ? tr("ring") : tr("row"))
                          .arg(boxes)
                          .arg(readout.step)
                          .arg(carrier));
    if (!readout.contentProblem.empty()) {
        m_content->setText(
            tr("Soliton content: none — %1").arg(QString::fromStdString(readout.contentProblem)));
    } else {
        m_content->setText(content(readout.content));
    }
    m_diagram->setContent(readout.content);

    // A loadStep of 0 means that no step has been made, so the caption says so instead of naming a
    // step 0.
    if (readout.loadStep == 0) {
        m_loadCaption->setText(tr("Carrier load: no step yet since “Go”."));
    } else {
        m_loadCaption->setText(tr("Carrier load after each box, step %1").arg(readout.loadStep));
    }
    // The view draws no capacity line for 0, which is how an unbounded carrier is passed on.
    m_load->setLoad(readout.carrierLoad, readout.capacity == kUnboundedCapacity ? 0 : readout.capacity);

    // lastExit is read only when hasExit is set. The label is reused between calls, so the other
    // branch must also clear the red style.
    if (readout.hasExit) {
        const RowExit& exit = readout.lastExit;
        m_exit->setStyleSheet(QStringLiteral("color: #a01010; font-weight: bold;"));
        m_exit->setText(tr("At step %1, %2 left the open row: the content changed from %3 to %4.")
                            .arg(exit.step)
                            .arg(balls(exit.balls), lengthsText(exit.before), lengthsText(exit.after)));
    } else {
        m_exit->setStyleSheet(QString());
        m_exit->setText(readout.periodic ? tr("The ring keeps every ball, and so its content.")
                                         : tr("No ball has left the row in this run."));
    }
}

QString BoxBallWindow::countsText() const { return m_counts->text(); }
QString BoxBallWindow::contentText() const { return m_content->text(); }
QString BoxBallWindow::loadText() const { return m_loadCaption->text(); }
QString BoxBallWindow::exitText() const { return m_exit->text(); }

}  // namespace lattirune

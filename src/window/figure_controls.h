#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace lattirune {

class TForm1;

// Puts actions into menu right after the item after (at the end when it is
// not there): the later items of a menu keep their places below.
void insertAfter(QMenu& menu, QAction& after, const QList<QAction*>& actions);

// The pictures of the laboratory that can be exported as figures.
enum class FigureWindow {
    SpaceTime,  // the space-time diagram as its window shows it
    Solitons,   // the Solitons window's plot of speed over amplitude
    Chart,      // the main window's chart S(t)
    Sweep,      // the sweep window's line plot or heat map
    Square,     // the drawing square with its site axis and height ruler
};

// "Export figure" for every picture: the items on the main window's "File"
// menu and on the S(t) chart's context menu, and the export behind the
// tool windows' own items and the batch program's export-view. A tool
// window that was never opened is opened first, as its menu item does, so
// that there is a picture to export.
class FigureControls : public QObject {
    Q_OBJECT
public:
    explicit FigureControls(TForm1& form);

    struct Figure {
        QWidget* widget = nullptr;
        QRect area;    // in the widget's coordinates
        QString what;  // names the picture in a failure message
        QString stem;  // of the suggested file name
    };
    Figure figure(FigureWindow which);

    // Writes the figure to file at dpi (the PNG's resolution); false with
    // the reason in *error. A tool window smaller than atLeast is first
    // enlarged to it: a script has no one to size its windows, and on a
    // small screen they open at their smallest, too cramped for a figure.
    bool save(FigureWindow which, const QString& file, int dpi, QString* error, QSize atLeast = {});
    // Asks for the file and resolution, then saves.
    void exportAsked(FigureWindow which);

    QAction& chartAction() { return *m_chart; }
    QAction& squareAction() { return *m_square; }

private:
    TForm1& m_form;
    QAction* m_chart = nullptr;
    QAction* m_square = nullptr;
};

}  // namespace lattirune

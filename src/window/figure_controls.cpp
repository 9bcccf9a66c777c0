/*
 * Finds the widget behind each exportable picture and passes it on to be rendered and written.
 * figure() turns the enumerator into a widget, an area in that widget's coordinates and the names
 * used for it, opening a tool window that is not visible. save() builds on it for callers that
 * already have a file name, exportAsked() for the menu items. The tool windows' controls are
 * looked up at the time of the call, so the form must have made them before an export is asked
 * for.
 */
#include "window/figure_controls.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "display/solitons_window.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "display/sum_chart.h"
#include "ui_form1.h"
#include "window/figure_saving.h"
#include "window/form1.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window/sweep_controls.h"

namespace lattirune {

void insertAfter(QMenu& menu, QAction& after, const QList<QAction*>& actions) {
    const QList<QAction*> items = menu.actions();
    const qsizetype at = items.indexOf(&after);
    // With items A, B, C, inserting after B finds C as the item to go before. After C, or when the
    // item is missing (index -1), before is null and insertActions appends.
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    menu.insertActions(before, actions);
}

FigureControls::FigureControls(TForm1& form) : QObject(&form), m_form(form) {
    QMenu& file = *form.ui().File1;
    // After "Save window picture (PNG)…", the other picture of the window.
    m_chart = new QAction(tr("Export S(t) chart (PNG, SVG, PDF)\u2026"), &form);
    m_chart->setObjectName(QStringLiteral("ExportChartFigure1"));
    m_square = new QAction(tr("Export drawing square (PNG, SVG, PDF)\u2026"), &form);
    m_square->setObjectName(QStringLiteral("ExportSquareFigure1"));
    insertAfter(file, *form.ui().SaveWindowPicture1, {m_chart, m_square});
    connect(m_chart, &QAction::triggered, this, [this] { exportAsked(FigureWindow::Chart); });
    connect(m_square, &QAction::triggered, this, [this] { exportAsked(FigureWindow::Square); });
    SumChart& chart = form.chart();
    // The same action serves both menus; the policy below makes Qt build the chart's context menu
    // from the actions added to it.
    chart.addAction(m_chart);
    chart.setContextMenuPolicy(Qt::ActionsContextMenu);
}

FigureControls::Figure FigureControls::figure(FigureWindow which) {
    switch (which) {
        case FigureWindow::SpaceTime: {
            SpaceTimeControls& controls = m_form.spaceTime();
            // The window is null until first opened and merely hidden once closed; the click
            // handler covers both, and the next line relies on a window being there.
            if (!controls.window() || !controls.window()->isVisible()) controls.SpaceTime1Click();
            SpaceTimeView& view = controls.window()->view();
            return {&view, view.rect(), tr("The space-time diagram"), QStringLiteral("spacetime")};
        }
        case FigureWindow::Solitons: {
            SolitonsControls& controls = m_form.solitons();
            if (!controls.window() || !controls.window()->isVisible()) controls.Solitons1Click();
            QWidget& plot = controls.window()->plotView();
            return {&plot, plot.rect(), tr("The plot"), QStringLiteral("solitons")};
        }
        case FigureWindow::Chart: {
            SumChart& chart = m_form.chart();
            return {&chart, chart.rect(), tr("The S(t) chart"), QStringLiteral("chart")};
        }
        case FigureWindow::Sweep: {
            // The form's constructor makes these controls as its child without storing a pointer,
            // so they are found by type.
            auto* controls = m_form.findChild<SweepControls*>();
            if (!controls->dialog() || !controls->dialog()->isVisible()) controls->Sweep1Click();
            QWidget& plot = controls->dialog()->plotWidget();
            return {&plot, plot.rect(), tr("The sweep plot"), QStringLiteral("sweep")};
        }
        case FigureWindow::Square:
            return {&m_form.clientArea(), m_form.squareFigureArea(), tr("The drawing square"),
                    QStringLiteral("square")};
    }
    return {};
}

bool FigureControls::save(FigureWindow which, const QString& file, int dpi, QString* error, QSize atLeast) {
    m_form.renderNow();
    Figure shown = figure(which);
    QWidget* window = shown.widget->window();
    // expandedTo takes the larger of each side: 500x700 with at least 800x600 becomes 800x700. The
    // default QSize is invalid and changes nothing, and the main window keeps its size.
    if (window != &m_form && atLeast.isValid()) window->resize(window->size().expandedTo(atLeast));
    // A window opened or resized just now lays itself out before it is painted.
    QCoreApplication::processEvents();
    // Asked for again because area is a copy of the rectangle from before the layout.
    shown = figure(which);
    return saveFigure(*shown.widget, shown.area, file, dpi, window->windowTitle(), error);
}

void FigureControls::exportAsked(FigureWindow which) {
    const Figure shown = figure(which);
    askAndSaveFigure(m_form, *shown.widget, shown.area, shown.what, shown.stem + QStringLiteral(".svg"));
}

}  // namespace lattirune

#include "display/spacetime_window.h"

#include <QActionGroup>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>

#include "display/spacetime_view.h"
#include "display/tool_window.h"
#include "ui_spacetime_window.h"

namespace lattirune {

SpaceTimeWindow::SpaceTimeWindow(const SpaceTimeRecord& record, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), m_ui(std::make_unique<Ui::SpaceTimeWindow>()) {
    m_ui->setupUi(this);
    SpaceTimeView& view = *m_ui->SpaceTimeView1;
    view.setRecord(&record);
    view.addActions({m_ui->SavePng1, m_ui->ExportMatrix1, m_ui->ExportView1, m_ui->FitRun1,
                     m_ui->NewestSteps1, m_ui->ShowTracks1, m_ui->SmoothSites1});
    connect(m_ui->SavePng1, &QAction::triggered, this, &SpaceTimeWindow::saveRequested);
    connect(m_ui->ExportMatrix1, &QAction::triggered, this, &SpaceTimeWindow::exportRequested);
    connect(m_ui->ExportView1, &QAction::triggered, this, &SpaceTimeWindow::exportViewRequested);
    connect(m_ui->SpaceTimeClose1, &QAction::triggered, this, &QWidget::close);
    connect(m_ui->FitRun1, &QAction::triggered, &view, &SpaceTimeView::fitWholeRun);
    connect(m_ui->NewestSteps1, &QAction::triggered, &view, &SpaceTimeView::followNewest);
    // The keys zoom round the middle of the map, both ways.
    auto zoomBy = [&view](double factor) {
        view.zoom(factor, QRectF(spaceTimeMapRect(view.rect())).center(), Qt::Horizontal | Qt::Vertical);
    };
    connect(m_ui->ZoomIn1, &QAction::triggered, this, [zoomBy] { zoomBy(0.5); });
    connect(m_ui->ZoomOut1, &QAction::triggered, this, [zoomBy] { zoomBy(2.0); });
    connect(m_ui->ShowTracks1, &QAction::toggled, &view, &SpaceTimeView::setTracksShown);
    connect(m_ui->SmoothSites1, &QAction::toggled, &view, &SpaceTimeView::setSmooth);

    const std::pair<QAction*, ColourMap> maps[] = {{m_ui->MapViridis1, ColourMap::Viridis},
                                                   {m_ui->MapPrint1, ColourMap::Print},
                                                   {m_ui->MapGrey1, ColourMap::Grey},
                                                   {m_ui->MapDiverging1, ColourMap::Diverging}};
    // One map and one kind of range at a time, shown as round marks.
    auto* mapGroup = new QActionGroup(this);
    for (const auto& [action, map] : maps) {
        mapGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, map = map] { emit mapChosen(map); });
    }
    const std::pair<QAction*, ColourRange> ranges[] = {{m_ui->RangeAutomatic1, ColourRange::Automatic},
                                                       {m_ui->RangeFixed1, ColourRange::Fixed},
                                                       {m_ui->RangePercentile1, ColourRange::Percentile}};
    auto* rangeGroup = new QActionGroup(this);
    for (const auto& [action, range] : ranges) {
        rangeGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, range = range] { emit rangeChosen(range); });
    }
    connect(m_ui->LogScale1, &QAction::toggled, this, &SpaceTimeWindow::logScaleToggled);

    // Two lines, the read-out under the pointer above the measured speed:
    // each fits the default width whole, and a longer one wraps rather than
    // widening the window past its place beside the laboratory. The two lines
    // are there from the start, so that the map does not jump when a
    // measurement appears.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SpaceTimeStatusText"));
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing() + 2);
    statusBar()->addWidget(m_status, 1);
    connect(&view, &SpaceTimeView::hoverChanged, this, &SpaceTimeWindow::showStatus);
    connect(&view, &SpaceTimeView::measureChanged, this, &SpaceTimeWindow::showStatus);
    addCloseKeys(*this, false);
}

SpaceTimeWindow::~SpaceTimeWindow() = default;

SpaceTimeView& SpaceTimeWindow::view() { return *m_ui->SpaceTimeView1; }

QAction& SpaceTimeWindow::saveAction() { return *m_ui->SavePng1; }

QAction& SpaceTimeWindow::exportAction() { return *m_ui->ExportMatrix1; }

QAction& SpaceTimeWindow::exportViewAction() { return *m_ui->ExportView1; }

void SpaceTimeWindow::setExperiment(const QString& name) {
    const QString title = name.isEmpty() ? tr("Space-time diagram") : tr("Space-time diagram — %1").arg(name);
    if (windowTitle() != title) setWindowTitle(title);
}

void SpaceTimeWindow::showColouring(const ColourSettings& settings) {
    // The items show the settings whatever a click did to their checks: a
    // fixed range that was not given leaves the one before checked.
    const std::pair<QAction*, bool> checks[] = {
        {m_ui->MapViridis1, settings.map == ColourMap::Viridis},
        {m_ui->MapPrint1, settings.map == ColourMap::Print},
        {m_ui->MapGrey1, settings.map == ColourMap::Grey},
        {m_ui->MapDiverging1, settings.map == ColourMap::Diverging},
        {m_ui->RangeAutomatic1, settings.range == ColourRange::Automatic},
        {m_ui->RangeFixed1, settings.range == ColourRange::Fixed},
        {m_ui->RangePercentile1, settings.range == ColourRange::Percentile},
        {m_ui->LogScale1, settings.logarithmic},
    };
    for (const auto& [action, on] : checks) {
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
}

QString SpaceTimeWindow::statusText() const { return m_status->text(); }

void SpaceTimeWindow::showStatus() {
    const QString hover = view().hoverText();
    const QString measure = view().measureText();
    m_status->setText(measure.isEmpty() ? hover : hover.isEmpty() ? measure : hover + u'\n' + measure);
}

}  // namespace lattirune

#pragma once

#include <QMainWindow>
#include <memory>

#include "display/colour_scale.h"

class QAction;
class QLabel;

namespace Ui {
class SpaceTimeWindow;
}

namespace lattirune {

class SpaceTimeRecord;
class SpaceTimeView;

// The tool window "Space-time diagram": the view of a record, its "File"
// ("Save as PNG…", "Export matrix (CSV)…", "Export view (PNG, SVG, PDF)…",
// "Close") and "View" items (fit,
// newest rows, zoom, tracks, smooth sites), also on the view's context
// menu, and a status line with what is under the pointer and the last speed
// measured. It writes nothing itself: whoever owns it answers saveRequested
// exportRequested and exportViewRequested. Escape and Ctrl+W close it.
class SpaceTimeWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SpaceTimeWindow(const SpaceTimeRecord& record, QWidget* parent = nullptr);
    ~SpaceTimeWindow() override;

    SpaceTimeView& view();
    QAction& saveAction();
    QAction& exportAction();
    QAction& exportViewAction();
    // The title names the experiment; empty for none.
    void setExperiment(const QString& name);
    // Checks the "Colours" items that settings chose.
    void showColouring(const ColourSettings& settings);
    // The status line: the pointer's read-out, then the measured speed.
    QString statusText() const;

signals:
    void saveRequested();
    void exportRequested();
    // The view as it is shown, zoom, tracks and all, as a figure.
    void exportViewRequested();
    // "Colours": a map, a kind of range (Fixed and Percentile ask their
    // numbers of whoever answers), the logarithmic scale on or off.
    void mapChosen(lattirune::ColourMap map);
    void rangeChosen(lattirune::ColourRange range);
    void logScaleToggled(bool on);

private:
    void showStatus();

    std::unique_ptr<Ui::SpaceTimeWindow> m_ui;
    QLabel* m_status = nullptr;
};

}  // namespace lattirune

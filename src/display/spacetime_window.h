#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;

namespace Ui {
class SpaceTimeWindow;
}

namespace lattirune {

class SpaceTimeRecord;
class SpaceTimeView;

// The tool window "Space-time diagram": the view of a record, its "File"
// ("Save as PNG…", "Export matrix (CSV)…", "Close") and "View" items (fit,
// newest rows, zoom, tracks, smooth sites), also on the view's context
// menu, and a status line with what is under the pointer and the last speed
// measured. It writes nothing itself: whoever owns it answers saveRequested
// and exportRequested. Escape and Ctrl+W close it.
class SpaceTimeWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SpaceTimeWindow(const SpaceTimeRecord& record, QWidget* parent = nullptr);
    ~SpaceTimeWindow() override;

    SpaceTimeView& view();
    QAction& saveAction();
    QAction& exportAction();
    // The title names the experiment; empty for none.
    void setExperiment(const QString& name);
    // The status line: the pointer's read-out, then the measured speed.
    QString statusText() const;

signals:
    void saveRequested();
    void exportRequested();

private:
    void showStatus();

    std::unique_ptr<Ui::SpaceTimeWindow> m_ui;
    QLabel* m_status = nullptr;
};

}  // namespace lattirune

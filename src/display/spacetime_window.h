#pragma once

#include <QMainWindow>
#include <memory>

class QAction;

namespace Ui {
class SpaceTimeWindow;
}

namespace lattirune {

class SpaceTimeRecord;
class SpaceTimeView;

// The tool window "Space-time diagram": the view of a record and its own
// "File" ▸ "Save as PNG…", also on the view's context menu. It does not
// save by itself; whoever owns it answers saveRequested.
class SpaceTimeWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SpaceTimeWindow(const SpaceTimeRecord& record, QWidget* parent = nullptr);
    ~SpaceTimeWindow() override;

    SpaceTimeView& view();
    QAction& saveAction();

signals:
    void saveRequested();

private:
    std::unique_ptr<Ui::SpaceTimeWindow> m_ui;
};

}  // namespace lattirune

#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAction;

namespace lattirune {

class TForm1;
class BoxBallWindow;
class RowDialog;
class CapacityDialog;

// The box-ball laboratory's items at the end of "Jap. work": "Periodic row",
// "Carrier capacity…", "Enter row…" and "Soliton content", and the tool
// window "Box-ball solitons". The window opens by itself when box-ball mode
// is switched on and closes when it is switched off; in between it follows
// every operation and every tick (box-ball runs tick once a second).
class BoxBallControls : public QObject {
    Q_OBJECT
public:
    explicit BoxBallControls(TForm1& form);
    ~BoxBallControls() override;

    // The window, or nullptr until box-ball mode was first switched on.
    BoxBallWindow* window() { return m_window.get(); }
    RowDialog& rowDialog();
    CapacityDialog& capacityDialog();

    // The operations of the three items, as one user action each (a step of
    // the undo history named after its item); the dialogs and the batch
    // program's commands come here alike.
    void setPeriodic(bool on);
    void setCapacity(int capacity);
    void enterRow(const QString& text);

    void Periodicrow1Click(bool checked);
    void Carriercapacity1Click();
    void Enterrow1Click();
    void Solitoncontent1Click();
    // Shows the row as it is now, if the window is open.
    void refreshNow();

private:
    void applied();
    void showWindow();

    TForm1& m_form;
    QAction* m_periodic = nullptr;
    QAction* m_capacity = nullptr;
    QAction* m_row = nullptr;
    std::unique_ptr<BoxBallWindow> m_window;
    std::unique_ptr<RowDialog> m_rowDialog;
    std::unique_ptr<CapacityDialog> m_capacityDialog;
    bool m_boxBallShown = false;  // box-ball mode as last seen
};

}  // namespace lattirune

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace lattirune {

class TForm1;
class SolitonsWindow;

// "Exploring part" ▸ "Solitons": the tracker's tracks of the running model
// in a tool window, live while the run goes.
//
// The window's laboratory always follows solitons (a few microseconds a
// tick), so the window opened late, and the batch program's export-tracks,
// see every track of the run so far. The window is shown the tracks at most
// four times a second while the run goes, and at once after anything else
// (the run's end, "Go").
class SolitonsControls : public QObject {
    Q_OBJECT
public:
    explicit SolitonsControls(TForm1& form);
    ~SolitonsControls() override;

    // The window, or nullptr until it was first opened.
    SolitonsWindow* window() { return m_window.get(); }

    void Solitons1Click();
    // Shows the tracks as they are now, if the window is open.
    void refreshNow();

private:
    void applied();

    TForm1& m_form;
    std::unique_ptr<SolitonsWindow> m_window;
    QTimer m_later;
    QElapsedTimer m_sinceShown;
};

}  // namespace lattirune

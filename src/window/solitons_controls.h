#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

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
// (the run's end, "Go"). The window's noise rule goes to the laboratory's
// tracker, and its exports go through the laboratory's export folder and
// parameters line.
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

    // The tracks (or their collisions) of the laboratory's tracker as the
    // window's and the batch program's exports write them: the parameters
    // line first while it is switched on.
    std::string csv(bool tracks) const;

private:
    void applied();
    void exportCsv(bool tracks);
    void exportPlot(bool svg);

    TForm1& m_form;
    std::unique_ptr<SolitonsWindow> m_window;
    QTimer m_later;
    QElapsedTimer m_sinceShown;
};

}  // namespace lattirune

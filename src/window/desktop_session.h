#pragma once

#include <QObject>

#include "window/tool_places.h"

class QMainWindow;
class QSettings;

namespace lattirune {

class TForm1;

// What the laboratory on the desktop remembers from one session to the next
// (QSettings): the places of its windows and tool windows, whether the space-time diagram was
// open, the folder of the last file chosen and the CSV parameters line. The
// batch program and the tests have no session: they start the same every time.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    // Restores what settings hold; saves into them when the window closes.
    DesktopSession(TForm1& form, QSettings& settings);
    ~DesktopSession() override;

    // Before the window is shown: its place, the folder, the switches.
    void restoreBeforeShow();
    // After it is shown: the windows that were open beside it.
    void restoreAfterShow();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& m_form;
    QSettings& m_settings;
    ToolPlaces m_toolPlaces;
};

// Keeps every part of the main window reachable on a screen smaller than it
// (or at a large scale factor): the client area goes into a scroll area, and
// the window is made no larger than the screen's free area. The client area
// keeps its size and layout; only the window around it shrinks.
void fitToScreen(QMainWindow& window);

}  // namespace lattirune

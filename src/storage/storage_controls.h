#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace lattirune {

class TForm1;

// "File" ▸ "Write All" / "Read All" (the state file data.cfg) and the frame
// recorder of "Video" ▸ "Record" / "Stop recording".
class StorageControls : public QObject {
    Q_OBJECT
public:
    explicit StorageControls(TForm1& form);

    // --- State file ----------------------------------------------------------
    void WriteAll1Click() { Button51Click(); }
    void ReadAll1Click() { Button52Click(); }
    // Saves the settings and the profile. The old file is replaced only once
    // the new one is complete, so a failed save keeps the last good state.
    void Button51Click();
    // Loads a file that passes every check, shows it in the panel and asks
    // for a preview; anything else leaves the model alone. Either way the
    // user hears about a failure once.
    void Button52Click();

    // --- Frame recorder ------------------------------------------------------
    // Clears the old frames, makes sure the "video" folder exists and starts
    // writing one frame per tick of Timer2.
    void Record2Click();
    void StopRecording1Click();
    // One frame from the window, then (after most frames) one lattice step.
    void Timer2Timer();
    // Writes the frame now showing into frameFileName; false when it failed,
    // with the reason in *error.
    bool Button14Click(QString* error);
    // Timer2 has been switched off elsewhere (the tick's blow-up guard):
    // the "Stop recording" item follows.
    void recordingStopped();

private:
    void stopRecording(const QString& why);

    TForm1& m_form;
    QAction* m_stopRecording;  // "Stop recording", enabled while Timer2 runs
};

}  // namespace lattirune

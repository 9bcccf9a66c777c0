#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "display/spacetime_record.h"

class QImage;

namespace lattirune {

class TForm1;
class SpaceTimeWindow;

// Keeps the space-time record of the running model and its window.
//
// Every tick that draws the model adds its row, whether the window is open
// or not (a row costs a copy of N values and N table look-ups): the window
// shows the past ticks when it is opened late, and the batch program saves
// the diagram without a window. Preview ticks are rows too, so an example
// shows its starting profile at once; "Go" clears the record, so a run's
// rows start with its first tick. Each row keeps the step the tick ended at
// (the lattice's tickCount, or the box-ball steps since "Go"). Ticks ended
// by the blow-up warning or an arithmetic fault draw nothing and add no row;
// neither do the lattice steps of the frame recorder, which are not ticks.
class SpaceTimeControls : public QObject {
    Q_OBJECT
public:
    explicit SpaceTimeControls(TForm1& form);
    ~SpaceTimeControls() override;

    const SpaceTimeRecord& record() const { return m_record; }
    // The window, or nullptr until it was first opened.
    SpaceTimeWindow* window() { return m_window.get(); }

    // "Exploring part" ▸ "Space-time diagram": shows the window, made on
    // first use, in front.
    void SpaceTime1Click();
    // The window's "Save as PNG…".
    void SavePng1Click();
    // The window's "Export matrix (CSV)…".
    void ExportMatrix1Click();
    // The diagram as saved: see renderSpaceTime.
    QImage picture() const;
    bool savePng(const QString& file, QString* error) const;
    // Every held row as CSV (see SpaceTimeCsv), written whole or not at all.
    bool writeCsv(const QString& file, QString* error) const;

private:
    void recordTick();
    void clear();
    void nameExperiment();

    TForm1& m_form;
    SpaceTimeRecord m_record;
    std::vector<double> m_cells;  // the box-ball row as values
    std::unique_ptr<SpaceTimeWindow> m_window;
};

}  // namespace lattirune

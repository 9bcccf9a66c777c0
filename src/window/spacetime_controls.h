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

// The picture of the laboratory's space-time history and its window.
//
// The laboratory keeps the rows (see Lab::spaceTime): one per tick that
// stepped, with the step the tick ended at (the lattice's tickCount, or the
// box-ball steps since "Go"); "Go" clears them, so a run's rows start with
// its first tick. A preview draws no row, nor do ticks ended by the blow-up
// warning or an arithmetic fault, nor the lattice steps of the frame
// recorder, which are not ticks. After each tick that drew and each "Go"
// the picture catches up with the rows.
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
    // The diagram's colours (map, range, scale), in the window and in every
    // picture of it; the window's "Colours" items show them.
    void setColouring(const ColourSettings& settings);
    const ColourSettings& colouring() const { return m_record.colouring(); }

    // The diagram as saved: see renderSpaceTime.
    QImage picture() const;
    bool savePng(const QString& file, QString* error) const;
    // Every held row as CSV (see SpaceTimeCsv), written whole or not at all.
    bool writeCsv(const QString& file, QString* error) const;

private:
    void followLab();
    void followLabRows();  // the record takes the laboratory's new rows
    void nameExperiment();
    // "Colours" ▸ "Fixed range…" and "Percentile range…": the numbers asked
    // in a small window; false when it was closed without OK.
    bool askFixedRange(ColourSettings& settings);
    bool askPercentile(ColourSettings& settings);

    TForm1& m_form;
    SpaceTimeRecord m_record;
    std::unique_ptr<SpaceTimeWindow> m_window;
};

}  // namespace lattirune

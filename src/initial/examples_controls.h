#pragma once

#include <QObject>

namespace lattirune {

class TForm1;
class RadioGroup;
struct Preset;

// The "EXAMPLES" list: each item puts the whole laboratory into one
// prepared experiment. Every preset runs the same sequence over its row of
// the preset table (initial/presets.h).
class ExamplesControls : public QObject {
    Q_OBJECT
public:
    explicit ExamplesControls(TForm1& form);

    // Runs the preset of the selected item; "No" runs nothing.
    void RadioGroup5Click();

    // The shared first steps: the equation's defaults, 30 sites, scale 100,
    // one step per tick, the square cleared, the term boxes cleared.
    // The travel-time set-ups begin with it too.
    void BeginPreset();

    // The full sequence of one preset.
    void runPreset(const Preset& preset);

    // "1) MAKE Clasters", also run when the window closes.
    void Button17Click();

private:
    void showMarkers();

    TForm1& m_form;
    RadioGroup* m_list = nullptr;
};

}  // namespace lattirune

#include "initial/examples_controls.h"

#include <QCheckBox>
#include <QLabel>

#include "initial/presets.h"
#include "window/form1.h"
#include "window/radio_group.h"

namespace lattirune {

namespace {

// The three term boxes of the parameter panel with the drop flag each one drives.
struct TermBox {
    const char* name;
    bool ModelState::*drop;
    bool Preset::*presetDrop;
};
constexpr TermBox kTermBoxes[] = {
    {"CheckBox2", &ModelState::dropA, &Preset::dropA},
    {"CheckBox3", &ModelState::dropB, &Preset::dropB},
    {"CheckBox4", &ModelState::dropC, &Preset::dropC},
};

}  // namespace

ExamplesControls::ExamplesControls(TForm1& form) : m_form(form) {
    m_list = form.findChild<RadioGroup*>(QStringLiteral("RadioGroup5"));
    if (m_list) connect(m_list, &RadioGroup::clicked, this, &ExamplesControls::RadioGroup5Click);
}

void ExamplesControls::RadioGroup5Click() {
    if (!m_list) return;
    if (const Preset* preset = presetForItem(m_list->itemIndex())) runPreset(*preset);
}

void ExamplesControls::Button17Click() { runPreset(presetTable().front()); }

void ExamplesControls::BeginPreset() {
    ModelState& model = m_form.model();
    BeginPresetModel(model);
    m_form.ClearSquare();
    m_form.LiftStopTick();
    // A box that was checked resets its coefficient as it is cleared here;
    // a row that writes the coefficient again overrides the reset.
    for (const TermBox& box : kTermBoxes) {
        if (auto* check = m_form.findChild<QCheckBox*>(QLatin1String(box.name))) check->setChecked(false);
        model.*box.drop = false;
    }
}

void ExamplesControls::showMarkers() {
    for (const char* name : {"Label58", "Label57"}) {
        if (auto* label = m_form.findChild<QLabel*>(QLatin1String(name))) label->setVisible(true);
    }
}

void ExamplesControls::runPreset(const Preset& preset) {
    ModelState& model = m_form.model();
    if (preset.markers == PresetMarkers::BeforeBegin) showMarkers();
    BeginPreset();
    if (preset.markers == PresetMarkers::AfterTracking) showMarkers();
    if (preset.hideHints) m_form.HideHints();

    // The row's stores; the radio item and the boxes follow them, and their
    // handlers refresh the panel on the way.
    ApplyPresetSettings(model, preset);
    if (auto* cMode = m_form.findChild<RadioGroup*>(QStringLiteral("RadioGroup3")))
        cMode->setItemIndex(preset.smallCMode ? 1 : 0);
    for (const TermBox& box : kTermBoxes) {
        if (!(preset.*box.presetDrop)) continue;
        if (auto* check = m_form.findChild<QCheckBox*>(QLatin1String(box.name))) check->setChecked(true);
    }
    m_form.RefreshParameterPanel();

    BuildPresetProfile(model, preset);
    if (preset.syncSticks) m_form.syncStickSet();

    if (preset.startsRun) {
        // The arrival watch stops this run when the pulse reaches site 25.
        m_form.Button7Click();
    } else {
        m_form.makeReady();
        m_form.requestPreview();
    }
}

}  // namespace lattirune

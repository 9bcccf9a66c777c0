/*
 * Connects menu items to operations on the form's model. The profile and scaling items go through
 * applyProfileTool, which changes the model before it asks for a preview. The two travel-time
 * items share startTravelTime, which loads a complete set-up and starts the timer itself.
 */
#include "explore/explore_controls.h"

#include <QAction>

#include "explore/transforms.h"
#include "initial/examples_controls.h"
#include "window/form1.h"
#include "window/menu_routes.h"
#include "window/radio_group.h"

namespace lattirune {

ExploreControls::ExploreControls(TForm1& form) : m_form(form) {
    static constexpr MenuRoute<ExploreControls> kRoutes[] = {
        {"dettime1", &ExploreControls::dettime1Click},
        {"dettime21", &ExploreControls::dettime21Click},
        {"Smoosing1", &ExploreControls::Smoosing1Click},
        {"Smoosing2", &ExploreControls::Smoosing2Click},
        {"Makeaverage1", &ExploreControls::Makeaverage1Click},
        {"Makeconst1", &ExploreControls::Makeconst1Click},
        {"Makebb1", &ExploreControls::Makebb1Click},
        {"N21", &ExploreControls::N21Click},
        {"N22", &ExploreControls::N22Click},
    };
    connectMenuRoutes(m_form, this, kRoutes);
}

QAction* ExploreControls::action(const char* name) const {
    return m_form.findChild<QAction*>(QString::fromLatin1(name));
}

void ExploreControls::dettime1Click() { startTravelTime(TravelTimeItem::SinglePulse); }

void ExploreControls::dettime21Click() { startTravelTime(TravelTimeItem::PulsePair); }

void ExploreControls::startTravelTime(TravelTimeItem item) {
    ModelState& model = m_form.model();
    m_form.examples().BeginPreset();

    // Sets smallCMode directly, since the radio group's handler stays silent when its item is
    // already selected. The 10 steps per tick written here must last until the panel is refreshed;
    // the change to 1 comes after that.
    ArmTravelTime(model);
    if (auto* mode = m_form.findChild<RadioGroup*>(QStringLiteral("RadioGroup3"))) {
        mode->setItemIndex(1);  // "c SMALL"; its handler runs only if the selection changes
    }
    // Follows the radio group so that these values replace whatever its handler may have written
    // to the same fields, and precedes the refresh so that the panel can show them.
    SetTravelTimeEquation(model);
    m_form.RefreshParameterPanel();

    PlaceTravelTimePulses(model, item);
    m_form.syncStickSet();

    // The "Speed =" edit keeps showing 10, but the measurement counts single
    // steps so the arrival is timed to the step.
    model.stepsPerTick = 1;
    // The timer is enabled last, after these calls, so the first tick finds the pulses and the
    // step count in place.
    m_form.LiftStopTick();
    m_form.makeReady();
    // previewPending is false: the first tick already advances the pulse.
    m_form.Timer1().setEnabled(true);
}

void ExploreControls::applyProfileTool(void (*tool)(ModelState&), bool rescalesEquation) {
    tool(m_form.model());
    if (rescalesEquation) m_form.RefreshParameterPanel();
    m_form.requestPreview();
}

void ExploreControls::Smoosing1Click() { applyProfileTool(&SmoothingPass); }

void ExploreControls::Smoosing2Click() { applyProfileTool(&SmoothRepeatedly); }

void ExploreControls::Makeaverage1Click() { applyProfileTool(&MakeAverage); }

void ExploreControls::Makeconst1Click() { applyProfileTool(&MakeConstant); }

void ExploreControls::Makebb1Click() {
    // A missing item counts as unchecked and gives +1. Unlike the profile tools, this requests no
    // preview.
    const QAction* item = action("Makebb1");
    m_form.model().flowSign = item && item->isChecked() ? -1 : 1;
}

void ExploreControls::N21Click() { applyProfileTool(&ScaleUp, true); }

void ExploreControls::N22Click() { applyProfileTool(&ScaleDown, true); }

}  // namespace lattirune

#pragma once

#include <QObject>

#include "explore/travel_time.h"

class QAction;

namespace lattirune {

class TForm1;
struct ModelState;

// The "Exploring part" menu: the two travel-time set-ups, the profile tools,
// the reversal of flow and the rescaling of the equation. The profile tools
// end in a preview request, so a tool used during a run shows its result and
// leaves the run stopped after that one tick.
// "Show graph A(y)" needs no handler here: Qt toggles its check mark, and the
// stop operation reads it.
class ExploreControls : public QObject {
    Q_OBJECT
public:
    explicit ExploreControls(TForm1& form);

    void dettime1Click();   // "det. time"
    void dettime21Click();  // "det time (2)"
    void Smoosing1Click();
    void Smoosing2Click();
    void Makeaverage1Click();
    void Makeconst1Click();
    // Runs after Qt has toggled the item's check: the flow follows the check.
    void Makebb1Click();
    void N21Click();  // "* 2 "
    void N22Click();  // "/ 2"

private:
    void startTravelTime(TravelTimeItem item);
    // Runs a tool on the model, refreshes the panel when the tool rescaled the
    // equation, and shows the result in one preview tick.
    void applyProfileTool(void (*tool)(ModelState&), bool rescalesEquation = false);
    QAction* action(const char* name) const;

    TForm1& m_form;
};

}  // namespace lattirune

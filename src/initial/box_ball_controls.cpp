#include "initial/box_ball_controls.h"

#include <QAction>

#include "initial/box_ball_patterns.h"
#include "window/form1.h"

namespace lattirune {

BoxBallControls::BoxBallControls(TForm1& form) : m_form(form) {
    for (const BoxBallPattern& pattern : boxBallPatterns()) {
        if (auto* action = form.findChild<QAction*>(QLatin1String(pattern.action))) {
            connect(action, &QAction::triggered, this, [this, &pattern] { runPattern(pattern); });
        }
    }
}

void BoxBallControls::N2X11Click() { runPattern(boxBallPatterns().front()); }

void BoxBallControls::runPattern(const BoxBallPattern& pattern) {
    // The pattern does not look at the automaton's switch: with it off the
    // cells wait for it to be switched on.
    FillPattern(m_form.model(), pattern);
    m_form.makeReady();
    m_form.requestPreview();
}

void BoxBallControls::FormMouseDown(int x, int /*y*/) {
    if (!m_form.boxBallMode()) return;
    // A click past the 1024 cells changes no cell but still gives its preview tick.
    ToggleCellAt(m_form.model(), x);
    m_form.requestPreview();
}

}  // namespace lattirune

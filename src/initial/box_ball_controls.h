#pragma once

#include <QObject>

namespace lattirune {

class TForm1;
struct BoxBallPattern;

// The starting patterns of the "Jap. work" menu and the cell clicks of the
// box-ball automaton.
class BoxBallControls : public QObject {
    Q_OBJECT
public:
    explicit BoxBallControls(TForm1& form);

    // "2 X 1", the pattern every switch-on of the automaton starts with.
    void N2X11Click();

    // A press on the bare client area: with the automaton on, toggles the
    // cell under x and shows it in one preview tick.
    void FormMouseDown(int x, int y);

private:
    void runPattern(const BoxBallPattern& pattern);

    TForm1& m_form;
};

}  // namespace lattirune

#pragma once

#include <QString>

class QObject;
class QWidget;

namespace lattirune {

// Puts a tooltip on every control and menu item of the window, in plain
// words: what it does, and what the letters mean. Menus show their items'
// tooltips.
void applyControlHelp(QWidget& window);

// The control as the status bar and the undo history name it: its caption,
// or a short description where the caption alone says little ("Add" of the
// step row is "Add step").
QString controlName(const QObject* control);

}  // namespace lattirune

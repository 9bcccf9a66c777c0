#pragma once

#include <QAction>
#include <cstddef>

#include "ui_form1.h"

namespace lattirune {

// A menu item of the main window and the handler it runs.
template <class Receiver>
struct MenuRoute {
    QAction* Ui::TForm1::*action;
    void (Receiver::*handler)();
};

// Runs each handler when its item is chosen (`triggered`, so a check mark set
// from code runs nothing).
template <class Receiver, std::size_t N>
void connectMenuRoutes(Ui::TForm1& ui, Receiver* receiver, const MenuRoute<Receiver> (&routes)[N]) {
    for (const MenuRoute<Receiver>& route : routes)
        QObject::connect(ui.*route.action, &QAction::triggered, receiver, route.handler);
}

}  // namespace lattirune

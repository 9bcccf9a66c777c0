#pragma once

#include <QAction>
#include <QWidget>
#include <cstddef>

namespace lattirune {

// A menu item of the main window, by designer name, and the handler it runs.
template <class Receiver>
struct MenuRoute {
    const char* action;
    void (Receiver::*handler)();
};

// Runs each handler when its item is chosen (`triggered`, so a check mark set
// from code runs nothing). A route to an item the window lacks is a
// programming error that must not pass unnoticed.
template <class Receiver, std::size_t N>
void connectMenuRoutes(QWidget& window, Receiver* receiver, const MenuRoute<Receiver> (&routes)[N]) {
    for (const MenuRoute<Receiver>& route : routes) {
        auto* item = window.findChild<QAction*>(QString::fromLatin1(route.action));
        if (!item) qFatal("no menu item %s", route.action);
        QObject::connect(item, &QAction::triggered, receiver, route.handler);
    }
}

}  // namespace lattirune

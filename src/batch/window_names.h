#pragma once

#include <QString>
#include <string>

#include "batch/script_checker.h"

class QAction;
class QWidget;

namespace lattirune {
class TForm1;
}

namespace lattirune::batch {

// A script names the window's controls by their designer names; this is the
// one place where such a name becomes the control.

QWidget* findWidget(TForm1& form, const std::string& name);
QAction* findAction(TForm1& form, const std::string& name);
// The QAction that stands for a menu item or a menu's title.
QAction* actionOf(TForm1& form, const std::string& name);

// A menu item can be seen (or used) only when its whole chain of menus up
// to the menu bar can.
bool actionShown(const QAction* action);
bool actionEnabled(const QAction* action);

// A caption as the user sees it: "&" marks the mnemonic, "&&" shows one "&".
QString shownCaption(const QString& caption);

// What the checker learns of the window: the kind of each named control.
class WindowCatalog : public ControlCatalog {
public:
    explicit WindowCatalog(TForm1& form) : m_form(form) {}

    ControlKind kindOf(const std::string& name) const override;
    int itemCount(const std::string& name) const override;
    int clientWidth() const override;
    int clientHeight() const override;

private:
    TForm1& m_form;
};

}  // namespace lattirune::batch

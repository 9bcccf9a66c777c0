/*
 * Turns script names into the window's widgets and actions, and works out whether a user could see
 * or use a menu entry. Widgets and menu items are different kinds of Qt object, so a lookup that
 * accepts both tries the widgets first and then the actions. WindowCatalog offers the same lookups
 * to the checker and keeps a reference to the form, which must outlive it.
 */
#include "batch/window_names.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "display/client_area.h"
#include "window/form1.h"
#include "window/radio_group.h"
#include "window/up_down.h"

namespace lattirune::batch {

namespace {

QString qName(const std::string& name) { return QString::fromStdString(name); }

// The action itself, the menu it sits in, that menu's own item in its
// parent, and so on up to the menu bar.
bool actionReachable(const QAction* action, bool (*test)(const QAction*), bool (*testBar)(const QWidget*)) {
    // An item that fails the test itself ends the search at once. One that sits in no menu or bar
    // also gives false, since true comes only from a passing widget at the top of a chain.
    if (!test(action)) return false;
    for (QObject* place : action->associatedObjects()) {
        // A QMenu is also a QWidget, so it has to be tested first: a closed menu is not visible,
        // and testBar would turn down its items. One passing chain is enough.
        if (auto* menu = qobject_cast<QMenu*>(place)) {
            if (actionReachable(menu->menuAction(), test, testBar)) return true;
        } else if (auto* widget = qobject_cast<QWidget*>(place)) {
            if (testBar(widget)) return true;
        }
    }
    return false;
}

}  // namespace

QWidget* findWidget(TForm1& form, const std::string& name) { return form.findChild<QWidget*>(qName(name)); }

QAction* findAction(TForm1& form, const std::string& name) { return form.findChild<QAction*>(qName(name)); }

QAction* actionOf(TForm1& form, const std::string& name) {
    if (auto* menu = qobject_cast<QMenu*>(findWidget(form, name))) return menu->menuAction();
    return findAction(form, name);
}

bool actionShown(const QAction* action) {
    return actionReachable(
        action, [](const QAction* a) { return a->isVisible(); },
        [](const QWidget* w) { return w->isVisible(); });
}

bool actionEnabled(const QAction* action) {
    return actionReachable(
        action, [](const QAction* a) { return a->isEnabled(); },
        [](const QWidget* w) { return w->isVisible() && w->isEnabled(); });
}

QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // In "A&&B" the first mark sees the second, adds one "&" and skips the pair, which
            // gives "A&B". "&File" gives "File", and a single "&" at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') shown += u'&';
            ++i;
            if (i < caption.size() && caption[i] != u'&') shown += caption[i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

ControlKind WindowCatalog::kindOf(const std::string& name) const {
    if (QWidget* widget = findWidget(m_form, name)) {
        // Order matters here: RadioGroup comes before QGroupBox, so one that is also a group box
        // keeps its own kind, and the plain Widget answer comes last.
        if (qobject_cast<QMenu*>(widget)) return ControlKind::Menu;
        if (qobject_cast<QLineEdit*>(widget)) return ControlKind::Edit;
        if (qobject_cast<QAbstractButton*>(widget)) return ControlKind::Button;
        if (qobject_cast<RadioGroup*>(widget)) return ControlKind::RadioGroup;
        if (qobject_cast<QGroupBox*>(widget)) return ControlKind::GroupBox;
        if (qobject_cast<QLabel*>(widget)) return ControlKind::Label;
        if (qobject_cast<UpDown*>(widget)) return ControlKind::UpDown;
        return ControlKind::Widget;
    }
    if (findAction(m_form, name)) return ControlKind::MenuItem;
    return ControlKind::Missing;
}

int WindowCatalog::itemCount(const std::string& name) const {
    auto* group = qobject_cast<RadioGroup*>(findWidget(m_form, name));
    // The cast passes a null through, so a missing name and another kind of control both count 0
    // items.
    return group ? group->count() : 0;
}

int WindowCatalog::clientWidth() const { return m_form.clientArea().width(); }
int WindowCatalog::clientHeight() const { return m_form.clientArea().height(); }

}  // namespace lattirune::batch

#include "batch/control_list.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <map>
#include <vector>

#include "batch/aliases.h"
#include "batch/window_names.h"
#include "window/form1.h"
#include "window/radio_group.h"
#include "window/up_down.h"

namespace lattirune::batch {

namespace {

std::string quoted(const QString& text) {
    std::string out(1, '"');
    out += text.toStdString();
    out += '"';
    return out;
}

struct Group {
    const char* heading;
    std::vector<std::string> lines;
};

// The readable names of one control, "  (Go)".
std::string aliasesOf(const QString& name) {
    std::string names;
    for (const Alias& alias : aliasTable()) {
        if (alias.item < 0 &&
            QString::fromUtf8(alias.control.data(), qsizetype(alias.control.size())) == name) {
            names += names.empty() ? "  (" : ", ";
            names += alias.name;
        }
    }
    return names.empty() ? names : names + ")";
}

std::string line(const QString& name, const std::string& caption, bool reachable) {
    std::string text = "  " + name.toStdString();
    if (text.size() < 22) text.resize(22, ' ');
    text += ' ' + caption + aliasesOf(name);
    if (!reachable) text += "  [hidden]";
    return text;
}

bool shownToUser(const QWidget* widget) { return widget->isVisibleTo(widget->window()); }

}  // namespace

std::string controlList(TForm1& form) {
    form.renderNow();  // the labels' texts are listed
    Group buttons{"Buttons and check boxes (click NAME):", {}};
    Group items{"Menu items (click NAME):", {}};
    Group edits{"Edits (type, keys, clear NAME):", {}};
    Group groups{"Radio groups (select NAME INDEX), with their items:", {}};
    Group spinners{"Up-downs (spin NAME up|down):", {}};
    Group texts{"Labels, group boxes and menus (print NAME):", {}};

    for (QWidget* widget : form.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        const bool reachable = shownToUser(widget);
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            texts.lines.push_back(
                line(name, quoted(shownCaption(menu->title())) + " (menu)", menu->menuAction()->isVisible()));
        } else if (widget->window() != &form) {
            continue;  // the controls of the credit windows and the guide are not the laboratory's
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            const QString tip = edit->toolTip();
            edits.lines.push_back(line(
                name, quoted(edit->text()) + (tip.isEmpty() ? "" : "  " + tip.toStdString()), reachable));
        } else if (qobject_cast<RadioGroup*>(widget->parentWidget()) ||
                   qobject_cast<UpDown*>(widget->parentWidget())) {
            continue;  // an item of its group or an arrow of its up-down, reached through them
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            buttons.lines.push_back(line(name, quoted(shownCaption(button->text())), reachable));
        } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
            groups.lines.push_back(line(name, quoted(group->title()), reachable));
            for (int i = 0; i < group->count(); ++i) {
                groups.lines.push_back("      " + std::to_string(i) + "  " + quoted(group->items()[i]));
            }
        } else if (qobject_cast<UpDown*>(widget)) {
            spinners.lines.push_back(line(name, "", reachable));
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            texts.lines.push_back(line(name, quoted(box->title()), reachable));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts.lines.push_back(line(name, quoted(label->text()), reachable));
        }
    }
    for (QAction* action : form.findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (name.isEmpty() || action->isSeparator() || action->menu()) continue;
        std::string where;
        for (QObject* place : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(place))
                where = shownCaption(menu->title()).toStdString() + " > ";
        }
        items.lines.push_back(line(name, where + quoted(shownCaption(action->text())), action->isVisible()));
    }

    std::string out =
        "\nControls of the window, by designer name, with their captions (or texts)\n"
        "and readable names; [hidden] ones are out of a user's reach:\n";
    for (const Group* group : {&buttons, &items, &edits, &groups, &spinners, &texts}) {
        out.append("\n").append(group->heading).append("\n");
        for (const std::string& text : group->lines) out += text + "\n";
    }
    out += "\nExamples by name (click NAME selects the item of RadioGroup5):\n";
    std::map<int, std::string> examples;
    for (const Alias& alias : aliasTable()) {
        if (alias.item < 0) continue;
        std::string& names = examples[alias.item];
        names += names.empty() ? "" : ", ";
        const bool blank = alias.name.find(' ') != std::string_view::npos;
        if (blank) names += '"';
        names += alias.name;
        if (blank) names += '"';
    }
    for (const auto& [item, names] : examples) out += "  " + std::to_string(item) + "  " + names + "\n";
    return out;
}

}  // namespace lattirune::batch

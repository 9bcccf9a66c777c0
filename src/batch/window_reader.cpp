/*
 * Reads one value from the window or its laboratory and returns it as text for a print command.
 * The item's kind picks the source: a model field, a control, a timer, the chart series or the
 * box-ball readout. Controls are found by name through the helpers in window_names, which also
 * decide whether a menu entry counts as shown or enabled. The item must have been checked
 * beforehand, because several branches use the control as the expected type without testing it.
 */
#include "batch/window_reader.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>

#include "batch/model_fields.h"
#include "batch/window_names.h"
#include "display/sum_chart.h"
#include "model/number_text.h"
#include "window/form1.h"
#include "window/lab_timer.h"
#include "window/radio_group.h"
#include "window/up_down.h"

namespace lattirune::batch {

namespace {

// The blank goes in front of each number but the first: 3 and 1 give "3 1", and an empty list
// gives an empty string.
std::string joined(const std::vector<int>& numbers) {
    std::string out;
    for (const int n : numbers) {
        if (!out.empty()) out += ' ';
        out += std::to_string(n);
    }
    return out;
}

}  // namespace

std::string readPrintItem(TForm1& form, const PrintItem& item) {
    // Rendering comes before any read, so whatever it updates is already in the value returned.
    form.renderNow();
    std::string value;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    // Stays null for items that name no control, and for plain menu items, which are actions and
    // not widgets. The branches below then turn to findAction or actionOf.
    QWidget* widget = item.control.empty() ? nullptr : findWidget(form, item.control);

    switch (item.what) {
        case PrintWhat::Field:
            value = item.field->print(form.model());
            break;
        case PrintWhat::Text: {
            QString text;
            // Captions go through shownCaption to lose their mnemonic marks, while the text of an
            // edit field or a label is returned as it stands, with any "&" kept.
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                text = shownCaption(menu->title());
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                text = edit->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = shownCaption(button->text());
            } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
                text = shownCaption(box->title());
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
            } else if (QAction* action = findAction(form, item.control)) {
                text = shownCaption(action->text());
            }
            value = text.toStdString();
            break;
        }
        case PrintWhat::Visible:
            // The action is asked first because a menu is also a widget, one that is visible only
            // while it is popped up. Its action tells whether its title can be seen.
            if (QAction* action = actionOf(form, item.control)) {
                value = flag(actionShown(action));
            } else {
                value = flag(widget->isVisible());
            }
            break;
        case PrintWhat::Enabled:
            if (QAction* action = actionOf(form, item.control)) {
                value = flag(actionEnabled(action));
            } else {
                // Qt reports a widget as disabled when a parent is disabled, so this covers the
                // containers too.
                value = flag(widget->isEnabled());
            }
            break;
        case PrintWhat::Checked:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                value = flag(button->isChecked());
            } else {
                value = flag(findAction(form, item.control)->isChecked());
            }
            break;
        case PrintWhat::Index:
            value = std::to_string(qobject_cast<RadioGroup*>(widget)->itemIndex());
            break;
        case PrintWhat::Position:
            value = std::to_string(qobject_cast<UpDown*>(widget)->position());
            break;
        case PrintWhat::TimerEnabled:
        case PrintWhat::TimerInterval: {
            // Any control name other than "Timer2" reads Timer1.
            LabTimer& timer = item.control == "Timer2" ? form.Timer2() : form.Timer1();
            value = item.what == PrintWhat::TimerEnabled ? flag(timer.isEnabled())
                                                         : std::to_string(timer.interval());
            break;
        }
        case PrintWhat::Series: {
            // Points come out as "x,y" pairs with a blank between them, in series order. An empty
            // series gives an empty string.
            const QList<QPointF> points = form.chart().series()->points();
            for (qsizetype i = 0; i < points.size(); ++i) {
                if (i > 0) value += ' ';
                value += formatRoundTrip(points[i].x()) + ',' + formatRoundTrip(points[i].y());
            }
            break;
        }
        case PrintWhat::SeriesCount:
            value = std::to_string(form.chart().series()->count());
            break;
        case PrintWhat::Solitons: {
            const BoxBallReadout readout = form.lab().boxBallReadout();
            // The "none: " prefix tells a row whose content could not be determined from one whose
            // content is an empty list, which prints as an empty string.
            value =
                readout.contentProblem.empty() ? joined(readout.content) : "none: " + readout.contentProblem;
            break;
        }
        case PrintWhat::Balls:
            value = std::to_string(form.lab().boxBallReadout().balls);
            break;
    }
    return value;
}

}  // namespace lattirune::batch

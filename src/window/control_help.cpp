/*
 * Holds the help texts of the window in two static tables and turns controls into readable names.
 * One pass over the tables hangs the tooltips on widgets, actions and radio buttons, which are
 * found by their object names. The naming function reads the first table too, but falls back on
 * the control's own caption or chosen item where the table gives no name. The object name is thus
 * the only link between a row and its control: renaming a control in the form without changing its
 * row loses both its tip and its name, without an error.
 */
#include "window/control_help.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QWidget>

#include "window/radio_group.h"

namespace lattirune {

namespace {

// One row of help for one control. The tip is always set, while the name is optional because many
// captions already say enough.
struct Help {
    // Compared exactly and with regard to case, and kept in plain ASCII, since it is read as
    // Latin-1.
    const char* control;  // designer name
    // Two controls may share a name: Edit12 and UpDown3 are both "Speed", so typing a value and
    // clicking the arrows read as the same kind of change.
    const char* name;     // for the status bar and the undo history; nullptr: the caption
    // Read as UTF-8, because many tips hold signs such as the multiplication sign or a superscript
    // two.
    const char* tip;
};

// The order of the rows is free, but a control name should appear once: the name lookup stops at
// the first match, while the tooltip pass goes through all rows and leaves the last tip standing.
// Two rows as examples: Button49 gets a tooltip and is called "Scale +", whereas Button7 has
// nullptr for a name, so it gets a tooltip and is called by its caption. The factors, ranges and
// shortcuts in the tips are plain text tied to nothing, so a change in the laboratory's behaviour
// has to be carried over here by hand.
const Help kHelp[] = {
    // MANAGE.
    {"Button7", nullptr, "Start a run from the profile shown; the step count and S(t) start again (F5)"},
    {"Button2", nullptr,
     "Stop the run and plot S(t), the sum of the profile at every tick, in the chart (Esc or F6)"},
    {"Edit21", "Points", "N, the number of sites of the ring, 1 to 199; a new value clears the square"},
    {"Edit12", "Speed", "Lattice steps made at every tick of the run"},
    {"UpDown3", "Speed", "One lattice step per tick more or fewer (0 to 1000)"},
    {"Edit23", "Delay", "Milliseconds between two ticks of the run; 0 stops the ticks"},
    {"Edit20", "Baseline C", "Baseline: this value is taken off every y before it is drawn"},
    {"Edit1", "Scale A*", "Drawing scale: pixels per unit of y"},
    {"Button49", "Scale +", "Drawing scale \u00d7 1.5"},
    {"Button50", "Scale -", "Drawing scale \u00f7 1.5, never below 1"},
    {"Label5", nullptr, "Steps made since Go (after a travel-time run: the steps the pulse took)"},
    {"Label9", nullptr, "S, the sum of the profile y(0) + \u2026 + y(N-1)"},
    {"RadioGroup5", nullptr, "Prepared experiments: choose one, then press Go"},
    {"Chart3", nullptr,
     "After Stop: S(t), the sum of the profile at every tick of the run; "
     "with \"Show graph A(y)\" checked, ln y over the sites"},
    // INITIAL: the profile builder.
    {"Button75", "Clear profile", "Set every y to 0"},
    {"Button76", "Smooth profile",
     "Smooth once: every y becomes the mean of itself and its two neighbours (\u00d7 0.9999999)"},
    {"Edit18", "Constant level",
     "The constant level C; also the left half of the step and the start of the ramp"},
    {"Button77", "Add constant", "Make every y the constant level C"},
    {"Edit19", "Step level", "The right half of the step and the end of the ramp"},
    {"Button78", "Add step", "Make a step: C on the left half of the ring, this level on the right half"},
    {"Button79", "Add ramp", "Make a ramp rising from C at site 0 towards this level"},
    {"Edit24", "Noise sites", "How many sites, from site 0 on, get noise"},
    {"Edit25", "Noise size", "100 \u00d7 the largest noise added to one site (50 adds up to 0.5)"},
    {"Button57", "Add noise", "Add random noise to the first sites; the run is ready to go"},
    {"Button27", "Random sticks",
     "Make the profile of six sticks (2.25, 1.5, 2, 1, 0.5, 0.26) at random sites"},
    {"Button56", "Add sticks", "Add the six sticks of the table below to the profile"},
    {"Button28", "One random stick",
     "Put one stick (2.25) at a random site among the first 30 into the table below"},
    {"Button29", "Two random sticks",
     "Put two sticks (2.25, 2) at random sites among the first 30 into the table below"},
    {"Button33", "Three random sticks",
     "Put three sticks (2.25, 2, 1.5) at random sites among the first 30 into the table below"},
    {"Button58", "Negate sticks", "Turn every stick height of the table upside down"},
    {"Button54", "Shrink sticks", "Stick heights \u00d7 10/13; a height below 2 removes its stick"},
    {"Button55", "Grow sticks", "Stick heights \u00d7 1.3"},
    {"Edit4", "Stick 1 site", "Site of stick 1; -1: no stick"},
    {"Edit5", "Stick 2 site", "Site of stick 2; -1: no stick"},
    {"Edit6", "Stick 3 site", "Site of stick 3; -1: no stick"},
    {"Edit7", "Stick 4 site", "Site of stick 4; -1: no stick"},
    {"Edit14", "Stick 5 site", "Site of stick 5; -1: no stick"},
    {"Edit16", "Stick 6 site", "Site of stick 6; -1: no stick"},
    {"Edit8", "Stick 1 height", "Height of stick 1 in hundredths (225 is 2.25); below 2 means no stick"},
    {"Edit9", "Stick 2 height", "Height of stick 2 in hundredths (225 is 2.25); below 2 means no stick"},
    {"Edit10", "Stick 3 height", "Height of stick 3 in hundredths (225 is 2.25); below 2 means no stick"},
    {"Edit11", "Stick 4 height", "Height of stick 4 in hundredths (225 is 2.25); below 2 means no stick"},
    {"Edit15", "Stick 5 height", "Height of stick 5 in hundredths (225 is 2.25); below 2 means no stick"},
    {"Edit17", "Stick 6 height", "Height of stick 6 in hundredths (225 is 2.25); below 2 means no stick"},
    // Explore equation: y(n) += s\u00b7(a\u00b7y\u00b2 + b\u00b7y + c)\u00b7(y(n-1) - y(n+1)).
    {"Image1", nullptr,
     "The lattice update: each tick adds (a\u00b7y\u00b2 + b\u00b7y + c)\u00b7(left neighbour - right "
     "neighbour) to every y"},
    {"Image2", nullptr, "A new y below 0 is set to 0"},
    {"CheckBox1", "Keep negatives", "Keep values below 0; normally a new y below 0 is set to 0"},
    {"RadioGroup4", nullptr, "The factor by which < and > multiply or divide a coefficient"},
    {"Label38", nullptr, "a, the coefficient of y\u00b2 in the speed a\u00b7y\u00b2 + b\u00b7y + c"},
    {"Label39", nullptr, "b, the coefficient of y in the speed a\u00b7y\u00b2 + b\u00b7y + c"},
    {"Label40", nullptr, "c, the constant term of the speed a\u00b7y\u00b2 + b\u00b7y + c"},
    {"CheckBox2", "Term a", "Switch the a\u00b7y\u00b2 term off; switching it on again starts a at 0.1"},
    {"Button32", "a = -a", "a = -a"},
    {"Button31", "a <", "a divided by the factor chosen in <>"},
    {"Button30", "a >", "a multiplied by the factor chosen in <>"},
    {"Button42", "a: D=0", "Solve for a so that D = b\u00b7b - 4ac = 0"},
    {"CheckBox3", "Term b", "Switch the b\u00b7y term off; switching it on again starts b at 0.01"},
    {"Button36", "b = -b", "b = -b"},
    {"Button38", "b <", "b divided by the factor chosen in <>"},
    {"Button39", "b >", "b multiplied by the factor chosen in <>"},
    {"Button43", "b: D=0", "Solve for b (the negative root) so that D = b\u00b7b - 4ac = 0"},
    {"CheckBox4", "Term c", "Switch the c term off; switching it on again starts c at 0.01"},
    {"Button37", "c = -c", "c = -c"},
    {"Button40", "c <", "c divided by the factor chosen in <>"},
    {"Button41", "c >", "c multiplied by the factor chosen in <>"},
    {"Button44", "c: D=0", "Solve for c so that D = b\u00b7b - 4ac = 0"},
    {"RadioGroup3", nullptr, "Normal form: b and c as numbers; small-c form: b = 1/n and c = exp(-k)"},
    {"Edit3", "n", "n of the small-c form, b = 1/n"},
    {"UpDown1", "n", "n one more or one less (1 to 1000)"},
    {"Edit2", "k", "k of the small-c form, c = exp(-k): a tiny c for a large k"},
    {"UpDown2", "k", "k one more or one less (0 to 1000)"},
    {"Label26", nullptr, "D = b\u00b7b - 4ac, the discriminant of a\u00b7y\u00b2 + b\u00b7y + c"},
    // Menus.
    {"WriteAll1", nullptr, "Save the settings and the profile to data.cfg in the working folder (Ctrl+S)"},
    {"ReadAll1", nullptr, "Load data.cfg from the working folder; a, b and c are not in it (Ctrl+O)"},
    {"ExportProfile1", nullptr, "Write the profile (in box-ball mode the cells) as a CSV table"},
    {"ExportSums1", nullptr, "Write S(t) of the last run as a CSV table"},
    {"SaveWindowPicture1", nullptr, "Save the window's drawing area as a PNG picture"},
    {"ExportChartFigure1", nullptr,
     "Save the chart S(t) as shown, as a PNG at a chosen resolution, SVG or PDF"},
    {"ExportSquareFigure1", nullptr,
     "Save the drawing square with its numbers, as a PNG at a chosen resolution, SVG or PDF"},
    {"RecordVideo1", nullptr,
     "Film the run (the square, the space-time diagram or the whole window) as MP4, WebM or an animated GIF"},
    {"StopVideo1", nullptr, "Finish the film: the file is complete and plays"},
    {"dettime1", nullptr,
     "Travel time: a pulse of 1.95 starts at site 0; the run stops when it reaches site 25 "
     "and Nsteps= shows how many steps it took"},
    {"dettime21", nullptr, "Travel time with a second, taller pulse (2.11) three sites behind the first"},
    {"Smoosing1", nullptr, "Smooth the profile once: every y becomes 0.33 \u00d7 (left + itself + right)"},
    {"Smoosing2", nullptr, "Smooth the profile 100 times; about a third of its sum remains"},
    {"Makeaverage1", nullptr, "Make every y the mean of the profile"},
    {"Makeconst1", nullptr, "Make every y the noise size of INITIAL \u00f7 100 (0.5 at first)"},
    {"Makebb1", nullptr, "Reverse the flow: the whole update changes sign and the waves run the other way"},
    {"N21", nullptr,
     "Let the profile stand for twice its amplitude: a \u00d7 4, b \u00d7 2, n \u00f7 2, "
     "drawing scale \u00d7 2; the run itself goes on the same"},
    {"N22", nullptr,
     "Let the profile stand for half its amplitude: a \u00f7 4, b \u00f7 2, n \u00d7 2, "
     "drawing scale \u00f7 2"},
    {"Showgraph1", nullptr, "When checked, Stop plots ln y over the sites instead of S(t)"},
    {"SpaceTime1", nullptr,
     "A heat map of the whole run, in which solitons leave straight tracks: zoom, measure speeds, "
     "export the matrix"},
    {"Sweep1", nullptr,
     "Run one experiment for every value of a parameter (or pair of two) on all cores: "
     "travel time, sum, peaks and soliton speeds as a plot, a table and a CSV file"},
    {"Solitons1", nullptr,
     "The solitons the laboratory follows: amplitude, speed, collisions, and speed over amplitude"},
    {"SolitaryWave1", nullptr,
     "Compute the lattice's own solitary wave of the present equation for a peak height and place it "
     "on the ring as a new experiment: it travels at its computed speed without shedding"},
    {"Havecellsoliton1", nullptr,
     "Switch to the box-ball automaton: 50 boxes, one tick a second; "
     "a click in the square puts or takes a ball"},
    {"N2X11", nullptr, "Balls in blocks of 2 and 1"},
    {"N3X11", nullptr, "Balls in blocks of 3 and 1"},
    {"N4X311", nullptr, "Blocks of 4 and 3 balls, one empty box apart"},
    {"N4X32", nullptr, "Blocks of 4 and 3 balls, three empty boxes apart"},
    {"N4X31", nullptr, "Blocks of 4 and 3 balls, four empty boxes apart"},
    {"x1", nullptr, "Balls in blocks of 3, 2 and 1"},
    {"N4X3X2X11", nullptr, "Balls in blocks of 4, 3, 2 and 1"},
    {"random1", nullptr, "Does nothing yet"},
    {"Periodicrow1", nullptr,
     "Close the row into a ring: balls leaving the last box come back in the first "
     "(the row needs fewer balls than half its boxes)"},
    {"Carriercapacity1", nullptr,
     "How many balls the carrier can hold while it sweeps the row; unbounded is the plain step"},
    {"Enterrow1", nullptr, "Type a row as 0 and 1, as . and o, or as run lengths such as 2 2 2 1 2"},
    {"Solitoncontent1", nullptr,
     "The ball count, the soliton content as a Young diagram and the carrier's load of the last step"},
    {"Record2", nullptr,
     "Record the top left of the window into the folder video, one numbered picture every 200 ms"},
    {"StopRecording1", nullptr, "Stop writing pictures"},
    {"About1", nullptr, "Who made Lattirune, and its version"},
};

// Items of the radio groups, in order.
struct ItemHelp {
    // Object name of the RadioGroup whose buttons get the tips. The same group may also have a row
    // in kHelp, which gives the tip of the group as a whole.
    const char* group;
    // The list only refers to its strings' array. That array lives as long as kItemHelp because it
    // is written in place in the table's initializer; a list assigned later from a braced
    // temporary would be left dangling.
    std::initializer_list<const char*> tips;
};

// Tips and buttons are matched by position alone. In RadioGroup5 the 17 tips go to buttons 0 to
// 16, so the timed pulse of 1.95, fifth in the list, belongs to button 4. An example inserted in
// the middle of the group needs its tip at the same place here, or each later button shows its
// neighbour's text.
const ItemHelp kItemHelp[] = {
    {"RadioGroup5",
     {"Nothing; a click on the example already chosen starts it again",
      "Noise on the first sites grows into clusters of pulses",
      "Three tiny pulses grow out of almost nothing",
      "A small pulse in front holds back a bigger one behind it",
      "Times one pulse of 1.95 from site 0 to site 25: the run stops by itself and Nsteps= shows the steps",
      "The same with a second pulse of 2.13 at site 27",
      "Six pulses at random sites of 50: they sort themselves by height and pass through each other",
      "Six pulses among the first 30 sites, smoothed once",
      "A pulse of 2 catches up with a pulse of 1 on a ring of 11 sites",
      "Six pulses from 1.3 down to 0.8 at every second site", "A pulse of 2 runs through five pulses of 1",
      "Six small pulses: the small-amplitude limit, close to the Korteweg\u2013de Vries equation",
      "A dip and a bump on a slowly rising level: dark and light solitons",
      "A dip in a constant level: a dark soliton", "A spike and a hump on a constant level",
      "One tiny stick of 0.02: see what grows from it",
      "Random values on 20 sites with the a and b terms off"}},
    {"RadioGroup3",
     {"Normal form: b and c are the numbers shown", "Small-c form: b = 1/n and c = exp(-k), from n and k"}},
    {"RadioGroup4",
     {"< and > divide or multiply by 1.01", "< and > divide or multiply by 1.1",
      "< and > divide or multiply by 2"}},
};

// Finds the row of a control by its object name with a walk through the table. Returns nullptr for
// a null control and for one without a row; the pointer otherwise refers to static data and stays
// valid.
const Help* helpFor(const QObject* control) {
    if (!control) return nullptr;
    const QString name = control->objectName();
    for (const Help& help : kHelp) {
        if (name == QLatin1String(help.control)) return &help;
    }
    return nullptr;
}

// A caption without its mnemonic mark, its trailing "…" and blanks.
QString plainCaption(QString caption) {
    // In Qt a doubled ampersand stands for a real one and a single one marks the mnemonic. The
    // real ones are parked on a control character while the marks are removed, then put back: "Cut
    // && &Paste" becomes "Cut & Paste". Removing the marks first would lose the real ampersand as
    // well.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    // Only the single ellipsis character is cut, once, and only at the very end; three typed dots
    // stay. Blanks are trimmed afterwards, so one left before the ellipsis goes too.
    if (caption.endsWith(u'\u2026')) caption.chop(1);
    return caption.trimmed();
}

}  // namespace

// Reaches only what exists when it is called, so it has to run after the window and its menus are
// built; controls added later need their own tips. A row whose name is not found is passed over,
// and a second call just sets the same texts again.
void applyControlHelp(QWidget& window) {
    for (const Help& help : kHelp) {
        const QString name = QString::fromLatin1(help.control);
        // The search goes through the whole tree below the window, not just its direct children.
        // Widgets are asked first, so an action is looked for only when no widget bears the name.
        if (auto* widget = window.findChild<QWidget*>(name)) {
            widget->setToolTip(QString::fromUtf8(help.tip));
        } else if (auto* action = window.findChild<QAction*>(name)) {
            action->setToolTip(QString::fromUtf8(help.tip));
        }
    }
    // Gives each radio button a tip of its own. A button without one lets the tooltip event pass
    // on to its parent, as Qt widgets do, so the text of the enclosing group can still appear
    // there.
    for (const ItemHelp& items : kItemHelp) {
        auto* group = window.findChild<RadioGroup*>(QString::fromLatin1(items.group));
        // A missing group, or an object of that name that is not a RadioGroup, skips the whole
        // row.
        if (!group) continue;
        int index = 0;
        for (const char* tip : items.tips) {
            // The index moves on even when there is no button for it, so the tips that follow keep
            // their places.
            if (QRadioButton* button = group->button(index++)) button->setToolTip(QString::fromUtf8(tip));
        }
    }
    // Qt menus keep the tooltips of their items hidden by default, so the texts set on the actions
    // above would not show without this. Submenus are found too, because the search is recursive.
    for (QMenu* menu : window.findChildren<QMenu*>()) menu->setToolTipsVisible(true);
}

// Tries the sources from the most specific to the most general: the name in the table, the chosen
// item of a radio group, the caption of an action or button, a fixed phrase for the client area,
// and last the object name. The table has to come first, since it exists for captions that say too
// little. A null control passes all the casts as null and ends as an empty string.
QString controlName(const QObject* control) {
    // A row with a nullptr name counts as no answer here, and the control goes on to its caption.
    if (const Help* help = helpFor(control); help && help->name) return QString::fromUtf8(help->name);
    if (const auto* group = qobject_cast<const RadioGroup*>(control)) {
        const int index = group->itemIndex();
        // With no valid choice the group goes by its title; the check also keeps the index into
        // items() within range.
        if (index < 0 || index >= group->count()) return group->title();
        // A copy, as the group is named by what was chosen and not by itself: picking the second
        // factor in RadioGroup4 reads as that item's text.
        QString item = group->items()[index];
        if (group->objectName() != QLatin1String("RadioGroup5")) return item.trimmed();
        // The variants of the examples hang on a line of hyphens.
        qsizetype dashes = 0;
        while (dashes < item.size() && item[dashes] == u'-') ++dashes;
        // An item written "--Two pulses" has two leading hyphens, so mid(2) leaves "Two pulses"
        // and the result is "Example Two pulses". Hyphens further inside the text are kept,
        // because the count stops at the first other character.
        return QStringLiteral("Example ") + item.mid(dashes).trimmed();
    }
    if (const auto* action = qobject_cast<const QAction*>(control)) return plainCaption(action->text());
    // Covers push buttons, check boxes and radio buttons alike, as all of them derive from
    // QAbstractButton.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return plainCaption(button->text());
    // The client area has no caption, so it is named after the act of clicking in it. The test
    // goes by the object name and not by the widget's place in the window, so it still holds when
    // the client sits inside a scroll area.
    if (control && control->objectName() == QLatin1String("centralwidget"))
        return QStringLiteral("Cell click");
    // Last resort for a control without a row or a caption: the bare object name shows up, a sign
    // that kHelp needs a row for it.
    return control ? control->objectName() : QString();
}

}  // namespace lattirune

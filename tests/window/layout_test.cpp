// The static layout of the main window: regions, controls, texts, fonts and
// menus as the form builds them, checked on a freshly shown laboratory.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include "display/client_area.h"
#include "window/radio_group.h"
#include "window/up_down.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// The visible text of any captioned control.
QString caption(QWidget* w) {
    // The casts are tried in turn and the first that fits gives the text. A widget of another kind
    // gives an empty string, so a row of kPlaces that expects a text must name a label, button,
    // line edit or group box.
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    return {};
}

// One expected control. Each of the four numbers in rect is skipped on its own when it is -1, so a
// row can fix the x and leave the size open. Other negative numbers are real positions, such as
// the y of -8 for Image6; a true position of -1 cannot be expressed.
struct Place {
    const char* name;
    const char* parent;  // the place is relative to this widget
    QRect rect;          // width or height -1: not fixed by the design
    const char* text;    // nullptr: not checked here (the show handler writes it)
};

// Positions count from the parent's corner, not the window's. Label13 at x 104 in Panel1, which
// itself starts at -8, therefore stands at 96 in the client area. A control moved to another
// parent needs both its parent name and its numbers changed here.
const Place kPlaces[] = {
    // Regions of the client area.
    {"Image6", "centralwidget", {296, -8, 49, 289}, nullptr},
    {"Label27", "centralwidget", {344, 8, -1, -1}, "A"},
    {"Panel1", "centralwidget", {-8, 288, 337, 73}, nullptr},
    {"GroupBox14", "centralwidget", {360, 0, 257, 369}, "INITIAL"},
    {"GroupBox1", "centralwidget", {624, 0, 449, 241}, "Explore equation"},
    {"GroupBox5", "centralwidget", {624, 248, 217, 161}, "MANAGE"},
    {"RadioGroup5", "centralwidget", {848, 248, 233, 385}, "EXAMPLES"},
    {"GroupBox3", "centralwidget", {0, 360, 473, 273}, "y(0) y(1) ... y(29)"},
    {"GroupBox2", "centralwidget", {416, 376, 57, 121}, "A(6)"},
    {"Label79", "centralwidget", {480, 376, -1, -1}, "S(t)"},
    {"Chart3", "centralwidget", {480, 408, 361, 225}, nullptr},
    // MANAGE.
    {"Label33", "GroupBox5", {12, 16, -1, -1}, "Nsteps="},
    {"Label5", "GroupBox5", {88, 16, -1, -1}, "0"},
    {"Label53", "GroupBox5", {8, 40, -1, -1}, "Points="},
    {"Edit21", "GroupBox5", {64, 40, -1, -1}, "30"},
    {"Label21", "GroupBox5", {4, 64, -1, -1}, "Speed ="},
    {"Edit12", "GroupBox5", {64, 64, -1, -1}, "1"},
    {"UpDown3", "GroupBox5", {104, 64, -1, -1}, nullptr},
    {"Label23", "GroupBox5", {12, 96, -1, -1}, "delay ="},
    {"Edit23", "GroupBox5", {64, 96, -1, -1}, "5"},
    {"Label37", "GroupBox5", {112, 104, -1, -1}, "ms"},
    {"Label80", "GroupBox5", {16, 128, -1, -1}, "C="},
    {"Edit20", "GroupBox5", {40, 128, -1, -1}, "0.000"},
    {"Label1", "GroupBox5", {114, 128, -1, -1}, "A*="},
    {"Edit1", "GroupBox5", {144, 128, -1, -1}, "100"},
    {"Button49", "GroupBox5", {192, 120, 17, 25}, "+"},
    {"Button50", "GroupBox5", {192, 144, 17, 17}, "-"},
    {"Button7", "GroupBox5", {136, 16, 73, 49}, "Go"},
    {"Button2", "GroupBox5", {136, 72, 73, 33}, "Stop"},
    // Under the drawing square (Panel1 starts 8 px left of the window).
    {"Label2", "Panel1", {8, -1, -1, -1}, "0"},
    {"Label13", "Panel1", {104, -1, -1, -1}, "10"},
    {"Label14", "Panel1", {208, -1, -1, -1}, "20"},
    {"Label15", "Panel1", {304, -1, -1, -1}, "30"},
    {"Label16", "Panel1", {-1, -1, -1, -1}, "n"},
    {"Label22", "Panel1", {-1, -1, -1, -1}, "y"},
    {"Label34", "Panel1", {-1, -1, -1, -1}, "S"},
    {"Label19", "Panel1", {-1, -1, -1, -1}, "y"},
    {"Label52", "Panel1", {-1, -1, -1, -1}, "="},
    {"Label9", "Panel1", {-1, -1, -1, -1}, "0"},
    {"Label58", "Panel1", {-1, -1, -1, -1}, "^"},
    {"Label57", "Panel1", {-1, -1, -1, -1}, "END"},
    // Hints.
    {"Label36", "GroupBox3", {64, 28, -1, -1}, "Coose EXAMLES"},
    {"Label41", "GroupBox3", {56, 64, -1, -1}, "and then click \"Go\""},
    {"Label43", "GroupBox3", {216, 136, -1, -1}, "or"},
    {"Label42", "GroupBox3", {168, 192, -1, -1}, "choose a, b, \u0441, initials"},
    {"Label44", "GroupBox3", {184, 232, -1, -1}, "and then click \"Go\""},
    // Peaks, top to bottom.
    {"Label189", "GroupBox2", {-1, 17, -1, -1}, nullptr},
    {"Label28", "GroupBox2", {-1, 33, -1, -1}, nullptr},
    {"Label188", "GroupBox2", {-1, 49, -1, -1}, nullptr},
    {"Label29", "GroupBox2", {-1, 65, -1, -1}, nullptr},
    {"Label30", "GroupBox2", {-1, 81, -1, -1}, nullptr},
    {"Label31", "GroupBox2", {-1, 97, -1, -1}, nullptr},
    // Hidden controls that other actions use.
    {"Button25", "centralwidget", {-1, -1, -1, -1}, "clear 25"},
    {"Edit22", "centralwidget", {-1, -1, -1, -1}, "180"},
    {"Button16", "centralwidget", {-1, -1, -1, -1}, "+"},
    {"GroupBox18", "centralwidget", {-1, -1, -1, -1}, "R/A"},
    {"Button51", "GroupBox18", {-1, -1, -1, -1}, "Write"},
    {"Button52", "GroupBox18", {-1, -1, -1, -1}, "Read"},
};

using LayoutTest = WindowTest;

// Walks the whole table and compares parent, place, size and text. The place is read with
// geometry(), which is relative to the parent, so the parent name is checked as well; the same
// numbers under another parent would mean another spot.
TEST_F(LayoutTest, ControlsSitWhereTheDesignPutsThem) {
    for (const Place& p : kPlaces) {
        // Adds the control's name to each failure below, as the plain number comparisons would not
        // say which row failed.
        SCOPED_TRACE(p.name);
        QWidget* w = widget<QWidget>(p.name);
        // The ASSERT forms leave the test at once, because the lines below use the pointer. The
        // EXPECT forms let the loop go on and report further differences.
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
        const QRect g = w->geometry();
        if (p.rect.x() != -1) {
            EXPECT_EQ(g.x(), p.rect.x());
        }
        if (p.rect.y() != -1) {
            EXPECT_EQ(g.y(), p.rect.y());
        }
        if (p.rect.width() != -1) {
            EXPECT_EQ(g.width(), p.rect.width());
        }
        if (p.rect.height() != -1) {
            EXPECT_EQ(g.height(), p.rect.height());
        }
        if (p.text) {
            // The table holds UTF-8, and one text contains U+0441, a Cyrillic letter that looks
            // like a Latin c. Retyping it as a Latin letter would make the comparison fail.
            EXPECT_EQ(caption(w), QString::fromUtf8(p.text));
        }
    }
}

TEST_F(LayoutTest, WindowHasItsCaptionAndClientArea) {
    EXPECT_EQ(form->windowTitle(), "Lattirune");
    EXPECT_EQ(form->objectName(), "Form1");
    QWidget* client = form->centralWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->objectName(), "centralwidget");
    EXPECT_EQ(client->size(), QSize(1083, 658));
    // The window cannot be made smaller than its client area.
    form->resize(400, 300);
    // Lets pending resize and layout events run, so that the sizes read below are those after the
    // request for 400 x 300.
    QCoreApplication::processEvents();
    // At least, not exactly: the window may end up larger than asked for, but the drawing
    // coordinates need the full client area.
    EXPECT_GE(client->width(), 1083);
    EXPECT_GE(client->height(), 658);
}

// Checks in client coordinates what the table checks inside Panel1. The panel's x of -8 is taken
// off each place: 8 gives 0, 104 gives 96, 208 gives 200 and 304 gives 296.
TEST_F(LayoutTest, AxisNumbersStandAtTheirSitesUnderTheSquare) {
    QWidget* client = form->centralWidget();
    const std::pair<const char*, int> axis[] = {
        {"Label2", 0}, {"Label13", 96}, {"Label14", 200}, {"Label15", 296}};
    for (const auto& [name, x] : axis) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_NE(w, nullptr);
        // Maps the label's own corner up through its parents, so the result includes the offset of
        // Panel1 and would show a shift of either.
        const QPoint at = w->mapTo(client, QPoint(0, 0));
        EXPECT_EQ(at.x(), x) << name;
        EXPECT_GE(at.y(), 300) << name;  // below the drawing square
    }
    // The arrival marker points at site 25, drawn at x = 255.
    QWidget* marker = widget<QWidget>("Label58");
    // Built from the mapped corner and the label's size. right() is the last column inside the
    // rectangle, so the two x checks together say that column 255 lies within the label.
    const QRect m(marker->mapTo(client, QPoint(0, 0)), marker->size());
    EXPECT_LE(m.left(), 255);
    EXPECT_GE(m.right(), 255);
    EXPECT_GE(m.top(), 300);
}

TEST_F(LayoutTest, ValueLabelsFormTwoEmptyStaircases) {
    // Each staircase has 15 steps, Label196 to Label210 on the left and Label59 to Label73 on the
    // right. Together they make the 30 values named in the title of GroupBox3.
    for (int i = 0; i < 15; ++i) {
        const QString left = QStringLiteral("Label%1").arg(196 + i);
        const QString right = QStringLiteral("Label%1").arg(59 + i);
        for (const auto& [name, origin] :
             {std::pair{left, QPoint(8, 20)}, std::pair{right, QPoint(200, 16)}}) {
            auto* label = form->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name.toStdString();
            EXPECT_EQ(label->parentWidget()->objectName(), "GroupBox3");
            // A step goes 8 px right and 16 px down. The last left label, i = 14, is thus at (8 +
            // 112, 20 + 224) = (120, 244), and the last right one at (312, 240).
            EXPECT_EQ(label->pos(), origin + QPoint(8 * i, 16 * i)) << name.toStdString();
            EXPECT_TRUE(label->text().isEmpty()) << name.toStdString();
            EXPECT_TRUE(label->isVisible());
        }
    }
    // These nine labels are not part of the staircases; only their presence and their empty text
    // at start are checked.
    for (int n = 217; n <= 225; ++n) {
        auto* label = form->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
        ASSERT_NE(label, nullptr) << n;
        EXPECT_TRUE(label->text().isEmpty()) << n;
    }
}

// isVisible() is also false for a widget whose parent is hidden. Button51 and Button52 sit in
// GroupBox18, so the test passes for them whether they or their box are hidden.
TEST_F(LayoutTest, HiddenControlsStayHidden) {
    for (const char* name : {"Button25", "Button65", "Edit22", "Button16", "GroupBox18", "Button51",
                             "Button52", "Button14", "Label58", "Label57"}) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible()) << name;
    }
    // The counterpart of the first list: the hints and the main controls show before anything is
    // clicked. Without it a window that was never shown would pass.
    for (const char* name : {"Label36", "Label41", "Label42", "Label43", "Label44", "Button7", "Button2",
                             "GroupBox2", "Chart3", "Image6"}) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << name;
    }
}

// pixelSize() gives -1 for a font set in points, so the test also requires the fonts to be set in
// pixels. The fixed layout relies on that, since point sizes change with the screen's resolution.
TEST_F(LayoutTest, FontsHaveTheirPixelSizes) {
    struct Font {
        const char* name;
        int pixels;
        bool bold;
    };
    const Font fonts[] = {
        {"Label33", 19, true},  {"Label5", 19, true},   {"Button7", 24, true}, {"Button2", 19, true},
        {"Label53", 13, true},  {"Edit21", 13, true},   {"Label36", 24, true}, {"Label41", 24, true},
        {"Label42", 24, true},  {"Label43", 24, true},  {"Label44", 24, true}, {"Label34", 32, true},
        {"Label9", 19, true},   {"Label189", 13, true}, {"Label31", 13, true}, {"Label27", 20, true},
        {"Label196", 13, true}, {"Label79", 13, true},
    };
    for (const Font& f : fonts) {
        QWidget* w = widget<QWidget>(f.name);
        ASSERT_NE(w, nullptr);
        // Qt may settle a widget's font as late as its first polish, so this is forced before the
        // font is read.
        w->ensurePolished();
        EXPECT_EQ(w->font().pixelSize(), f.pixels) << f.name;
        EXPECT_EQ(w->font().bold(), f.bold) << f.name;
        // QFontInfo reports the font really used, whereas font() reports the one asked for. A
        // machine without Liberation Sans fails here, and the measured text widths in the other
        // tests would differ there too.
        EXPECT_EQ(QFontInfo(w->font()).family(), "Liberation Sans") << f.name;
    }
    // The radio items use the window's font.
    auto* examples = widget<RadioGroup>("RadioGroup5");
    // Guards button(0) on the next line, which needs at least one item.
    ASSERT_GT(examples->count(), 0);
    EXPECT_EQ(examples->button(0)->font().pixelSize(), 13);
    EXPECT_TRUE(examples->button(0)->font().bold());
    // The window font itself, which the panels inherit, is bold.
    EXPECT_TRUE(form->font().bold());
}

// Compares the room each text needs with the room its label has. A longer text or a larger font
// fails here even if position and size stay as designed.
TEST_F(LayoutTest, StaticTextsAreNotCutOff) {
    for (const char* name : {"Label33", "Label53", "Label21", "Label23", "Label37", "Label80", "Label1",
                             "Label36", "Label41", "Label42", "Label43", "Label44", "Label27", "Label79",
                             "Label34", "Label16", "Label22", "Label57", "Label58", "Label2",  "Label15"}) {
        auto* label = form->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        label->ensurePolished();
        EXPECT_LE(label->sizeHint().width(), label->width()) << name;
        // One pixel of slack in height: a 19 px label may hold a 20 px line. The width above has
        // no slack, since a missing column there cuts a letter.
        EXPECT_LE(QFontMetrics(label->font()).height(), label->height() + 1) << name;
    }
}

// The rightmost column of a widget's picture in which anything is drawn
// over the colour of its top left corner; -1 for none.
int lastDrawnColumn(QWidget& widget) {
    // grab() paints the widget into a picture, so the result covers custom painting and not just
    // the text set. Picture columns equal widget columns at a device pixel ratio of 1, which
    // callers need when they compare with width().
    const QImage image = widget.grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    // Runs from right to left, so the first differing pixel already gives the answer. The top left
    // pixel serves as the background and must itself be free of ink.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != ground) return x;
        }
    }
    return -1;
}

// Runs the six soliton example first, because the labels are empty or short before and would fit
// without any help. The width check in the loop proves that the sums are really too wide for the
// test to mean something.
TEST_F(LayoutTest, PeakSumsAndTheScaleButtonsShowWhole) {
    runSixSolitons(200);
    for (const char* name : {"Label31", "Label30", "Label29", "Label28", "Label188", "Label189"}) {
        auto* label = form->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        // Sums of six digits are wider than the label: without fitting, the
        // last digit would be cut at its right edge.
        ASSERT_GT(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << name << " " << label->text().toStdString();
        // The last column has to stay blank. In a label 40 px wide the columns are 0 to 39, so ink
        // may reach 38; ink in 39 would suggest a digit cut at the edge.
        EXPECT_LT(lastDrawnColumn(*label), label->width() - 1) << name << " " << label->text().toStdString();
    }
    // "-" beside "A*=": nothing lies over any part of it, its foot on the
    // bottom edge of "MANAGE" included.
    auto* minus = form->findChild<QAbstractButton*>("Button50");
    ASSERT_NE(minus, nullptr);
    // Button50 starts at y 144 and is 17 high, so its last row is 160, the bottom row of the 161
    // px high GroupBox5. In the client area that is row 408, where Chart3 begins, and their
    // columns overlap too, so the stacking order decides which one shows.
    const QRect face = minus->rect();
    for (const QPoint point : {face.topLeft(), face.center(), face.bottomLeft(), face.bottomRight()}) {
        const QPoint inClient = minus->mapTo(&form->clientArea(), point);
        // childAt() returns the topmost visible widget at the point, the one a click would reach.
        // Another name here means that something covers that corner of the button.
        EXPECT_EQ(form->clientArea().childAt(inClient), minus) << point.x() << ", " << point.y();
    }
}

TEST_F(LayoutTest, HintsAreRed) {
    for (const char* name : {"Label36", "Label41", "Label42", "Label43", "Label44"}) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_NE(w, nullptr);
        // Reads the palette, not the painted pixels, so a colour set by other means than
        // WindowText would not be noticed.
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << name;
    }
}

TEST_F(LayoutTest, ManageControlsDoNotOverlap) {
    QWidget* manage = widget<QWidget>("GroupBox5");
    ASSERT_NE(manage, nullptr);
    QList<QWidget*> controls;
    // children() lists direct children only, so parts inside a control such as UpDown3 are not
    // compared with their owner.
    for (QObject* child : manage->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Children without an object name are left out, so a new control must have a name to be
        // covered.
        if (w && !w->objectName().isEmpty()) controls << w;
    }
    // The same 18 controls that kPlaces lists under GroupBox5. Adding or removing a named one
    // means changing this number and the table.
    ASSERT_EQ(controls.size(), 18);
    for (QWidget* w : controls)
        EXPECT_TRUE(manage->rect().contains(w->geometry())) << w->objectName().toStdString();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a control with itself: 18 * 17 / 2 =
        // 153 pairs.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QString a = controls[i]->objectName();
            const QString b = controls[j]->objectName();
            // "+" (25 high) and "-" touch by one row in the design.
            const QRect overlap = controls[i]->geometry() & controls[j]->geometry();
            // Button49 covers rows 120 to 144 and Button50 starts at 144, so one shared row is
            // allowed for this pair. Both orders are tested, as the order of the children depends
            // on how the form was built.
            if ((a == "Button49" && b == "Button50") || (a == "Button50" && b == "Button49")) {
                EXPECT_LE(overlap.height(), 1);
                continue;
            }
            EXPECT_TRUE(overlap.isEmpty()) << a.toStdString() << " overlaps " << b.toStdString();
        }
    }
}

TEST_F(LayoutTest, RegionsHaveTheirColours) {
    const std::pair<const char*, QColor> colours[] = {
        {"GroupBox5", QColor(192, 192, 192)},
        {"GroupBox14", QColor(192, 192, 192)},
        {"GroupBox1", QColor(192, 192, 192)},
        {"GroupBox3", QColor(212, 208, 200)},
    };
    for (const auto& [name, colour] : colours) {
        QWidget* w = widget<QWidget>(name);
        ASSERT_NE(w, nullptr);
        // A child widget paints its Window colour only when it fills its own background, so the
        // palette colour below would have no effect without this flag.
        EXPECT_TRUE(w->autoFillBackground()) << name;
        EXPECT_EQ(w->palette().color(QPalette::Window), colour) << name;
    }
    // Strokes that leave the square land under Panel1; it paints over them.
    EXPECT_TRUE(widget<QWidget>("Panel1")->autoFillBackground());
    // The peak box covers the corner of the value box it lies on.
    QWidget* peaks = widget<QWidget>("GroupBox2");
    // GroupBox2 lies wholly inside the area of GroupBox3; both end at x 473. childAt() returns the
    // deepest widget, which may be a peak label, so a descendant of the box counts as a hit too.
    QWidget* hit = form->centralWidget()->childAt(peaks->geometry().center());
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == peaks || peaks->isAncestorOf(hit));
}

TEST_F(LayoutTest, ExamplesListsItsItemsWithNothingSelected) {
    // The order is part of the contract: the position in this list is the item index, so
    // setItemIndex(6) chooses "4) Make 6 solitons". Spaces at the end of a text count as well.
    const QStringList expected = {
        "No",
        "1) MAKE Clasters",
        "2) From zero",
        "3) The small blocks the big ",
        "--------  t1",
        "--------- t2",
        "4) Make 6 solitons",
        "------- S",
        "-------- 1+ 1",
        "-------- 6",
        "--------- 5 + 1",
        QString::fromUtf8("5) Korteweg\u2013de Vries eq."),
        "6) Dark + Light (!!!)",
        "---------  +",
        "---------  - ",
        "7) Something?",
        "8) Rand A eqw V",
    };
    auto* examples = widget<RadioGroup>("RadioGroup5");
    ASSERT_NE(examples, nullptr);
    EXPECT_EQ(examples->items(), expected);
    // -1 means no item at all; it differs from index 0, the item "No".
    EXPECT_EQ(examples->itemIndex(), -1);
    for (int i = 0; i < examples->count(); ++i) {
        EXPECT_EQ(examples->button(i)->text(), expected[i]);
        EXPECT_FALSE(examples->button(i)->isChecked());
        // Both rectangles are in the group's coordinates. An item that ran out at the bottom of
        // the group would be cut off, which a longer list could cause.
        EXPECT_TRUE(examples->contentsRect().contains(examples->button(i)->geometry())) << i;
    }
}

TEST_F(LayoutTest, SpeedSpinnerRunsFromZeroToAThousand) {
    auto* spinner = widget<UpDown>("UpDown3");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->minimum(), 0);
    EXPECT_EQ(spinner->maximum(), 1000);
}

// One expected entry of a menu. Separators have object names too, so a null text, not a missing
// name, tells them apart.
struct MenuItem {
    const char* name;
    const char* text;  // nullptr: a separator
};

struct Menu {
    const char* name;
    const char* title;
    std::vector<MenuItem> items;
};

TEST_F(LayoutTest, MenuTreeInOrder) {
    const std::vector<Menu> menus = {
        // The titles carry the letter that opens them with Alt. The items of
        // the experiment files, "Quit", "Edit", "Run" and "User guide" come
        // beside the items the laboratory always had.
        {"File1",
         "&File",
         {{"WriteAll1", "Write All"},
          {"ReadAll1", "Read All"},
          {"N5", nullptr},
          {"ExportProfile1", "Export profile (CSV)…"},
          {"ExportSums1", "Export S(t) (CSV)…"},
          {"SaveWindowPicture1", "Save window picture (PNG)…"},
          {"ExportChartFigure1", "Export S(t) chart (PNG, SVG, PDF)…"},
          {"ExportSquareFigure1", "Export drawing square (PNG, SVG, PDF)…"},
          {"RecordVideo1", "Record video…"},
          {"StopVideo1", "Stop recording video"},
          {"N7", nullptr},
          {"SaveExperiment1", "Save experiment…"},
          {"OpenExperiment1", "Open experiment…"},
          {"ExperimentNote1", "Experiment note…"},
          {"CsvParameters1", "Parameters line in CSV exports"},
          {"N8", nullptr},
          {"Quit1", "Quit"}}},
        {"EditMenu1", "&Edit", {{"Undo1", "Undo"}, {"Redo1", "Redo"}}},
        {"Run1",
         "&Run",
         {{"Go1", "Go"},
          {"Stop1", "Stop"},
          {"Step1", "Step one tick"},
          {"N9", nullptr},
          {"BackToStart1", "Back to start of run"}}},
        {"Exploringpert1",
         "E&xploring part",
         {{"dettime1", "det. time"},
          {"dettime21", "det time (2)"},
          {"N1", nullptr},
          {"Smoosing1", "Smoosing"},
          {"Smoosing2", "Smoosing 100t"},
          {"Makeaverage1", "Make average"},
          {"Makeconst1", "Make const."},
          {"N2", nullptr},
          {"Makebb1", "Make b =-b"},
          {"N4", nullptr},
          {"N21", "* 2 "},
          {"N22", "/ 2"},
          {"N3", nullptr},
          {"Showgraph1", "Show graph A(y)"},
          {"N6", nullptr},
          {"SpaceTime1", "Space-time diagram"},
          {"Sweep1", "Sweep…"},
          {"Solitons1", "Solitons"},
          {"SolitaryWave1", "Solitary wave\u2026"}}},
        {"Japwork1",
         "&Jap. work",
         {{"Havecellsoliton1", "Have cell. soliton"},
          {"N2X11", "2 X 1"},
          {"N3X11", "3 X 1"},
          {"N4X311", "4 X 3 (1)"},
          {"N4X32", "4 X 3 (2)"},
          {"N4X31", "4 X 3 (3)"},
          {"x1", "3 X 2 X 1"},
          {"N4X3X2X11", "4 X 3 X 2 X 1 "},
          {"random1", "random"},
          {"BoxBallSeparator1", nullptr},
          {"Periodicrow1", "Periodic row"},
          {"Carriercapacity1", "Carrier capacity…"},
          {"Enterrow1", "Enter row…"},
          {"Solitoncontent1", "Soliton content"}}},
        {"Video2", "&Video", {{"Record2", "Record"}, {"StopRecording1", "Stop recording"}}},
        {"Help1", "&Help", {{"UserGuide1", "User guide"}, {"About1", "About"}}},
    };
    auto* bar = widget<QMenuBar>("MainMenu1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form->menuBar(), bar);
    const QList<QAction*> top = bar->actions();
    // The counts must agree before the loops, which index both lists by the same number.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
        QMenu* menu = top[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), menus[m].name);
        // The title is compared with its "&", so moving the Alt letter counts as a change.
        EXPECT_EQ(menu->title(), menus[m].title);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].title;
        for (size_t i = 0; i < menus[m].items.size(); ++i) {
            const MenuItem& item = menus[m].items[i];
            SCOPED_TRACE(item.name);
            EXPECT_EQ(actions[i]->objectName(), item.name);
            // Holds in both directions: a row with a text must not be a separator, and a row
            // without one must be.
            EXPECT_EQ(actions[i]->isSeparator(), item.text == nullptr);
            if (item.text) {
                EXPECT_EQ(actions[i]->text(), item.text);
            }
        }
    }
}

// Being checkable and being checked are separate properties. The first list needs the first and
// must start without the second; the next list samples plain commands that must not keep a tick
// mark.
TEST_F(LayoutTest, CheckItemsAreCheckableAndClearedByTheShowHandler) {
    for (const char* name : {"Makebb1", "Showgraph1", "Havecellsoliton1", "Periodicrow1"}) {
        auto* action = form->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isCheckable()) << name;
        EXPECT_FALSE(action->isChecked()) << name;
    }
    for (const char* name : {"N21", "About1", "Record2", "WriteAll1"}) {
        auto* action = form->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isCheckable()) << name;
    }
    auto* stop = form->findChild<QAction*>("StopRecording1");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());  // nothing is being recorded yet
}

}  // namespace
}  // namespace lattirune::testing

// The small custom widgets on their own, without the main window.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>

#include "display/scale_picture.h"
#include "window/credits.h"
#include "window/radio_group.h"
#include "window/up_down.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// Widgets held as fixture members need the application before they are built.
struct ApplicationFirst {
    // Members are built in the order they are declared, so a fixture must declare this one above
    // its widgets; below them, the widgets would be built without an application.
    ApplicationFirst() { testApplication(); }
};

class RadioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        group.setTitle("EXAMPLES");
        group.setGeometry(0, 0, 233, 385);
        group.setItems({"No", "first", "second", "third "});
    }
    ApplicationFirst app;
    RadioGroup group;
    // The spy listens from construction, before SetUp fills the group, so a signal sent while the
    // items are set would be counted too.
    QSignalSpy spy{&group, &RadioGroup::clicked};
};

TEST_F(RadioGroupTest, ItemsBecomeUncheckedButtonsWithTheirExactTexts) {
    ASSERT_EQ(group.count(), 4);
    EXPECT_EQ(group.itemIndex(), -1);
    for (int i = 0; i < group.count(); ++i) {
        ASSERT_NE(group.button(i), nullptr);
        EXPECT_EQ(group.button(i)->text(), group.items()[i]);
        EXPECT_FALSE(group.button(i)->isChecked());
    }
    EXPECT_EQ(group.button(3)->text(), "third ");  // trailing blank kept
    EXPECT_EQ(spy.count(), 0);
}

// What counts is the index after clamping, not the number asked for: 9 with four items becomes 3
// and emits once, while -7 becomes -1 and emits nothing because nothing was selected already.
TEST_F(RadioGroupTest, SettingTheIndexEmitsOnlyOnARealChange) {
    struct Step {
        int request;
        int index;      // itemIndex afterwards
        int emissions;  // clicked() signals for this step
    };
    const Step steps[] = {
        {2, 2, 1},    // nothing -> 2
        {2, 2, 0},    // same item again
        {0, 0, 1},    // another item
        {-1, -1, 1},  // back to nothing
        {-1, -1, 0},  // nothing again
        {-7, -1, 0},  // below the range means nothing
        {9, 3, 1},    // beyond the range means the last item
    };
    // The selection carries over from step to step, so the order of the table matters; the spy is
    // cleared each time to count one step's signals alone.
    for (const Step& step : steps) {
        spy.clear();
        group.setItemIndex(step.request);
        SCOPED_TRACE(step.request);
        EXPECT_EQ(group.itemIndex(), step.index);
        EXPECT_EQ(spy.count(), step.emissions);
        for (int i = 0; i < group.count(); ++i) {
            EXPECT_EQ(group.button(i)->isChecked(), i == step.index) << "item " << i;
        }
    }
}

TEST_F(RadioGroupTest, ClickHandlerSeesTheNewIndex) {
    // -2 is neither an item nor the "nothing" of -1, so a handler that was not called would show.
    int seen = -2;
    QObject::connect(&group, &RadioGroup::clicked, [&] { seen = group.itemIndex(); });
    group.button(1)->click();
    EXPECT_EQ(seen, 1);
    group.setItemIndex(3);
    EXPECT_EQ(seen, 3);
}

// A press on the round indicator, where a user aims.
void clickIndicator(QRadioButton* button) {
    // A click without a position goes to the middle of the widget, which on a wide button can lie
    // outside the area that reacts.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

TEST_F(RadioGroupTest, UserClicksEmitOnceAndNotForTheSelectedItem) {
    group.show();
    clickIndicator(group.button(2));
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_EQ(spy.count(), 1);

    clickIndicator(group.button(2));
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_TRUE(group.button(2)->isChecked());
    EXPECT_EQ(spy.count(), 1);

    // The keyboard moves the selection too.
    group.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test stops here if the
    // window does not become active, rather than failing later on the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    group.button(2)->setFocus();
    QTest::keyClick(group.button(2), Qt::Key_Up);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_FALSE(group.button(2)->isChecked());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(RadioGroupTest, ItemsAreSpreadEvenlyBelowTheCaption) {
    group.show();
    // Lets the layout place the buttons before their geometry is read.
    QCoreApplication::processEvents();
    const QRect inside = group.contentsRect();
    int previousTop = -1;
    // Taken from the first two items, then demanded of each later pair within a pixel, since a
    // height that does not divide evenly is rounded. The last check allows a pixel per item as
    // well: with 360 pixels inside, four items need a pitch of at least 89.
    int pitch = -1;
    for (int i = 0; i < group.count(); ++i) {
        const QRect r = group.button(i)->geometry();
        EXPECT_TRUE(inside.contains(r)) << "item " << i;
        if (previousTop >= 0) {
            if (pitch < 0) pitch = r.top() - previousTop;
            EXPECT_NEAR(r.top() - previousTop, pitch, 1) << "item " << i;
        }
        previousTop = r.top();
    }
    // Four items share the height: the column is not bunched at the top.
    EXPECT_GE(pitch * group.count(), inside.height() - group.count());
}

// Item 3 is gone when two items remain, and the selection becomes nothing instead of moving to the
// last item, unlike a request beyond the range. The one signal counted at the end belongs to
// setItemIndex(1), so replacing the items emitted none.
TEST_F(RadioGroupTest, NewItemsDropASelectionTheyNoLongerHave) {
    group.setItemIndex(3);
    spy.clear();
    group.setItems({"only", "two"});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_FALSE(group.button(0)->isChecked());
    EXPECT_FALSE(group.button(1)->isChecked());
    group.setItemIndex(1);
    EXPECT_TRUE(group.button(1)->isChecked());
    EXPECT_EQ(spy.count(), 1);
}

class UpDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        spinner.setGeometry(0, 0, 17, 21);
        spinner.setMinimum(0);
        spinner.setMaximum(3);
    }
    // Finds a button by its object name and gives null when there is none, so callers check before
    // using it.
    QToolButton* arrow(const char* name) { return spinner.findChild<QToolButton*>(name); }
    ApplicationFirst app;
    UpDown spinner;
    QSignalSpy spy{&spinner, &UpDown::clicked};
};

TEST_F(UpDownTest, ClicksStepWithinTheLimitsWithoutWrapping) {
    struct Step {
        bool up;
        int position;
    };
    // From 0, a click down stays at 0; three clicks up reach 3 and a fourth stays there. The last
    // click down gives 2 at once, so clicks at the limit are not stored up.
    const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 3}, {false, 2}};
    for (const Step& step : steps) {
        spy.clear();
        spinner.click(step.up);
        EXPECT_EQ(spinner.position(), step.position);
        ASSERT_EQ(spy.count(), 1);  // the click is reported even at a limit
        EXPECT_EQ(spy.at(0).at(0).toBool(), step.up);
    }
}

TEST_F(UpDownTest, SettingThePositionClampsAndEmitsNothing) {
    spinner.setPosition(2);
    EXPECT_EQ(spinner.position(), 2);
    spinner.setPosition(5000);
    EXPECT_EQ(spinner.position(), 3);
    spinner.setPosition(-4);
    EXPECT_EQ(spinner.position(), 0);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(UpDownTest, ArrowButtonsFillTheWidgetAndClick) {
    spinner.show();
    QCoreApplication::processEvents();
    QToolButton* up = arrow("up");
    QToolButton* down = arrow("down");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->geometry().top(), 0);
    // QRect::bottom() is the last row inside, hence the height less one: 20 for this widget of 21.
    // An odd height cannot be halved, so the two arrows may differ by a pixel, such as 10 and 11.
    EXPECT_EQ(down->geometry().bottom(), spinner.height() - 1);
    EXPECT_EQ(up->width(), spinner.width());
    EXPECT_LE(std::abs(up->height() - down->height()), 1);

    spinner.setPosition(1);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spinner.position(), 2);
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(spinner.position(), 0);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(2).at(0).toBool());
}

// Adding one to the largest int before clamping would overflow, so the step has to respect the
// limit before it adds.
TEST_F(UpDownTest, WideLimitsDoNotOverflow) {
    spinner.setMaximum(std::numeric_limits<int>::max());
    spinner.setPosition(std::numeric_limits<int>::max());
    spinner.click(true);
    EXPECT_EQ(spinner.position(), std::numeric_limits<int>::max());
}

// The scale for the default 100 pixels per unit rendered at a device pixel
// ratio, in device pixels.
QImage renderScale(qreal dpr) {
    // The image is sized in device pixels, 61 by 361 at a ratio of 1.25, while the painter works
    // in logical units once the ratio is set. The transparent fill lets the tests tell untouched
    // pixels by their alpha of 0.
    QImage image(std::lround(49 * dpr), std::lround(289 * dpr), QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ScalePicture::paintScale(painter, dpr, heightRuler(100, 0.0, ScalePicture::kLength));
    return image;
}

// Exact opaque black. A tick smeared over two rows by antialiasing gives partly transparent
// pixels, which are neither ink nor empty.
bool isInk(QRgb pixel) { return pixel == qRgba(0, 0, 0, 255); }

class ScalePictureTest : public ::testing::TestWithParam<qreal> {
protected:
    void SetUp() override { testApplication(); }
};

TEST_P(ScalePictureTest, TicksAreSharpAndSitWhereTheValuesHang) {
    const qreal dpr = GetParam();
    const QImage image = renderScale(dpr);
    // A column through every tick but clear of the axis line.
    const int x = static_cast<int>((ScalePicture::kAxisX + 3) * dpr);
    int ticks = 0;
    int firstRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb pixel = image.pixel(x, y);
        EXPECT_TRUE(isInk(pixel) || qAlpha(pixel) == 0) << "blurred pixel at row " << y;
        // A tick starts where ink has no ink above it, so one that is several device rows thick at
        // a high ratio counts once.
        if (isInk(pixel) && (y == 0 || !isInk(image.pixel(x, y - 1)))) {
            if (firstRow < 0) firstRow = y;
            // A quarter unit is 25 logical pixels, so tick 3 belongs at 8 + 75 = 83. It may be off
            // by half a device pixel, the most that rounding to a whole row can cause: 0.25
            // logical pixels at a ratio of 2.
            const qreal logical = ScalePicture::kTopOffset + ticks * 25;
            EXPECT_NEAR(y / dpr, logical, 0.5 / dpr + 1e-9) << "tick " << ticks;
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 12);
    // Value 0 is at the widget's row 8, which is the window's row 0.
    EXPECT_EQ(firstRow, std::lround(8 * dpr));
}

TEST_P(ScalePictureTest, NumbersEveryHalfUnitInGrey) {
    const qreal dpr = GetParam();
    const QImage image = renderScale(dpr);
    // Six numbers, 0 to 2.5, stand 50 logical pixels apart. The search runs from 8 rows above the
    // tick to 16 below it and ends at the first grey pixel.
    for (int half = 0; half <= 5; ++half) {
        const int centre = ScalePicture::kTopOffset + half * 50;
        bool grey = false;
        for (int y = centre - 8; y <= centre + 16 && !grey; ++y) {
            for (int x = ScalePicture::kMajorTickEnd + 2; x < 48 && !grey; ++x) {
                const QRgb p = image.pixel(std::lround(x * dpr), std::lround(y * dpr));
                // Red above 40 rules out the black of the ticks, and alpha above 128 the faint
                // edges of the glyphs.
                grey = qAlpha(p) > 128 && qRed(p) == qGreen(p) && qRed(p) > 40;
            }
        }
        EXPECT_TRUE(grey) << "no grey number at " << half * 0.5;
    }
    // All of it shows: nothing lies in the rows above the window's top edge.
    for (int y = 0; y < std::lround(ScalePicture::kTopOffset * dpr); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << "hidden ink at " << x << ", " << y;
        }
    }
    // Nothing is written beside the last, minor, tick.
    const int last = ScalePicture::kTopOffset + 11 * 25;
    // The last tick, at 8 + 275 = 283, stands for 2.75, which is no half unit and so has no
    // number.
    for (int x = ScalePicture::kMajorTickEnd + 2; x < 48; ++x) {
        EXPECT_EQ(qAlpha(image.pixel(std::lround(x * dpr), std::lround(last * dpr))), 0);
    }
}

// Ratios that are not whole put ticks between device rows: at 1.25 the second tick falls at 33 *
// 1.25 = 41.25 and must still come out sharp.
INSTANTIATE_TEST_SUITE_P(Ratios, ScalePictureTest, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST(CreditWindows, CaptionsSizesAndTexts) {
    testApplication();
    TForm2 form2;
    TForm3 form3;
    // Polishing applies the style to a widget that has not been shown yet, so sizes and fonts are
    // read as they would appear on screen.
    form2.ensurePolished();
    form3.ensurePolished();
    EXPECT_EQ(form2.windowTitle(), "Form2");
    EXPECT_EQ(form2.size(), QSize(574, 376));
    EXPECT_EQ(form3.windowTitle(), "Form3");
    EXPECT_EQ(form3.size(), QSize(372, 242));

    struct Line {
        QDialog* form;
        const char* name;
        const char* text;
        int pixels;
        bool bold;
    };
    const Line lines[] = {
        {&form2, "Label1", "Lattirune", 24, false},
        {&form2, "Label2", "a laboratory of lattice solitons", 24, false},
        {&form2, "Label3", "Lattirune developers", 24, false},
        {&form3, "Label1", "Lattirune", 24, true},
        {&form3, "Label2", "a laboratory of lattice solitons", 19, true},
        {&form3, "Label3", "Lattirune developers", 19, true},
        {&form3, "Label4", "2026", 16, false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        auto* label = line.form->findChild<QLabel*>(line.name);
        ASSERT_NE(label, nullptr);
        label->ensurePolished();
        EXPECT_EQ(label->text(), line.text);
        EXPECT_EQ(label->font().pixelSize(), line.pixels);
        EXPECT_EQ(label->font().bold(), line.bold);
        // The size hint depends on the polished font, so a larger font or a longer text that no
        // longer fits the label's width fails here.
        EXPECT_LE(label->sizeHint().width(), label->width()) << "text cut off";
        EXPECT_TRUE(line.form->rect().contains(label->geometry()));
    }
}

}  // namespace
}  // namespace lattirune::testing

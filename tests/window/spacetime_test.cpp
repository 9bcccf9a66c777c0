/*
 * Checks the space-time record, the picture painted from it and the window and exports around it.
 * The first tests feed rows straight into a record and read back its range, colours and pixels.
 * The SpaceTimeTest cases drive the form through menu items, buttons and ticks and compare the
 * newest row with the model. A run there is usually set up in a fixed order: choose a profile, let
 * one preview tick pass, press "Go", then tick, because the preview adds no row. Save and export
 * tests set sink.saveAnswer before the action and read sink.dialogs and sink.messages after it.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "display/client_area.h"
#include "display/spacetime_paint.h"
#include "display/spacetime_record.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "special_values.h"
#include "storage/export_csv.h"
#include "window/radio_group.h"
#include "window/spacetime_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

using special_values::kNaN;

constexpr int kRows = SpaceTimeRecord::kRows;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The length of the vector becomes the number of sites, so a row of another length makes the
// record start afresh.
void addRow(SpaceTimeRecord& record, std::vector<double> values) {
    record.addRow(values.data(), static_cast<int>(values.size()));
}

// --- The record ----------------------------------------------------------------

TEST(SpaceTimeNumbers, NiceCeilingAndStep) {
    struct Case {
        double value, ceiling, step;
    };
    // Both functions round up to a round number, but the ceiling has one stop more: 2.25 gives a
    // ceiling of 2.5 and a step of 5. A value that is already round stays itself, as 0.02 and
    // 10000 show.
    const Case cases[] = {
        {1.0, 1.0, 1.0},    {2.25, 2.5, 5.0},   {2.6, 5.0, 5.0},       {0.3, 0.5, 0.5},
        {7.0, 10.0, 10.0},  {26.0, 50.0, 50.0}, {10000, 10000, 10000}, {12000, 20000, 20000},
        {0.02, 0.02, 0.02}, {101, 200, 200},    {1.5, 2.0, 2.0},       {4.0, 5.0, 5.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(niceCeiling(c.value), c.ceiling) << c.value;
        EXPECT_DOUBLE_EQ(niceStep(c.value), c.step) << c.value;
    }
    // No finite number lies above the largest double, so rounding up must return the value itself
    // and not overflow to infinity.
    EXPECT_EQ(niceCeiling(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

TEST(SpaceTimeColours, ViridisFromDarkBlueToYellowGettingLighter) {
    const HeatTable& table = heatTable();
    // Compares channel by channel with a tolerance of 4 out of 255, so a slightly different
    // rounding of the table still passes.
    auto near = [](QRgb colour, int r, int g, int b) {
        return std::abs(qRed(colour) - r) <= 4 && std::abs(qGreen(colour) - g) <= 4 &&
               std::abs(qBlue(colour) - b) <= 4;
    };
    // The published viridis at 0, 1/2 and 1.
    EXPECT_TRUE(near(table[0], 68, 1, 84)) << std::hex << table[0];
    EXPECT_TRUE(near(table[128], 33, 145, 140)) << std::hex << table[128];
    EXPECT_TRUE(near(table[255], 253, 231, 37)) << std::hex << table[255];
    // Larger values are lighter all the way up (CIE L*, over every four
    // entries so 8-bit rounding does not count), so the order reads in grey too.
    auto lightness = [](QRgb c) {
        // Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light and
        // not of the stored 8-bit values.
        auto linear = [](int u) {
            const double v = u / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white has y = 1 and a lightness of 116 - 16 = 100.
        const double y = 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
        return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
    };
    for (int i = 4; i < 256; ++i) EXPECT_GT(lightness(table[i]), lightness(table[i - 4])) << i;
    // Steady growth alone would also hold for a nearly flat table. On the scale of 0 to 100 the
    // two ends must lie more than 70 apart.
    EXPECT_GT(lightness(table[255]) - lightness(table[0]), 70.0);
}

TEST(SpaceTimeRecordTest, RangeStartsFromTheFirstRowAndOnlyGrowsInNiceSteps) {
    struct Step {
        std::vector<double> row;
        bool clearFirst;
        double low, high;
    };
    // The order matters: all steps share one record, and a row starts from the range the earlier
    // rows left. After the first row the top is 2.5; the 3.0 of the second lies above it and moves
    // the top to 5, where the smaller values of the third leave it.
    const Step steps[] = {
        {{0.2, 2.25, 0.0}, false, 0.0, 2.5},    // 0 stays the bottom for values >= 0
        {{1.0, 3.0, 0.5}, false, 0.0, 5.0},     // widened to the next nice number
        {{0.1, 0.1, 0.1}, false, 0.0, 5.0},     // never narrowed
        {{-0.3, 1.0, 0.0}, false, -0.5, 5.0},   // negative values open the bottom
        {{0.05, 0.0, 0.01}, true, 0.0, 0.05},   // "Go" starts the range afresh
        {{0.0, 0.0, 0.0}, true, 0.0, 1.0},      // an empty row gets a unit range
        {{kNaN, kInf, -kInf}, true, 0.0, 1.0},  // nothing finite: no range from it
        {{4.0, kNaN, 0.0}, false, 0.0, 5.0},    // ... so the next row sets it
        {{-2.0, -3.0, -0.1}, true, -5.0, 0.0},  // all negative: 0 at the top
    };
    SpaceTimeRecord record;
    for (const Step& step : steps) {
        // Clearing comes before the row is added, so that the row alone decides the new range.
        if (step.clearFirst) record.clear();
        addRow(record, step.row);
        EXPECT_DOUBLE_EQ(record.low(), step.low) << step.row[0];
        EXPECT_DOUBLE_EQ(record.high(), step.high) << step.row[0];
    }
}

TEST(SpaceTimeRecordTest, ColoursFollowTheRange) {
    SpaceTimeRecord record;
    addRow(record, {0.0, 2.0});  // range 0 ... 2
    const HeatTable& table = heatTable();
    EXPECT_EQ(record.colour(0.0), table[0]);
    EXPECT_EQ(record.colour(2.0), table[255]);
    // The middle of the range falls between entries 127 and 128 of the 256, and the upper one is
    // expected.
    EXPECT_EQ(record.colour(1.0), table[128]);
    // Values outside the range take the colour of the nearer end, infinities included. NaN has no
    // nearer end and gets a colour of its own.
    EXPECT_EQ(record.colour(-1.0), table[0]);
    EXPECT_EQ(record.colour(kInf), table[255]);
    EXPECT_EQ(record.colour(-kInf), table[0]);
    EXPECT_EQ(record.colour(kNaN), kHeatNotANumber);
}

// The picture keeps the newest 600 rows; the numbers keep the whole run.
TEST(SpaceTimeRecordTest, PictureRingKeepsTheLast600RowsNewestAtTheBottom) {
    SpaceTimeRecord record;
    EXPECT_EQ(record.sites(), 0);
    EXPECT_EQ(record.rowCount(), 0);
    // Row t holds t/1000 at site 0 and 1 at site 1, so the range is fixed.
    auto row = [](int t) { return std::vector<double>{t / 1000.0, 1.0, 0.0}; };

    // Rows are numbered from 1, so row t goes into slot (t - 1) % 600 of the picture and its value
    // tells which row a pixel came from.
    for (int t = 1; t <= 5; ++t) addRow(record, row(t));
    EXPECT_EQ(record.rowCount(), 5);
    EXPECT_EQ(record.rowsAdded(), 5);
    // The split row is the slot the next row will go into: 5 after five rows, and 5 again after
    // 605, because 605 % 600 = 5.
    EXPECT_EQ(record.splitRow(), 5);
    // The first argument of value() is an age counted back from the newest row, so age 0 is row 5
    // and age 4 is row 1.
    EXPECT_EQ(record.value(0, 0), 0.005);
    EXPECT_EQ(record.value(4, 0), 0.001);
    // Kept as a reference, so the checks after the next 600 rows see the picture as it is by then.
    const QImage& image = record.image();
    ASSERT_EQ(image.size(), QSize(3, kRows));
    // Shown from the split row on, then from row 0: the empty rows first.
    EXPECT_EQ(image.pixel(0, 5), kHeatEmpty);
    EXPECT_EQ(image.pixel(2, kRows - 1), kHeatEmpty);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(image.pixel(0, slot), record.colour((slot + 1) / 1000.0));

    // Rows 601 to 605 come round to slots 0 to 4 and replace rows 1 to 5. Slot 5 then holds row 6,
    // the oldest row still in the picture.
    for (int t = 6; t <= 605; ++t) addRow(record, row(t));
    EXPECT_EQ(record.rowCount(), 605);
    EXPECT_EQ(record.rowsAdded(), 605);
    EXPECT_EQ(record.splitRow(), 5);
    EXPECT_EQ(record.value(0, 0), 0.605);
    // Age 599 is row 605 - 599 = 6, the last one the picture shows. Greater ages still reach the
    // older numbers.
    EXPECT_EQ(record.value(kRows - 1, 0), 0.006);
    EXPECT_EQ(record.value(604, 0), 0.001) << "rows 1 ... 5 are gone from the picture only";
    // The history counts from the oldest row, the opposite way to value(), so index 0 is still the
    // first step of the run.
    EXPECT_EQ(record.history().step(0), 1);
    EXPECT_EQ(image.pixel(0, 5), record.colour(0.006)) << "the oldest row opens the picture";
    EXPECT_EQ(image.pixel(0, 4), record.colour(0.605)) << "the newest row closes it";

    record.clear();
    EXPECT_EQ(record.rowCount(), 0);
    EXPECT_EQ(record.rowsAdded(), 0);
    EXPECT_EQ(record.splitRow(), 0);
    EXPECT_EQ(record.image().pixel(0, 4), kHeatEmpty);
}

TEST(SpaceTimeRecordTest, ARowPaintsOnlyItsOwnPixelsUnlessTheRangeWidens) {
    SpaceTimeRecord record;
    // 700 rows take the ring past its first wrap, so the next row overwrites an old one in slot
    // 700 % 600 = 100. The sine plus 1 stays within 2, which keeps the range at 0 to 2.
    for (int t = 0; t < 700; ++t) addRow(record, {std::sin(t * 0.1) + 1.0, 0.5, 1.5});
    ASSERT_DOUBLE_EQ(record.high(), 2.0);

    // copy() duplicates the pixels, which leaves a fixed picture to compare with after the record
    // has drawn its next row.
    QImage before = record.image().copy();
    // Must be read before the row is added, since adding it moves the split row on.
    const int slot = record.splitRow();
    addRow(record, {0.25, 1.75, 0.0});
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (y == slot) continue;
            ASSERT_EQ(record.image().pixel(x, y), before.pixel(x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(record.image().pixel(1, slot), record.colour(1.75));

    // A value above the range: every held row takes the new colours.
    before = record.image().copy();
    addRow(record, {3.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(record.high(), 5.0);
    // Site 2 of this row holds 1.5, which was 75 % of the way up the old range and is 30 % of the
    // new one, so its colour has to change although its value did not.
    EXPECT_NE(record.image().pixel(2, 0), before.pixel(2, 0));
    for (int age = 0; age < kRows; age += 37) {
        // The newest row lies just before the split row. In C++ the remainder of a negative number
        // is negative, hence the added kRows: with the split at 102, age 111 gives -10, which
        // becomes slot 590.
        const int at = ((record.splitRow() - 1 - age) % kRows + kRows) % kRows;
        EXPECT_EQ(record.image().pixel(2, at), record.colour(record.value(age, 2))) << age;
    }
}

TEST(SpaceTimeRecordTest, AnotherNumberOfSitesStartsAfresh) {
    SpaceTimeRecord record;
    addRow(record, {1.0, 2.0, 3.0});
    addRow(record, {1.0, 2.0, 3.0});
    // Five sites instead of three: the two older rows are dropped and the range with them. Had the
    // range been kept, the top would still be the 5.0 that 3.0 asked for.
    addRow(record, {0.5, 0.5, 0.5, 0.5, 0.1});
    EXPECT_EQ(record.sites(), 5);
    EXPECT_EQ(record.rowCount(), 1);
    EXPECT_EQ(record.image().width(), 5);
    EXPECT_DOUBLE_EQ(record.high(), 0.5);
}

// A known case for the saved picture: four sites at 0, 1/3, 2/3 and 1 for
// ten ticks. Each site is 150 pixels wide, each tick one pixel high.
TEST(SpaceTimeRecordTest, SavedPictureHasFixedPlacesAndColours) {
    testApplication();  // the numbers need fonts
    SpaceTimeRecord record;
    // The range is 0 to 1, so the thirds fall on whole table entries: 255 / 3 = 85 and 2 * 85 =
    // 170.
    for (int t = 0; t < 10; ++t) addRow(record, {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0});
    const QImage picture = renderSpaceTime(record);
    EXPECT_EQ(savedSiteWidth(4), 150);
    ASSERT_EQ(picture.size(), QSize(56 + 600 + 100, 20 + 600 + 40));

    const QRect map = spaceTimeMapRect(picture.rect());
    ASSERT_EQ(map, QRect(56, 20, 600, 600));
    const HeatTable& table = heatTable();
    const int expected[] = {0, 85, 170, 255};
    for (int site = 0; site < 4; ++site) {
        // The first, a middle and the last pixel of a site's 150, so a column shifted by a single
        // pixel is noticed.
        for (int dx : {0, 75, 149}) {
            const int x = map.left() + site * 150 + dx;
            // QRect::bottom() is the last pixel row inside the map, so the ten ticks cover
            // bottom() - 9 to bottom() and the row above them is empty.
            EXPECT_EQ(picture.pixel(x, map.bottom()), table[expected[site]]) << site << " " << dx;
            EXPECT_EQ(picture.pixel(x, map.bottom() - 9), table[expected[site]]) << site << " " << dx;
            EXPECT_EQ(picture.pixel(x, map.bottom() - 10), kHeatEmpty) << "tick 0 is not held";
        }
    }
    // The colour scale beside the map: the top colour at the top.
    const int barX = map.right() + 1 + 12 + 7;
    EXPECT_EQ(picture.pixel(barX, map.top() + 1), table[255]);
    EXPECT_EQ(picture.pixel(barX, map.bottom() - 1), table[0]);
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 255, 255)) << "white around it";
}

TEST(SpaceTimeRecordTest, AMapNarrowerThanItsColumnsShowsTheTallestOfEachPixelColumn) {
    testApplication();  // the numbers need fonts
    // 4096 columns on a map 512 pixels wide: eight columns a pixel, and a
    // pulse one column wide every 61 columns.
    constexpr int kColumns = 4096;
    constexpr int kMapWidth = 512;
    std::vector<int> pulses;
    // Pulses lie in columns 5, 66, 127 and so on. 61 and 8 share no factor, so the pulses fall on
    // each of the eight places within a pixel, and a painter that picked one fixed column out of
    // eight would miss most of them.
    for (int c = 5; c < kColumns; c += 61) pulses.push_back(c);
    std::vector<double> row;
    for (int c = 0; c < kColumns; ++c) row.push_back(c % 61 == 5 ? 1.0 : 0.0);
    SpaceTimeRecord record;
    for (int t = 0; t < 10; ++t) addRow(record, row);

    QImage picture(SpaceTimeMargins::left + kMapWidth + SpaceTimeMargins::right,
                   SpaceTimeMargins::top + 200 + SpaceTimeMargins::bottom, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&picture);
        paintSpaceTime(painter, picture.rect(), record, newestRowsViewport(record, 10.0), Qt::black,
                       Qt::white);
    }
    const QRect map = spaceTimeMapRect(picture.rect());
    ASSERT_EQ(map.width(), kMapWidth);
    const QRgb pulse = record.colour(1.0);
    const QRgb rest = record.colour(0.0);
    ASSERT_NE(pulse, rest);
    // The ten rows are equal and the viewport is asked for ten ticks, so the middle of the map
    // lies in recorded rows and not in the empty part.
    const int y = map.center().y();
    // Each pulse shows where its column lies across the map (a pixel either
    // side for the rounding), and the map between them stays at rest.
    std::vector<bool> nearPulse(std::size_t(kMapWidth), false);
    for (const int c : pulses) {
        // Takes the centre of the column into map pixels: column 66 gives 66.5 * 512 / 4096 = 8.3,
        // which is pixel 8.
        const int x = static_cast<int>(std::floor((c + 0.5) * kMapWidth / kColumns));
        bool shown = false;
        for (int dx = -1; dx <= 1; ++dx) {
            // The first pulse lies in pixel 0, so its left neighbour would fall outside the map
            // without the clamp.
            const int at = std::clamp(x + dx, 0, kMapWidth - 1);
            shown |= picture.pixel(map.left() + at, y) == pulse;
            nearPulse[std::size_t(at)] = true;
        }
        EXPECT_TRUE(shown) << "the pulse in column " << c;
    }
    // Pulses are about 7.6 pixels apart and at most three pixels around each are skipped, so
    // pixels remain in every gap to show that a pulse is not smeared over its neighbours.
    for (int x = 0; x < kMapWidth; ++x) {
        if (nearPulse[std::size_t(x)]) continue;
        ASSERT_EQ(picture.pixel(map.left() + x, y), rest) << "pixel column " << x;
    }
}

// --- In the window ---------------------------------------------------------------

class SpaceTimeTest : public FolderWindowTest {
protected:
    const SpaceTimeRecord& record() { return form->spaceTime().record(); }
    void chooseSixSolitons() { widget<RadioGroup>("RadioGroup5")->button(6)->click(); }
    // Checks with EXPECT because ASSERT returns without a value, which a function with a result
    // cannot do.
    SpaceTimeWindow& openWindow() {
        trigger("SpaceTime1");
        SpaceTimeWindow* window = form->spaceTime().window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The doubles are compared exactly, since a row has to hold the model's numbers and not
    // rounded ones. The number of sites is asserted first because it bounds the loop.
    void expectNewestRowIsTheProfile() {
        ASSERT_EQ(record().sites(), model->pointCount);
        for (int i = 0; i < model->pointCount; ++i) EXPECT_EQ(record().value(0, i), model->profile[i]) << i;
    }
    // A file that cannot be opened reads as empty, so a missing export shows up as a failed
    // comparison with the expected text.
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
};

TEST_F(SpaceTimeTest, MenuItemOpensOneToolWindowThatIsNotModal) {
    EXPECT_EQ(form->spaceTime().window(), nullptr) << "made on first use";
    SpaceTimeWindow& window = openWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Space-time diagram");
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.saveAction().text(), "Save as PNG…");
    EXPECT_TRUE(window.view().actions().contains(&window.saveAction())) << "also on the context menu";
    window.close();
    // Closing only hides the window: opening it again has to give the same object, and the
    // reference taken above stays valid.
    EXPECT_EQ(&openWindow(), &window);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SpaceTimeTest, EverySteppedTickIsARowAndGoStartsAfresh) {
    chooseSixSolitons();
    // tick() returns how many ticks really ran. Five are asked for and one runs, because the timer
    // stops after the preview.
    ASSERT_EQ(tick(5), 1);
    EXPECT_EQ(record().rowCount(), 0) << "the preview tick steps nothing: the laboratory records no row";

    widget<QAbstractButton>("Button7")->click();  // "Go"
    EXPECT_EQ(record().rowCount(), 0);
    ASSERT_EQ(tick(3), 3);
    EXPECT_EQ(record().rowCount(), 3);
    EXPECT_EQ(record().rowsAdded(), 3);
    expectNewestRowIsTheProfile();
    EXPECT_DOUBLE_EQ(record().high(), 2.5) << "the tallest stick is 2.25";
    // Compares addresses, not contents: the window's record must refer to the laboratory's history
    // instead of keeping a copy.
    EXPECT_EQ(&record().history(), &lab->spaceTime()) << "the window shows the laboratory's own rows";
    EXPECT_EQ(form->spaceTime().window(), nullptr) << "recorded without a window";

    widget<QAbstractButton>("Button2")->click();  // "Stop" keeps the rows
    EXPECT_EQ(record().rowCount(), 3);
}

TEST_F(SpaceTimeTest, BoxBallModeRecordsTheCells) {
    trigger("Havecellsoliton1");
    ASSERT_EQ(tick(), 1);  // the preview: no row
    form->Button7Click();
    ASSERT_EQ(tick(), 1);
    ASSERT_EQ(record().sites(), 50);
    EXPECT_TRUE(record().cells());
    int balls = 0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(record().value(0, i), double(model->cells[i])) << i;
        // Counted so that the test cannot pass on a row of empty cells, where the comparisons
        // above would hold as well.
        balls += model->cells[i];
    }
    EXPECT_GT(balls, 0);
    EXPECT_DOUBLE_EQ(record().low(), 0.0);
    EXPECT_DOUBLE_EQ(record().high(), 1.0);
}

TEST_F(SpaceTimeTest, TheBlowUpTickAddsNoRow) {
    unexpectedMessagesAllowed = true;
    // This one value takes the sum over 10000. The tick still counts as run, but it ends in the
    // warning and leaves no row.
    model->profile[3] = 20000.0;
    form->Button7Click();
    ASSERT_EQ(tick(), 1);
    ASSERT_EQ(sink.messages, QStringList{"Warning: SUM > 10000"});
    EXPECT_EQ(record().rowCount(), 0);
}

TEST_F(SpaceTimeTest, ViewFollowsTheRunAtAnySize) {
    SpaceTimeWindow& window = openWindow();
    chooseSixSolitons();
    tick();
    widget<QAbstractButton>("Button7")->click();
    tick(40);
    ASSERT_EQ(record().rowCount(), 40);

    // The newest row at the bottom of the map, each site one column.
    for (QSize size : {QSize(420, 500), QSize(900, 1000)}) {
        window.resize(size);
        // Lets the resize reach the layout, so that the view has its new size before it is
        // grabbed.
        QCoreApplication::processEvents();
        SpaceTimeView& view = window.view();
        const QImage shot = view.grab().toImage();
        ASSERT_EQ(shot.size(), view.size() * shot.devicePixelRatio());
        const QRect map = spaceTimeMapRect(view.rect());
        const double siteWidth = map.width() / 50.0;
        const double rowHeight = map.height() / double(kRows);
        for (int site = 0; site < 50; site += 7) {
            // Aims at the centre of the column and of the lowest row. The map's width need not
            // divide by 50, and near a border the rounding could pick the neighbour.
            const int x = int(map.left() + (site + 0.5) * siteWidth);
            const int y = int(map.top() + (kRows - 0.5) * rowHeight);
            EXPECT_EQ(shot.pixel(x, y), record().colour(record().value(0, site)))
                << site << " at " << size.width();
        }
        EXPECT_EQ(shot.pixel(map.center().x(), map.top() + 2), kHeatEmpty) << "not yet 600 ticks";
    }
}

TEST_F(SpaceTimeTest, SavesItselfAsPng) {
    unexpectedMessagesAllowed = true;
    SpaceTimeWindow& window = openWindow();
    chooseSixSolitons();
    tick();  // the preview
    form->Button7Click();
    tick();
    // The index of the greatest of the 50 values, from the distance between two pointers. It tells
    // which column of the saved picture to look at.
    const int tallest =
        int(std::max_element(model->profile.data(), model->profile.data() + 50) - model->profile.data());

    // This is the path the save dialog will answer with. What the program proposed is logged in
    // sink.dialogs and differs from it on purpose.
    sink.saveAnswer = path("diagram.png");
    window.saveAction().trigger();
    ASSERT_EQ(sink.dialogs.size(), 1);
    EXPECT_EQ(sink.dialogs[0], "Save as PNG: " + path("spacetime.png"));
    const QImage saved(path("diagram.png"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(56 + 50 * 12 + 100, 20 + 600 + 40));
    // With 50 sites a column is 600 / 50 = 12 pixels wide, so + 6 is its middle. The map begins at
    // y = 20, which makes 20 + 599 its last row, the newest tick.
    EXPECT_EQ(saved.pixel(56 + tallest * 12 + 6, 20 + 599), record().colour(model->profile[tallest]))
        << "the tallest pulse in the newest row";
    EXPECT_TRUE(sink.messages.isEmpty());

    // The folder "missing" does not exist, so the file cannot be created.
    sink.saveAnswer = path("missing/diagram.png");
    window.saveAction().trigger();
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Save as PNG: The space-time diagram could not be written to "))
        << sink.messages[0].toStdString();
    EXPECT_TRUE(sink.messages[0].contains(QDir::toNativeSeparators(path("missing/diagram.png"))));
    EXPECT_EQ(sink.dialogs.last(), "Save as PNG: " + path("spacetime.png"))
        << "the folder of the last file chosen";
}

// --- "File" exports -----------------------------------------------------------------

TEST_F(SpaceTimeTest, FileExportsWriteWhatTheyName) {
    chooseSixSolitons();
    tick();
    widget<QAbstractButton>("Button7")->click();
    tick(4);

    sink.saveAnswer = path("p.csv");
    trigger("ExportProfile1");
    // Compares with the text the CSV function gives for the same model, so this checks that the
    // menu item writes the right data. The layout is pinned below by the first lines of the sums.
    EXPECT_EQ(readFile(path("p.csv")).toStdString(), ProfileCsv(*model, false));

    sink.saveAnswer = path("s.csv");
    trigger("ExportSums1");
    const std::string sums = readFile(path("s.csv")).toStdString();
    EXPECT_EQ(sums, SumsCsv(*model, lab->sumSteps()));
    EXPECT_TRUE(sums.starts_with("tick,S,step\n0,7.51,0\n")) << sums;

    sink.saveAnswer = path("w.png");
    trigger("SaveWindowPicture1");
    const QImage picture(path("w.png"));
    // No tick runs between the save and this grab, so both have to show the same picture.
    const QImage client = static_cast<QWidget&>(form->clientArea()).grab().toImage();
    ASSERT_EQ(picture.size(), client.size());
    EXPECT_EQ(picture.pixelColor(281, 100), client.pixelColor(281, 100));

    EXPECT_EQ(sink.dialogs, (QStringList{"Export profile (CSV): " + path("profile.csv"),
                                         "Export S(t) (CSV): " + path("sums.csv"),
                                         "Save window picture (PNG): " + path("window.png")}));
}

TEST_F(SpaceTimeTest, ExportDialogsStartInTheLastFolderChosen) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    sink.saveAnswer = path("sub/first.csv");
    trigger("ExportProfile1");
    // An empty answer stands for a cancelled dialog. The second export after it shows that
    // cancelling does not make the program forget the folder "sub".
    sink.saveAnswer.clear();  // cancelled: nothing written, nothing said
    trigger("ExportSums1");
    trigger("ExportSums1");
    EXPECT_EQ(sink.dialogs, (QStringList{"Export profile (CSV): " + path("profile.csv"),
                                         "Export S(t) (CSV): " + path("sub/sums.csv"),
                                         "Export S(t) (CSV): " + path("sub/sums.csv")}));
    EXPECT_FALSE(QFile::exists(path("sub/sums.csv")));
}

TEST_F(SpaceTimeTest, AFailedExportSaysWhichFileAndWhy) {
    unexpectedMessagesAllowed = true;
    struct Case {
        const char* action;
        const char* message;
    };
    const Case cases[] = {
        {"ExportProfile1", "Export profile (CSV): The profile could not be written to "},
        {"ExportSums1", "Export S(t) (CSV): The sums S(t) could not be written to "},
        {"SaveWindowPicture1", "Save window picture (PNG): The window picture could not be written to "},
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
    // An existing file that must survive a failed export: a folder stands
    // where the new file would go, so nothing can replace it.
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this action alone.
        sink.messages.clear();
        sink.saveAnswer = path("taken");
        trigger(c.action);
        ASSERT_EQ(sink.messages.size(), 1) << c.action;
        EXPECT_TRUE(sink.messages[0].startsWith(c.message)) << sink.messages[0].toStdString();
        // The colon after the path is where the reason follows, so a message that names the file
        // without a reason fails here.
        EXPECT_TRUE(sink.messages[0].contains(QDir::toNativeSeparators(path("taken")) + ": "))
            << sink.messages[0].toStdString();
        EXPECT_TRUE(QFileInfo(path("taken")).isDir());
    }
}

}  // namespace
}  // namespace lattirune::testing

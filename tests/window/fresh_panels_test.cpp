// The numbers around the drawing square read true at every N and "A*=", and
// the panels show the experiment that is set up, not the one before.
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLineSeries>
#include <cmath>
#include <string>
#include <vector>

#include "display/box_ball_dialogs.h"
#include "display/box_ball_window.h"
#include "display/client_area.h"
#include "display/scale_picture.h"
#include "display/solitons_window.h"
#include "display/square_axes.h"
#include "display/sum_chart.h"
#include "window/box_ball_controls.h"
#include "window/newcomer_controls.h"
#include "window/solitons_controls.h"
#include "window/spacetime_controls.h"
#include "window/status_text.h"
#include "window_fixture.h"

namespace lattirune {
namespace {

using testing::FolderWindowTest;
using testing::WindowTest;

constexpr int kSixSolitons = 6;  // "4) Make 6 solitons"
constexpr int kKdV = 11;         // "5) Korteweg–de Vries eq."

std::vector<std::string> numberedTexts(const std::vector<RulerMark>& marks) {
    std::vector<std::string> texts;
    for (const RulerMark& mark : marks) {
        if (mark.numbered) texts.push_back(mark.text);
    }
    return texts;
}

// The height a row of the ruler stands for, read as a user reads it: between
// the two numbered ticks around it, in proportion.
double readRuler(const std::vector<RulerMark>& marks, double pixel) {
    const RulerMark* above = nullptr;
    const RulerMark* below = nullptr;
    for (const RulerMark& mark : marks) {
        if (!mark.numbered) continue;
        if (mark.pixel <= pixel) above = &mark;
        if (mark.pixel >= pixel && !below) below = &mark;
    }
    if (!above || !below) return std::nan("");
    const double top = std::stod(above->text);
    if (above == below) return top;
    const double bottom = std::stod(below->text);
    return top + (bottom - top) * (pixel - above->pixel) / (below->pixel - above->pixel);
}

TEST(HeightRulerTest, TicksFollowTheScaleAndTheLevel) {
    struct Case {
        int pixelsPerUnit;
        double baseline;
        std::vector<std::string> numbers;
        int spacing;  // pixels between neighbouring ticks
    };
    const Case cases[] = {
        {100, 0.0, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}, 25},  // the default: as it always looked
        {1100, 0.0, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25"}, 27},
        {150, 0.0, {"0.0", "0.4", "0.8", "1.2", "1.6"}, 30},
        {66, 0.0, {"0", "1", "2", "3", "4"}, 33},
        {1, 0.0, {"0", "50", "100", "150", "200", "250"}, 25},
        {100, 0.1, {"0.5", "1.0", "1.5", "2.0", "2.5"}, 25},
        {100, -1.0, {"-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5"}, 25},
        {20000, 0.0, {"0.000", "0.004", "0.008", "0.012"}, 40},  // 0.001 would be 20 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsPerUnit) + " px per unit from " + std::to_string(c.baseline));
        const std::vector<RulerMark> marks = heightRuler(c.pixelsPerUnit, c.baseline, ScalePicture::kLength);
        EXPECT_EQ(numberedTexts(marks), c.numbers);
        ASSERT_GE(marks.size(), 2u);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_GE(marks[i].pixel, 0);
            EXPECT_LE(marks[i].pixel, ScalePicture::kLength);
            if (i > 0) {
                EXPECT_NEAR(marks[i].pixel - marks[i - 1].pixel, c.spacing, 1);
                EXPECT_NE(marks[i].numbered, marks[i - 1].numbered) << "every second tick numbered";
            }
        }
        // Each number stands where a stick of that height ends: at
        // (y - level) * scale pixels below the top edge.
        for (const RulerMark& mark : marks) {
            if (!mark.numbered) continue;
            const double expected = (std::stod(mark.text) - c.baseline) * c.pixelsPerUnit;
            EXPECT_NEAR(mark.pixel, expected, 0.5) << mark.text;
        }
    }
    // Nothing can be read off a scale of 0 or less, nor from a level that is no number.
    EXPECT_TRUE(heightRuler(0, 0.0, ScalePicture::kLength).empty());
    EXPECT_TRUE(heightRuler(-100, 0.0, ScalePicture::kLength).empty());
    EXPECT_TRUE(heightRuler(100, std::nan(""), ScalePicture::kLength).empty());
}

TEST(SiteAxisTest, TheMarksReadTheSiteCoordinate) {
    struct Case {
        int n;
        int sites[kSiteMarkCount];
    };
    const Case cases[] = {
        {30, {0, 10, 20, 30}}, {50, {0, 16, 33, 50}}, {45, {0, 15, 30, 45}},
        {7, {0, 2, 4, 7}},     {1, {0, 0, 0, 1}},     {199, {0, 66, 132, 199}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < kSiteMarkCount; ++k) {
            const int x = siteMarkPixel(k, 300);
            EXPECT_EQ(x, k * 100);
            EXPECT_EQ(siteAtPixel(x, 300, c.n), c.sites[k]) << "N = " << c.n << ", mark " << k;
        }
    }
    // Site i owns the pixels i * 300/N ... before the next site's: with N = 50
    // the stick of site 46 stands at x = 281, over coordinate 46.
    EXPECT_EQ(siteAtPixel(46 * 6 + 5, 300, 50), 46);
    EXPECT_EQ(siteAtPixel(-1, 300, 50), -1) << "left of the square, rounded down";
}

class SquareAxesWindowTest : public WindowTest {
protected:
    QStringList siteLabels() {
        QStringList texts;
        for (const char* name : {"Label2", "Label13", "Label14", "Label15"}) texts << text(name);
        return texts;
    }
    const std::vector<RulerMark>& ruler() { return widget<ScalePicture>("Image6")->marks(); }
};

TEST_F(SquareAxesWindowTest, TheLabelsUnderTheSquareFollowN) {
    EXPECT_EQ(siteLabels(), (QStringList{"0", "10", "20", "30"}));
    type("Edit21", "50");
    EXPECT_EQ(siteLabels(), (QStringList{"0", "16", "33", "50"}));
    type("Edit21", "199");
    EXPECT_EQ(siteLabels(), (QStringList{"0", "66", "132", "199"}));
    // Three digits stay whole, and the last stays clear of the letter "n".
    auto* last = widget<QLabel>("Label15");
    auto* letter = widget<QLabel>("Label16");
    EXPECT_GE(last->width(), last->fontMetrics().horizontalAdvance(last->text()));
    EXPECT_LE(last->geometry().right(), letter->geometry().left() - 1);
    auto* third = widget<QLabel>("Label14");
    EXPECT_GE(third->width(), third->fontMetrics().horizontalAdvance(third->text()));
    // Back at two digits the labels stand where they were designed.
    type("Edit21", "30");
    EXPECT_EQ(siteLabels(), (QStringList{"0", "10", "20", "30"}));
    EXPECT_EQ(last->geometry(), QRect(304, 14, 17, 16));
    type("Edit21", "250");  // refused: the labels keep the N the model has
    EXPECT_EQ(siteLabels(), (QStringList{"0", "10", "20", "30"}));
}

TEST_F(SquareAxesWindowTest, TheRulerFollowsTheScale) {
    EXPECT_EQ(numberedTexts(ruler()), (std::vector<std::string>{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}));
    click("Button49");  // "+": 150 pixels per unit
    EXPECT_EQ(text("Edit1"), "150");
    EXPECT_EQ(numberedTexts(ruler()), (std::vector<std::string>{"0.0", "0.4", "0.8", "1.2", "1.6"}));
    type("Edit1", "100");
    EXPECT_EQ(numberedTexts(ruler()), (std::vector<std::string>{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}));
}

TEST_F(SquareAxesWindowTest, TheKdVPeakReadsItsHeight) {
    widget<RadioGroup>("RadioGroup5")->button(kKdV)->click();
    tick();  // the preview
    click("Button7");
    tick(30);
    ASSERT_EQ(text("Edit1"), "1100");
    const int n = siteCount(*model);
    ASSERT_EQ(siteLabels(), (QStringList{"0", QString::number(100 * n / 300), QString::number(200 * n / 300),
                                         QString::number(n)}));
    double peak = 0.0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, model->profile[i] - model->baselineOffset);
    ASSERT_GT(peak, 0.1);
    ASSERT_LE(peak * model->verticalScale, ScalePicture::kLength) << "on the ruler";
    // The stick of the peak ends where the drawing puts it; the ruler there
    // reads the peak's height to a pixel's worth.
    const double stick = std::trunc(peak * model->verticalScale);
    EXPECT_NEAR(readRuler(ruler(), stick), peak + model->baselineOffset, 1.0 / model->verticalScale);
}

// --- Fresh panels ---------------------------------------------------------------------

class FreshPanelsTest : public FolderWindowTest {
protected:
    // "4) Make 6 solitons" run and stopped, with the Solitons window open:
    // tracks, a chart of S(t) and space-time rows to go stale.
    void measureSixSolitons() {
        trigger("Solitons1");
        widget<RadioGroup>("RadioGroup5")->button(kSixSolitons)->click();
        tick();
        click("Button7");
        // Long enough for the tracks to outlive the noise rule's shortest track.
        constexpr int kTicks = 120;
        tick(kTicks);
        click("Button2");
        ASSERT_GT(form->solitons().window()->table().rowCount(), 0);
        ASSERT_EQ(form->chart().series()->count(), kTicks);
        ASSERT_EQ(form->spaceTime().record().rowCount(), kTicks);
    }
    std::string status() { return form->newcomer().statusText().toStdString(); }
};

TEST_F(FreshPanelsTest, ANewExperimentClearsThePanelsAndSaysSo) {
    struct Kind {
        const char* name;
        std::function<void()> begin;
    };
    // data.cfg of the six solitons, for the file read.
    trigger("WriteAll1");
    const Kind kinds[] = {
        {"an example", [this] { widget<RadioGroup>("RadioGroup5")->button(kKdV)->click(); }},
        {"a box-ball pattern", [this] { trigger("N3X11"); }},
        {"a file read", [this] { trigger("ReadAll1"); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        measureSixSolitons();
        kind.begin();
        EXPECT_EQ(form->solitons().window()->table().rowCount(), 0);
        EXPECT_EQ(form->chart().series()->count(), 0);
        EXPECT_EQ(form->spaceTime().record().rowCount(), 0);
        EXPECT_TRUE(status().ends_with(kNewExperimentNote)) << status();
        // The new experiment's own run fills them again.
        if (form->lab().controls().boxBallMode) trigger("Havecellsoliton1");
    }
}

TEST_F(FreshPanelsTest, BoxBallStepsAgreeInThePanelAndTheStatusBar) {
    trigger("Havecellsoliton1");  // the first pattern, previewed
    tick();
    click("Button7");
    tick(9);
    click("Button2");
    EXPECT_EQ(status(), "Stopped after 9 steps");
    BoxBallWindow* panel = form->boxBall().window();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->countsText().contains(QStringLiteral("step 9"))) << panel->countsText().toStdString();
}

// Rows typed one after another, during a run and after it, each drawn in
// full; leaving box-ball mode takes the balls off the square.
TEST_F(FreshPanelsTest, EveryRowEnteredIsDrawnAndTheBallsGoWithTheMode) {
    const auto enterRow = [this](const char* row) {
        sink.modalAnswer = [row](QDialog& d) {
            d.findChild<QLineEdit*>("RowText1")->setText(QString::fromLatin1(row));
            static_cast<RowDialog&>(d).accept();
        };
        trigger("Enterrow1");
    };
    // What the square shows of each box, as the drawing places it.
    const auto drawn = [this] {
        std::string row;
        const ModelState& m = *model;
        for (int i = 0; i < siteCount(m); ++i) {
            const int x = int(i * m.sitePitch + 5.0);
            row += form->clientArea().image().pixel(x, 50) == qRgb(128, 0, 0) ? '1' : '0';
        }
        return row;
    };
    trigger("Havecellsoliton1");
    tick();
    enterRow("1111000000");
    tick();
    EXPECT_EQ(drawn(), "1111000000");
    click("Button7");
    tick(2);
    EXPECT_EQ(drawn(), "0000000011");
    enterRow("1101100000");  // while the run goes
    tick();
    EXPECT_EQ(drawn(), "1101100000");
    enterRow("011000");  // after it, shorter
    tick();
    EXPECT_EQ(drawn(), "011000");
    EXPECT_TRUE(form->boxBall().window()->countsText().contains(QStringLiteral("step 0")))
        << "a new row, no step yet";

    trigger("Havecellsoliton1");  // off: the profile's sticks, no balls
    std::string sticks;
    for (int i = 0; i < siteCount(*model); ++i)
        sticks +=
            std::trunc((model->profile[i] - model->baselineOffset) * model->verticalScale) > 50 ? '1' : '0';
    EXPECT_EQ(drawn(), sticks);
    EXPECT_FALSE(form->boxBall().window()->isVisible());
}

}  // namespace
}  // namespace lattirune

// The axes of the chart S(t): tick values at nice places, labels that tell
// neighbours apart, a sensible range for a constant sum, and short titles.
#include <QCategoryAxis>
#include <QLineSeries>
#include <cstdlib>
#include <set>

#include "display/axis_ticks.h"
#include "display/sum_chart.h"
#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// One call of niceTicks with the labels it must give. lo and hi are the range of the data, which
// the ticks have to enclose; whole asks for ticks at whole numbers, so 0 to 1 gets just "0" and
// "1".
struct TickCase {
    const char* what;
    double lo, hi;
    // A target, not a strict limit: the test accepts two ticks more, and treats a target below 3
    // as 3.
    int maxTicks;
    bool whole;
    std::vector<std::string> labels;
};

const TickCase kTickCases[] = {
    {"the empty chart's steps", 0, 10, 6, true, {"0", "2", "4", "6", "8", "10"}},
    {"a run of 9999 ticks", 0, 9999, 6, true, {"0", "2000", "4000", "6000", "8000", "10000"}},
    {"one tick", 0, 1, 6, true, {"0", "1"}},
    {"a sum that is constant, as in box-ball mode",
     7.434939,
     7.434939,
     5,
     false,
     {"6.5", "7.0", "7.5", "8.0"}},
    {"a constant at the last bits", 1.950001, 1.9500010000000002, 5, false, {"1.0", "1.5", "2.0", "2.5"}},
    {"a constant zero", 0, 0, 5, false, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
    {"a sum drifting in its seventh digit",
     1.9500010,
     1.9500014,
     5,
     false,
     {"1.9500010", "1.9500011", "1.9500012", "1.9500013", "1.9500014"}},
    {"steps of 2.5", 0, 10, 5, false, {"0.0", "2.5", "5.0", "7.5", "10.0"}},
    {"a range across zero", -0.3, 0.7, 6, false, {"-0.50", "-0.25", "0.00", "0.25", "0.50", "0.75"}},
    {"large sums", 0, 2.3e7, 5, false, {"0e+00", "1e+07", "2e+07", "3e+07"}},
    {"large sums close together",
     12345670,
     12345680,
     5,
     false,
     {"1.23456700e+07", "1.23456725e+07", "1.23456750e+07", "1.23456775e+07", "1.23456800e+07"}},
    {"tiny logarithms", 1e-6, 4e-6, 5, false, {"1e-06", "2e-06", "3e-06", "4e-06"}},
    {"no finite values", std::nan(""), HUGE_VAL, 5, false, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
};

TEST(AxisTicksTest, NiceValuesAndLabelsThatTellThemApart) {
    for (const TickCase& c : kTickCases) {
        SCOPED_TRACE(c.what);
        const AxisTicks ticks = niceTicks(c.lo, c.hi, c.maxTicks, c.whole);
        EXPECT_EQ(ticks.labels, c.labels);
        ASSERT_EQ(ticks.values.size(), ticks.labels.size());
        EXPECT_LE(int(ticks.values.size()), std::max(c.maxTicks, 3) + 2);
        // NaN compares false with everything, so a range that is not finite has no ends the ticks
        // could be checked against.
        if (std::isfinite(c.lo) && std::isfinite(c.hi)) {
            // Up to the rounding of a multiple of the step.
            EXPECT_LE(ticks.first(), c.lo + ticks.step * 1e-6);
            EXPECT_GE(ticks.last(), c.hi - ticks.step * 1e-6);
        }
        // Every step is 1, 2, 2.5 or 5 times a power of ten.
        const double mantissa = ticks.step / std::pow(10.0, std::floor(std::log10(ticks.step)));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                    std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
            << ticks.step;
    }
}

TEST(AxisTicksTest, LabelsStayDistinctOverManyRanges) {
    for (double centre : {-12345.678, -1.0, 0.001, 1.950001, 7.434939, 1e5, 3.3e9}) {
        // Near 3.3e9 neighbouring doubles are about 5e-7 apart, so the span 1e-9 vanishes there
        // and the range becomes a constant.
        for (double span : {1e-9, 1e-6, 1e-3, 0.1, 7.0, 1e4}) {
            const AxisTicks ticks = niceTicks(centre - span / 3, centre + span, 5);
            const std::set<std::string> distinct(ticks.labels.begin(), ticks.labels.end());
            EXPECT_EQ(distinct.size(), ticks.labels.size()) << centre << " + " << span;
            for (const std::string& label : ticks.labels) {
                // Catches labels such as "-0.0", which a tick a rounding error below zero would
                // produce.
                EXPECT_FALSE(label[0] == '-' && std::strtod(label.c_str(), nullptr) == 0.0)
                    << "negative zero " << label;
            }
        }
    }
}

using ChartAxisTest = WindowTest;

QStringList labels(QCategoryAxis* axis) { return axis->categoriesLabels(); }

TEST_F(ChartAxisTest, TheTravelTimeRunShowsReadableTicks) {
    auto& chart = form->chart();
    EXPECT_EQ(labels(chart.axisX()), (QStringList{"0", "2", "4", "6", "8", "10"})) << "the empty chart";
    EXPECT_EQ(chart.axisX()->titleText(), "tick");
    EXPECT_EQ(chart.axisY()->titleText(), "S");

    // This run ends by itself, so the loop below ticks until the timer is off.
    trigger("dettime1");
    while (form->Timer1().isEnabled()) tick();
    ASSERT_EQ(chart.series()->count(), 4963);
    const QStringList y = labels(chart.axisY());
    // The set drops duplicates, so equal sizes mean that no two labels read the same.
    EXPECT_EQ(QSet<QString>(y.begin(), y.end()).size(), y.size()) << y.join(" ").toStdString();
    EXPECT_GE(y.size(), 3);
    // The sums all lie within the axis.
    const double lowest = chart.axisY()->min();
    const double highest = chart.axisY()->max();
    for (const QPointF& p : chart.series()->points()) {
        EXPECT_GE(p.y(), lowest);
        EXPECT_LE(p.y(), highest);
    }
    // The 4963 points end short of a tick, and the axis runs on to the next one.
    EXPECT_EQ(labels(chart.axisX()).last(), "5000");
}

TEST_F(ChartAxisTest, TheLogGraphNamesItsAxes) {
    widget<RadioGroup>("RadioGroup5")->setItemIndex(6);
    tick();
    trigger("Showgraph1");
    // One step is taken between "Go" and Button2. The titles are read after both, when the chart
    // shows ln y over the sites instead of S over the ticks, and its axis ends at the 50 sites.
    click("Button7");
    tick();
    click("Button2");
    EXPECT_EQ(form->chart().axisX()->titleText(), "site");
    EXPECT_EQ(form->chart().axisY()->titleText(), "ln y");
    EXPECT_EQ(labels(form->chart().axisX()).last(), "50");
}

}  // namespace
}  // namespace lattirune::testing

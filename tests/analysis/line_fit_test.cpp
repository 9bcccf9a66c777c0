#include "analysis/line_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace lattirune {
namespace {

struct Point {
    std::int64_t step;
    double position;
};

// Parallel lines by the textbook's normal equations on centred sums, each
// line centred on its own means: the reference for the running fit.
struct Reference {
    double slope;
    double slopeError;
};

// The mean step and the mean position of one line.
std::pair<double, double> means(const std::vector<Point>& line) {
    double mx = 0.0, my = 0.0;
    for (const Point& p : line) mx += double(p.step), my += p.position;
    return {mx / double(line.size()), my / double(line.size())};
}

Reference referenceFit(const std::vector<std::vector<Point>>& lines) {
    double sxx = 0.0, sxy = 0.0;
    std::size_t count = 0;
    for (const auto& line : lines) {
        const auto [mx, my] = means(line);
        for (const Point& p : line) {
            sxx += (double(p.step) - mx) * (double(p.step) - mx);
            sxy += (double(p.step) - mx) * (p.position - my);
        }
        count += line.size();
    }
    const double slope = sxy / sxx;
    double residuals = 0.0;
    for (const auto& line : lines) {
        const auto [mx, my] = means(line);
        for (const Point& p : line) {
            const double r = (p.position - my) - slope * (double(p.step) - mx);
            residuals += r * r;
        }
    }
    const double variance = residuals / double(count - lines.size() - 1);
    return {slope, std::sqrt(variance / sxx)};
}

TEST(ParallelLines, SlopeAndErrorAgreeWithTheNormalEquations) {
    // Two stretches of one motion at 0.005 sites a step, the second shifted
    // by 2.3 sites, each with a wobble; far along a long run, where sums of
    // squares of raw step numbers would cancel.
    std::vector<std::vector<Point>> lines(2);
    for (int k = 0; k < 40; ++k) {
        const std::int64_t step = 3'000'000'000LL + 5 * k;
        lines[0].push_back({step, 0.005 * double(step - 3'000'000'000LL) + 0.3 * std::sin(0.7 * k)});
    }
    for (int k = 0; k < 25; ++k) {
        const std::int64_t step = 3'000'001'000LL + 5 * k;
        lines[1].push_back({step, 2.3 + 0.005 * double(step - 3'000'000'000LL) + 0.2 * std::cos(1.3 * k)});
    }
    ParallelLines both;
    for (const auto& line : lines) {
        LineFit fit;
        for (const Point& p : line) fit.add(p.step, p.position, 0.0);
        both.add(fit);
    }
    both.add(LineFit{});  // an empty stretch adds no offset
    const Reference expected = referenceFit(lines);
    EXPECT_EQ(both.lines, 2);
    EXPECT_NEAR(both.slope(), expected.slope, 1e-9 * std::abs(expected.slope));
    EXPECT_NEAR(both.slopeError(), expected.slopeError, 1e-6 * expected.slopeError);
    EXPECT_GT(both.slopeError(), 0.0);
}

TEST(ParallelLines, NoErrorWithoutAScatterToJudge) {
    struct Case {
        const char* what;
        std::vector<std::vector<Point>> lines;
        bool slope;
        bool error;
    };
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"one point", {{{10, 1.0}}}, false, false},
        {"two points: a line, no scatter", {{{10, 1.0}, {20, 2.0}}}, true, false},
        {"a point per line", {{{10, 1.0}}, {{20, 2.0}}}, false, false},
        {"three points", {{{10, 1.0}, {20, 2.0}, {30, 3.5}}}, true, true},
    };
    for (const Case& c : cases) {
        ParallelLines all;
        for (const auto& line : c.lines) {
            LineFit fit;
            for (const Point& p : line) fit.add(p.step, p.position, 0.0);
            all.add(fit);
        }
        EXPECT_EQ(std::isfinite(all.slope()), c.slope) << c.what;
        EXPECT_EQ(std::isfinite(all.slopeError()), c.error) << c.what;
    }
    // Points exactly on parallel lines: slope exact, error 0.
    ParallelLines exact;
    for (double offset : {0.0, 7.0}) {
        LineFit fit;
        for (int k = 0; k < 5; ++k) fit.add(100 * k, offset + 0.25 * 100 * k, 0.0);
        exact.add(fit);
    }
    EXPECT_DOUBLE_EQ(exact.slope(), 0.25);
    EXPECT_NEAR(exact.slopeError(), 0.0, 1e-12);
}

}  // namespace
}  // namespace lattirune

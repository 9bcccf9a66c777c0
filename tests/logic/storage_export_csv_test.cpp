#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "storage/export_csv.h"

namespace lattirune {
namespace {

struct Row {
    long index;
    double value;
};

// Reads the file the way numpy.loadtxt(delimiter=",", skiprows=1) does: the
// header skipped, then two numbers per line, each parsed by the correctly
// rounded strtod (which also takes nan, inf and -inf). A line that is not
// exactly "integer,real" fails the test.
std::vector<Row> readBack(const std::string& csv, const std::string& header) {
    std::istringstream in(csv);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, header);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::size_t comma = line.find(',');
        EXPECT_NE(comma, std::string::npos) << line;
        if (comma == std::string::npos) break;
        char* end = nullptr;
        const long index = std::strtol(line.c_str(), &end, 10);
        EXPECT_EQ(end, line.c_str() + comma) << line;
        const double value = std::strtod(line.c_str() + comma + 1, &end);
        // The value ends its line, or the column after it begins.
        EXPECT_TRUE(end == line.c_str() + line.size() || *end == ',') << line;
        rows.push_back({index, value});
    }
    EXPECT_TRUE(csv.empty() || csv.back() == '\n');
    return rows;
}

bool sameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Values whose text is easy to get wrong: no short decimal, subnormal,
// negative zero, the ends of the range and the non-finite ones.
const std::vector<double> kAwkward = {
    0.1,
    1.0 / 3.0,
    2.25,
    -2.450348,
    7.5100000619376654,
    1e-310,
    std::numeric_limits<double>::denorm_min(),
    -0.0,
    0.0,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    1e21,
    123456789012345680.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

TEST(ExportCsv, ProfileReadsBackBitForBit) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = static_cast<int>(kAwkward.size());
    for (std::size_t i = 0; i < kAwkward.size(); ++i) state->profile[i] = kAwkward[i];
    state->profile[kAwkward.size()] = 99.0;  // beyond N: not part of the profile

    const std::vector<Row> rows = readBack(ProfileCsv(*state, false), "site,y");
    ASSERT_EQ(rows.size(), kAwkward.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, long(i));
        EXPECT_TRUE(sameDouble(rows[i].value, kAwkward[i])) << i << ": " << rows[i].value;
    }
}

TEST(ExportCsv, ProfileTextIsShortest) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = 4;
    const double values[] = {0.1, 2.25, 0.0, 1e-310};
    std::copy(std::begin(values), std::end(values), state->profile.data());
    EXPECT_EQ(ProfileCsv(*state, false), "site,y\n0,0.1\n1,2.25\n2,0\n3,1e-310\n");
}

TEST(ExportCsv, BoxBallModeWritesTheCells) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = 5;
    const std::uint8_t cells[] = {1, 0, 0, 1, 1};
    std::copy(std::begin(cells), std::end(cells), state->cells.data());
    state->profile[0] = 0.75;  // the lattice's values are not what the square shows
    EXPECT_EQ(ProfileCsv(*state, true), "site,y\n0,1\n1,0\n2,0\n3,1\n4,1\n");
}

TEST(ExportCsv, SumsAreTheTicksOfTheLastRun) {
    auto state = std::make_unique<ModelState>();
    state->sumHistoryCount = 3;
    state->sumHistory[0] = 7.51;
    state->sumHistory[1] = 7.5100000619376654;
    state->sumHistory[2] = 7.510000123875333;
    state->sumHistory[3] = 1.0;  // left from a longer earlier run
    const std::int64_t steps[] = {0, 10, 20};
    EXPECT_EQ(SumsCsv(*state, steps),
              "tick,S,step\n0,7.51,0\n1,7.5100000619376654,10\n2,7.510000123875333,20\n");
    // A sum whose step is not known keeps its row, with the step left empty.
    EXPECT_EQ(SumsCsv(*state, std::span(steps, 1)),
              "tick,S,step\n0,7.51,0\n1,7.5100000619376654,\n2,7.510000123875333,\n");
}

TEST(ExportCsv, FullSumHistoryReadsBackBitForBit) {
    auto state = std::make_unique<ModelState>();
    state->sumHistoryCount = kSumHistoryCapacity;
    for (int t = 0; t < kSumHistoryCapacity; ++t) state->sumHistory[t] = std::exp(t * 1e-3) / 3.0;
    const std::vector<Row> rows = readBack(SumsCsv(*state, {}), "tick,S,step");
    ASSERT_EQ(rows.size(), std::size_t(kSumHistoryCapacity));
    for (int t = 0; t < kSumHistoryCapacity; ++t) {
        EXPECT_EQ(rows[t].index, t);
        ASSERT_TRUE(sameDouble(rows[t].value, state->sumHistory[t])) << t;
    }
}

// Counts outside their ranges (a damaged model) write what fits, never past
// the arrays.
TEST(ExportCsv, CountsAreHeldToTheArrays) {
    struct Case {
        int pointCount;
        int sumCount;
        std::size_t profileRows;
        std::size_t sumRows;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {-5, -1, 0, 0},
        {1, 1, 1, 1},
        {kSiteCapacity + 10, kSumHistoryCapacity + 10, kSiteCapacity, kSumHistoryCapacity},
    };
    for (const Case& c : cases) {
        auto state = std::make_unique<ModelState>();
        state->pointCount = c.pointCount;
        state->sumHistoryCount = c.sumCount;
        EXPECT_EQ(readBack(ProfileCsv(*state, false), "site,y").size(), c.profileRows) << c.pointCount;
        EXPECT_EQ(readBack(ProfileCsv(*state, true), "site,y").size(), c.profileRows) << c.pointCount;
        EXPECT_EQ(readBack(SumsCsv(*state, {}), "tick,S,step").size(), c.sumRows) << c.sumCount;
    }
}

}  // namespace
}  // namespace lattirune

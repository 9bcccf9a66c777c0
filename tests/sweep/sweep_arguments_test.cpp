// A sweep request read from words, as the sweep program, the batch script
// and the sweep dialog read it: one reading, one text for each mistake.
#include "sweep/sweep_arguments.h"

#include <gtest/gtest.h>

#include "sweep/sweep_duration.h"

namespace lattirune {
namespace {

// The two readers differ on purpose: "2e3" is a decimal but no whole number, and twenty nines
// round to 1e20 as a double but do not fit 64 bits. A decimal too large for a double, such as
// "1e999", is refused rather than read as infinity.
TEST(SweepArgumentsTest, NumbersAreTheWholeWord) {
    const struct Row {
        const char* word;
        std::optional<double> decimal;
        std::optional<std::int64_t> whole;
    } rows[] = {
        {"5", 5.0, 5},
        {"-1.5", -1.5, std::nullopt},
        {"2e3", 2000.0, std::nullopt},
        {"-7", -7.0, -7},
        {"", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"5x", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(readDecimal(row.word), row.decimal);
        EXPECT_EQ(readWholeNumber(row.word), row.whole);
    }
}

TEST(SweepArgumentsTest, AnAxisOrWhyNot) {
    std::string problem;
    const std::optional<SweepAxis> axis = readSweepAxis("a", "0", "0.3", "0.1", problem);
    ASSERT_TRUE(axis) << problem;
    EXPECT_EQ(axis->parameter, SweepParameter::CoefA);
    // Compared exactly: the last value must be the double nearest 0.3, whereas adding 0.1 three
    // times gives 0.30000000000000004.
    EXPECT_EQ(axis->values, (std::vector<double>{0, 0.1, 0.2, 0.3}));

    // Each row has one mistake, and its text quotes the word as it was given. The last row asks
    // for about ten million values, past the limit of a million.
    const struct Row {
        const char* parameter;
        const char* from;
        const char* to;
        const char* step;
        const char* problem;
    } refused[] = {
        {"height", "0", "1", "1",
         "unknown PARAM \"height\" (height1, height2, a, b, c, k, n, points, steps)"},
        {"a", "abc", "1", "1", "FROM \"abc\" is not a number"},
        {"a", "0", "1,5", "1", "TO \"1,5\" is not a number"},
        {"a", "0", "1", "", "STEP \"\" is not a number"},
        {"a", "0", "1", "-1", "STEP must lead from FROM to TO"},
        {"a", "0", "1", "0.0000001", "more than 1000000 values"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.problem);
        // Emptied so that the text of the row before cannot pass for this one's.
        problem.clear();
        EXPECT_FALSE(readSweepAxis(row.parameter, row.from, row.to, row.step, problem));
        EXPECT_EQ(problem, row.problem);
    }
}

TEST(SweepArgumentsTest, ABaseOrWhyNot) {
    std::string problem;
    const std::optional<SweepBase> example = readSweepBase("4", problem);
    ASSERT_TRUE(example);
    EXPECT_EQ(example->kind, SweepBaseKind::Example);
    EXPECT_EQ(example->exampleItem, 4);
    EXPECT_TRUE(problem.empty());

    // 17 is the first number past the examples 1 to 16.
    EXPECT_FALSE(readSweepBase("17", problem));
    EXPECT_EQ(problem, "unknown BASE \"17\" (dettime, dettime2, 1 ... 16, current)");
}

// The unit follows from the seconds before rounding: 3599 s is 59.98 minutes and reads "60 min",
// and 7199 s reads "120 min", while 7200 s already reads "2.0 h".
TEST(SweepArgumentsTest, DurationsInTheirUnit) {
    const struct Row {
        double seconds;
        const char* text;
    } rows[] = {
        {0, "0 s"},        {42.4, "42 s"},  {119.4, "119 s"}, {120, "2 min"},      {3599, "60 min"},
        {7199, "120 min"}, {7200, "2.0 h"}, {9000, "2.5 h"},  {360000, "100.0 h"},
    };
    for (const Row& row : rows) EXPECT_EQ(sweepDurationText(row.seconds), row.text) << row.seconds;
}

}  // namespace
}  // namespace lattirune

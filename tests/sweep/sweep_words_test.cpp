// The words of the sweep, its ranges and the requests it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sweep_fixture.h"

namespace lattirune {
namespace {

using sweep_test::detTime;
using sweep_test::request;

// Checks the text side of a sweep without running one: words read into bases and parameters and
// written back, ranges turned into lists of values, values and ends put into words, and requests
// accepted or refused with a message. Tables pair literal inputs with the expected output, so a
// new case is usually one more row. Words and messages are compared letter for letter, so a
// changed wording has to be changed here too.
TEST(SweepWordsTest, BaseWords) {
    const struct Row {
        const char* word;
        std::optional<SweepBaseKind> kind;
        int item;
    } rows[] = {
        {"dettime", SweepBaseKind::TravelTime, 0},
        {"dettime2", SweepBaseKind::TravelTimePair, 0},
        {"current", SweepBaseKind::Current, 0},
        {"1", SweepBaseKind::Example, 1},
        {"16", SweepBaseKind::Example, 16},
        {"0", std::nullopt, 0},
        {"17", std::nullopt, 0},
        {"01", std::nullopt, 0},
        {"+3", std::nullopt, 0},
        {"3x", std::nullopt, 0},
        {"Dettime", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        const std::optional<SweepBase> base = parseSweepBase(row.word);
        // ASSERT leaves the test on a mismatch, so past this line the base and the row's kind are
        // either both there or both missing, and the dereferences below hold.
        ASSERT_EQ(base.has_value(), row.kind.has_value());
        if (!base) continue;
        EXPECT_EQ(base->kind, *row.kind);
        EXPECT_EQ(base->exampleItem, row.item);
        // Parsing "current" gives no laboratory. The caller has to set the snapshot, or checkSweep
        // refuses the request, as a row of RequestsThatCannotRun shows.
        EXPECT_EQ(base->snapshot, nullptr);
        // An accepted word must be written back unchanged. "01" and "+3" could be read as 1 and 3
        // but would not come back the same, and the table expects them to be refused.
        EXPECT_EQ(sweepBaseWord(*base), row.word);
    }
}

TEST(SweepWordsTest, EveryParameterHasOneWordThatReadsBack) {
    // The order here is the order of sweepParameters(), since both are walked with one index. A
    // new parameter needs its word at the same position.
    const char* words[] = {"height1", "height2", "a", "b", "c", "k", "n", "points", "steps"};
    ASSERT_EQ(sweepParameters().size(), std::size(words));
    for (std::size_t i = 0; i < std::size(words); ++i) {
        const SweepParameter parameter = sweepParameters()[i];
        EXPECT_EQ(sweepParameterWord(parameter), words[i]);
        EXPECT_EQ(parseSweepParameter(words[i]), parameter);
    }
    // Words are matched whole and by case: "A" is not "a", and "height" without its number names
    // neither height.
    EXPECT_FALSE(parseSweepParameter("A"));
    EXPECT_FALSE(parseSweepParameter("height"));
    EXPECT_FALSE(isIntegerParameter(SweepParameter::CoefC));
    EXPECT_TRUE(isIntegerParameter(SweepParameter::NDivisor));
}

// A plot's axis says what was varied in words, and names the CSV's word.
TEST(SweepWordsTest, EveryParameterHasATitleInWords) {
    EXPECT_EQ(sweepParameterTitle(SweepParameter::Height1),
              "height of the first pulse, in hundredths (height1)");
    EXPECT_EQ(sweepParameterTitle(SweepParameter::NDivisor), "divisor n, b = 1/n in the small-c form (n)");
    std::vector<std::string> titles;
    for (const SweepParameter parameter : sweepParameters()) {
        const std::string title = sweepParameterTitle(parameter);
        // Built by appending: GCC 12 at -O3 misreads "(" + std::string(...) as an overflow.
        std::string word = "(";
        word.append(sweepParameterWord(parameter)).append(")");
        EXPECT_TRUE(title.ends_with(word)) << title;
        // For n the bracketed word "(n)" has 3 characters, so its title needs at least 14.
        EXPECT_GT(title.size(), word.size() + 10) << "words, not just the name: " << title;
        // Each title is looked up among the earlier ones before it is added, so two parameters
        // with the same title fail here.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 0) << title;
        titles.push_back(title);
    }
}

TEST(SweepWordsTest, RangesAndTheirRefusals) {
    std::string error;
    const auto heights = sweepRange(50, 300, 5, error);
    ASSERT_TRUE(heights);
    // Both ends count: (300 - 50) / 5 = 50 steps give 51 values.
    EXPECT_EQ(heights->size(), 51u);
    EXPECT_EQ(heights->back(), 300);

    // Decimal steps land on the decimal values, TO included.
    const auto tenths = sweepRange(0, 1, 0.1, error);
    ASSERT_TRUE(tenths);
    ASSERT_EQ(tenths->size(), 11u);
    // The comparison is exact on purpose: 3 * 0.1 in doubles is 0.30000000000000004, which is not
    // the double written as 0.3.
    EXPECT_EQ((*tenths)[3], 0.3);
    EXPECT_EQ(tenths->back(), 1.0);
    EXPECT_EQ(sweepRange(5, 1, -2, error), (std::vector<double>{5, 3, 1}));
    EXPECT_EQ(sweepRange(1, 6, 2, error), (std::vector<double>{1, 3, 5}));  // TO not met
    // A step of 0 is accepted only because FROM equals TO; from 1 to 5 it is refused below.
    EXPECT_EQ(sweepRange(7, 7, 0, error), (std::vector<double>{7}));

    const struct Refused {
        double from, to, step;
        const char* error;
    } refused[] = {
        {1, 5, 0, "STEP must lead from FROM to TO"},
        {1, 5, -1, "STEP must lead from FROM to TO"},
        {1, std::numeric_limits<double>::infinity(), 1, "FROM, TO and STEP must be finite numbers"},
        {0, 1, 1e-7, "more than 1000000 values"},
    };
    for (const Refused& row : refused) {
        // Clearing the text keeps the message of the previous row from passing for this one.
        error.clear();
        EXPECT_FALSE(sweepRange(row.from, row.to, row.step, error));
        EXPECT_EQ(error, row.error);
    }
}

// Every value of a range is the decimal number a person would write for it,
// near zero too, where a sum's error is larger than the value.
TEST(SweepWordsTest, RangeValuesAreTheirDecimalsWherePeopleWriteThem) {
    const struct Row {
        double from, to, step;
        std::vector<const char*> values;
    } rows[] = {
        {-0.7,
         0.7,
         0.1,
         {"-0.7", "-0.6", "-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3", "0.4", "0.5",
          "0.6", "0.7"}},
        {0.3, -0.3, -0.3, {"0.3", "0", "-0.3"}},
        {0.05, 0.35, 0.1, {"0.05", "0.15", "0.25", "0.35"}},
        {-1e-3,
         1e-3,
         2.5e-4,
         {"-0.001", "-0.00075", "-0.0005", "-0.00025", "0", "0.00025", "0.0005", "0.00075", "0.001"}},
        {1.5, 3, 0.5, {"1.5", "2", "2.5", "3"}},
    };
    for (const Row& row : rows) {
        std::string error;
        const auto values = sweepRange(row.from, row.to, row.step, error);
        ASSERT_TRUE(values) << error;
        ASSERT_EQ(values->size(), row.values.size()) << row.from << " to " << row.to;
        for (std::size_t i = 0; i < values->size(); ++i) {
            // The expected values are kept as text and read by stod, so each result must be the
            // very double that its decimal stands for, with no tolerance.
            const double expected = std::stod(row.values[i]);
            EXPECT_EQ((*values)[i], expected) << row.from << " by " << row.step << ", value " << i;
            // -0.0 == 0.0 is true, so the comparison above would let a negative zero through; only
            // the sign bit tells them apart.
            EXPECT_FALSE(std::signbit((*values)[i]) && expected == 0.0) << "a zero of the range is -0";
        }
    }
}

TEST(SweepWordsTest, ValueTexts) {
    EXPECT_EQ(sweepValueText(SweepParameter::Height1, 195), "195");
    EXPECT_EQ(sweepValueText(SweepParameter::Height1, -5), "-5");
    EXPECT_EQ(sweepValueText(SweepParameter::CoefA, 2), "2");
    EXPECT_EQ(sweepValueText(SweepParameter::CoefB, 0.1), "0.1");
    EXPECT_EQ(sweepValueText(SweepParameter::PointCount, 2.5), "2.5");  // refused later, shown as it is
    EXPECT_EQ(sweepEndWord(SweepEnd::Arrival), "arrival");
    EXPECT_EQ(sweepEndWord(SweepEnd::Limit), "limit");
    EXPECT_EQ(sweepEndWord(SweepEnd::BlowUp), "blowup");
    EXPECT_EQ(sweepEndWord(SweepEnd::Fault), "fault");
}

TEST(SweepWordsTest, RequestsThatCannotRun) {
    // The last row of the table holds the address of this laboratory, so it must exist before the
    // table and outlive the checks.
    Lab boxBall;
    (void)boxBall.setBoxBallMode(true);
    const SweepBase dettime{SweepBaseKind::TravelTime};
    // Each row breaks one rule and expects the message of that rule. Limits are tried just outside
    // where that is easy: 1025 points against 1024, 0 steps against 1, example 17 against 16.
    const struct Row {
        const char* what;
        SweepRequest request;
        const char* error;
    } rows[] = {
        {"no values", detTime(SweepParameter::CoefA, {}), "no values for a"},
        {"a fraction of a whole parameter", detTime(SweepParameter::KExponent, {20.5}),
         "k = 20.5 is not a whole number"},
        {"not a number", detTime(SweepParameter::CoefB, {std::nan("")}), "b = nan is not a finite number"},
        {"no ring", detTime(SweepParameter::PointCount, {1025}), "points = 1025 is outside 1 ... 1024"},
        {"no steps", detTime(SweepParameter::StepsPerTick, {0}), "steps = 0 is outside 1 ... 1000000"},
        {"height beyond 32 bits", detTime(SweepParameter::Height1, {3e9}),
         "height1 = 3000000000 is outside -2147483648 ... 2147483647"},
        {"an item out of the list",
         request(SweepBase{SweepBaseKind::Example, 17}, SweepParameter::CoefA, {1}),
         "example 17 is not an item 1 ... 16"},
        {"a height for an example without sticks",
         request(SweepBase{SweepBaseKind::Example, 1}, SweepParameter::Height1, {100}),
         "example 1 places no sticks"},
        {"current without a laboratory",
         request(SweepBase{SweepBaseKind::Current}, SweepParameter::CoefA, {1}),
         "no laboratory to copy for \"current\""},
        {"current in box-ball mode",
         request(SweepBase{SweepBaseKind::Current, 0, &boxBall}, SweepParameter::CoefA, {1}),
         "the laboratory is in box-ball mode; a sweep runs the lattice"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // An accepted request gives no message, and "accepted" stands in for it, which no row
        // expects, so a missing refusal fails with a readable text.
        EXPECT_EQ(checkSweep(row.request).value_or("accepted"), row.error);
    }

    SweepRequest twice = detTime(SweepParameter::CoefA, {1});
    // The values differ, 1 and 2, so it is the repeated parameter alone that is refused.
    twice.second = SweepAxis{SweepParameter::CoefA, {2}};
    EXPECT_EQ(checkSweep(twice).value_or(""), "the two parameters are the same");
    // The limit is on the product: 2000 * 501 = 1002000 runs, although either axis alone is far
    // below a million.
    SweepRequest huge = detTime(SweepParameter::CoefA, std::vector<double>(2000, 1.0));
    huge.second = SweepAxis{SweepParameter::CoefB, std::vector<double>(501, 1.0)};
    EXPECT_EQ(checkSweep(huge).value_or(""), "more than 1000000 runs");
    // One request is reused from here on. Each wrong field is put right before the next one is
    // spoiled, so every message belongs to a single cause.
    SweepRequest limit = detTime(SweepParameter::CoefA, {1});
    limit.stepLimit = 0;
    EXPECT_EQ(checkSweep(limit).value_or(""), "the step limit must lie within 1 ... 1000000000");
    limit.stepLimit = 10;
    // Sites count from 0, so with at most 1024 points the last one is 1023.
    limit.watchedSite = 1024;
    EXPECT_EQ(checkSweep(limit).value_or(""), "the watched site must lie within 0 ... 1023");
    limit.watchedSite = 0;
    EXPECT_EQ(checkSweep(limit), std::nullopt);
    // A negative height is allowed, and so is a second height on the single-pulse set-up.
    EXPECT_EQ(checkSweep(request(dettime, SweepParameter::Height2, {-300})), std::nullopt);
}

}  // namespace
}  // namespace lattirune

/*
 * Checks which typed texts the laboratory takes. A refused Points= text stays visible and is
 * marked as not taken while the model keeps its last good count; a later valid text clears the
 * mark. The other inputs have no range and take whatever is typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "lab/lab.h"
#include "lab/lab_test_access.h"

namespace lattirune {
namespace {

TEST(LabInputRulesTest, APointsTextOutsideItsRangeIsRefusedUntilATakenOne) {
    Lab lab;
    const std::int32_t n = lab.model().pointCount;
    const InputRange* range = inputRange(Input::PointCount);
    ASSERT_NE(range, nullptr);
    EXPECT_STREQ(range->accepted, "Points= takes whole numbers from 1 to 199");
    EXPECT_TRUE(lab.inputTaken(Input::PointCount));
    // 0 and 200 lie just outside the two ends; text without a number and empty text are refused
    // the same way.
    for (const char* text : {"0", "200", "100000", "-5", "abc", ""}) {
        SCOPED_TRACE(text);
        (void)lab.typeInput(Input::PointCount, text);
        EXPECT_FALSE(lab.inputTaken(Input::PointCount));
        EXPECT_EQ(lab.model().pointCount, n) << "the model keeps its N";
        EXPECT_EQ(lab.controls().inputs[std::size_t(Input::PointCount)], text) << "the text stays as typed";
    }
    for (const char* text : {"1", "199", "150 sites", " 42"}) {
        SCOPED_TRACE(text);
        (void)lab.typeInput(Input::PointCount, text);
        EXPECT_TRUE(lab.inputTaken(Input::PointCount));
        // std::stoi skips leading blanks and stops at the first non-digit, so "150 sites" must
        // give 150 and " 42" must give 42.
        EXPECT_EQ(lab.model().pointCount, std::stoi(text));
    }
    // The laboratory's own N beyond the range (box-ball rows, loaded files)
    // shows as taken; every other input takes every text.
    LabTestAccess::model(lab).pointCount = 500;
    (void)lab.typeInput(Input::PointCount, "500");
    EXPECT_TRUE(lab.inputTaken(Input::PointCount));
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (Input(i) == Input::PointCount) continue;
        (void)lab.typeInput(Input(i), "nonsense 1e999");
        EXPECT_TRUE(lab.inputTaken(Input(i))) << i;
        EXPECT_EQ(inputRange(Input(i)), nullptr) << i;
    }
}

}  // namespace
}  // namespace lattirune

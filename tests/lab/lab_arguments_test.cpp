// Arguments out of range are refused at the engine's entry, with a message
// that names them, and change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "lab/lab.h"

namespace lattirune {
namespace {

// Each row makes one call with a bad argument on a Lab that shows example 6, then checks three
// things: the outcome is marked refused, its last message names the fault, and the state equals a
// copy taken just before the call.
TEST(LabArgumentsTest, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
    const struct {
        const char* what;
        std::function<Outcome(Lab&)> operation;
        // A fragment searched for in the last message, not the whole text, so a row may pin the
        // full range or only the value that was passed.
        const char* words;
    } rows[] = {
        {"example 17", [](Lab& l) { return l.selectExample(17); }, "example must be within 0 ... 16, got 17"},
        {"example -1", [](Lab& l) { return l.selectExample(-1); }, "got -1"},
        {"run example 99", [](Lab& l) { return l.runExample(99); }, "example must be within 0 ... 16"},
        {"largest int example", [](Lab& l) { return l.runExample(std::numeric_limits<int>::max(), {}); },
         "got 2147483647"},
        {"pattern 7", [](Lab& l) { return l.runPattern(7); }, "pattern must be within 0 ... 6, got 7"},
        {"pattern -1", [](Lab& l) { return l.runPattern(-1); }, "got -1"},
        {"stick 6", [](Lab& l) { return l.setStick(6, 0, 100); },
         "stick index must be within 0 ... 5, got 6"},
        {"stick site 1024", [](Lab& l) { return l.setStick(0, 1024, 100); },
         "-1 (no stick) or within 0 ... 1023"},
        {"placed stick -1", [](Lab& l) { return l.placeStick(-1, 100); }, "stick index"},
        {"points 0", [](Lab& l) { return l.setPoints(0); }, "points must be within 1 ... 67108864, got 0"},
        {"points 2^26 + 1", [](Lab& l) { return l.setPoints(kLargestRing + 1); }, "got 67108865"},
        {"watched site 1024", [](Lab& l) { return l.setWatchedSite(1024); }, "watched site"},
        {"short profile", [](Lab& l) { return l.setProfile(std::vector<double>(29, 1.0)); }, "got 29"},
        {"cells of 2",
         [](Lab& l) { return l.setCells(std::vector<std::uint8_t>(std::size_t(siteCount(l.model())), 2)); },
         "cell 0 is 2"},
        {"no state file", [](Lab& l) { return l.loadState(std::vector<std::uint8_t>(4, 0), "x.cfg"); },
         "x.cfg was not loaded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Lab lab;
        (void)lab.selectExample(6);
        // Copied after the example is selected, so that any difference found below comes from the
        // refused operation alone.
        const Lab before = lab;
        const Outcome outcome = row.operation(lab);
        EXPECT_TRUE(outcome.refused);
        // This has to be an ASSERT, because back() on an empty vector below is undefined.
        ASSERT_FALSE(outcome.messages.empty());
        EXPECT_NE(outcome.messages.back().text.find(row.words), std::string::npos)
            << outcome.messages.back().text;
        EXPECT_TRUE(lab.sameUndoableState(before));
        // The watched site gets a check of its own, since one of the rows tries to move it to
        // 1024.
        EXPECT_EQ(lab.model().watchedSite, kWatchedSite);
    }
}

// 150 and 1024 both go through setPoints; the second shows that the model, the input's text and
// the site pitch follow N together and that the input still counts as taken.
TEST(LabArgumentsTest, ARingBeyondTheTypedRangeIsSetAsALoadedOneIs) {
    Lab lab;
    EXPECT_FALSE(lab.setPoints(150).refused);
    EXPECT_EQ(lab.model().pointCount, 150);
    EXPECT_TRUE(lab.inputTaken(Input::PointCount));

    const Outcome outcome = lab.setPoints(1024);
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(lab.model().pointCount, 1024);
    EXPECT_EQ(lab.controls().inputs[std::size_t(Input::PointCount)], "1024");
    EXPECT_TRUE(lab.inputTaken(Input::PointCount)) << "the text shows the model's N";
    // The cast makes this a floating-point division; the pitch is the canvas extent shared out
    // over N sites.
    EXPECT_EQ(lab.model().sitePitch, double(kCanvasExtent) / 1024);
}

// typeInput acts on a change of text, while enterInput applies the number even if the text is
// already there. The travel time set-up separates the two, because it runs 1 step per tick while
// the input shows another number.
TEST(LabArgumentsTest, AnEnteredNumberHoldsEvenWhenItsTextWasThere) {
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    ASSERT_EQ(lab.model().stepsPerTick, 1);
    const std::string shown = lab.controls().inputs[std::size_t(Input::StepsPerTick)];
    // If the input showed "1" as well, the two checks below could not tell a number that was
    // applied from one that was ignored.
    ASSERT_NE(shown, "1") << "the set-up shows another speed than it runs";
    (void)lab.typeInput(Input::StepsPerTick, shown);
    EXPECT_EQ(lab.model().stepsPerTick, 1) << "typing the same text runs nothing";
    (void)lab.enterInput(Input::StepsPerTick, shown);
    EXPECT_EQ(std::to_string(lab.model().stepsPerTick), shown);
}

}  // namespace
}  // namespace lattirune

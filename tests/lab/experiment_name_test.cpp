/*
 * Checks the text ExperimentName derives from a Lab, for chosen examples and for box-ball
 * settings.
 */
#include "lab/experiment_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lab/lab.h"

namespace lattirune {
namespace {

// The index passed to selectExample is not the number in front of the name: index 6 gives "4) Make
// 6 solitons", while 3 and 4 both give names that start with "3)".
TEST(ExperimentNameTest, NamesTheExampleOrTheBoxBallSetUp) {
    struct Case {
        std::function<void(Lab&)> setUp;
        const char* name;
    } cases[] = {
        {[](Lab&) {}, ""},
        {[](Lab& lab) { (void)lab.selectExample(0); }, ""},
        {[](Lab& lab) { (void)lab.selectExample(6); }, "4) Make 6 solitons"},
        {[](Lab& lab) { (void)lab.selectExample(3); }, "3) The small blocks the big"},
        {[](Lab& lab) { (void)lab.selectExample(4); }, "3) The small blocks the big: t1"},
        {[](Lab& lab) { (void)lab.selectExample(13); }, "6) Dark + Light (!!!): +"},
        {[](Lab& lab) { (void)lab.setBoxBallMode(true); }, "box-ball row of 50 boxes"},
        {[](Lab& lab) {
             (void)lab.setBoxBallMode(true);
             (void)lab.enterRow(std::string(1000, '0'));
             (void)lab.setPeriodicRow(true);
             (void)lab.setCarrierCapacity(3);
         },
         "box-ball ring of 1000 boxes, carrier capacity 3"},
    };
    // A new Lab for each case keeps one set-up's mode and selection out of the next.
    for (const Case& c : cases) {
        Lab lab;
        c.setUp(lab);
        EXPECT_EQ(ExperimentName(lab), c.name);
    }
}

}  // namespace
}  // namespace lattirune

/*
 * Tests the table that prints the fields of a ModelState by name. Every test builds its own fresh
 * state, changes a few members and compares the text that the helper print gets from the field's
 * own printer. Together they fix the form of numbers and arrays, which count limits which array,
 * and what happens when a count does not fit. The first test also compares its rows with the table
 * in both directions, so a field cannot be added without an expected text.
 */
#include "batch/model_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace lattirune::batch {
namespace {

// Looks the field up and lets it print the state. An unknown name fails the test and returns an
// empty text instead of following a null pointer. The EXPECT matters for fields whose right text
// is empty: without it a missing field would look correct.
std::string print(const ModelState& state, const char* name) {
    const ModelField* field = findModelField(name);
    EXPECT_NE(field, nullptr) << "no field " << name;
    return field ? field->print(state) : std::string{};
}

// Every field at its load value: catches a printer wired to the wrong member
// as well as a missing or misspelt name.
TEST(ModelFields, PrintEveryFieldOfAFreshModel) {
    // Lives on the heap because a ModelState contains its arrays whole, which could take a lot of
    // stack.
    const auto state = std::make_unique<ModelState>();
    // The text of an array of 30 zeros, the load value of pointCount. It starts with one "0" and
    // adds 29 times " 0", so there is no blank at either end.
    const std::string zeros30 = [] {
        std::string s = "0";
        for (int i = 1; i < 30; ++i) s += " 0";
        return s;
    }();
    // One row for each field, with the text it has in a fresh state. A new field needs a row here,
    // or the loop over modelFields reports it as untested.
    const std::pair<const char*, std::string> rows[] = {
        {"pointCount", "30"},
        {"profile", zeros30},
        {"nextProfile", zeros30},
        {"cells", zeros30},
        {"stepsPerTick", "1"},
        {"tickCount", "0"},
        {"coefA", "1"},
        {"coefB", "0.01"},
        {"coefC", "0.612"},
        {"kExponent", "20"},
        {"nDivisor", "21"},
        {"flowSign", "1"},
        {"smallCMode", "0"},
        {"dropA", "0"},
        {"dropB", "0"},
        {"dropC", "0"},
        {"allowNegative", "0"},
        {"discriminant", "0"},
        {"adjustFactor", "1.1"},
        {"startKExponent", "30"},
        {"verticalScale", "100"},
        {"baselineOffset", "0"},
        {"sitePitch", "10"},
        {"penWidth", "4"},
        {"canvasExtent", "300"},
        {"previewPending", "0"},
        {"stopTick", "180"},
        {"arrivalWatch", "0"},
        {"trackInvariants", "0"},
        {"totalSum", "0"},
        {"sumHistory", ""},
        {"sumHistoryCount", "0"},
        {"siteAvailable", zeros30},
        {"randomCount", "10"},
        {"randomAmplitude", "50"},
        {"constLevel", "0"},
        {"stepLevel", "0.1"},
        {"stickSite", "10 -1 -1 -1 -1 -1"},
        {"stickHeight", "50 0 0 0 0 0"},
        {"recordTick", "0"},
        {"frameWidth", "320"},
        {"frameHeight", "304"},
        {"frameFileName", ""},
    };
    std::set<std::string> tested;
    for (const auto& [name, text] : rows) {
        EXPECT_EQ(print(*state, name), text) << name;
        tested.insert(name);
    }
    std::set<std::string> names;
    // The loop above finds rows whose field is missing; this one goes the other way and finds
    // fields that occur twice or have no row.
    for (const ModelField& field : modelFields()) {
        EXPECT_TRUE(names.insert(std::string(field.name)).second) << "twice: " << field.name;
        EXPECT_TRUE(tested.count(std::string(field.name))) << "untested field " << field.name;
    }
    // Every field has a row by now, so equal numbers also rule out a row that is listed twice.
    EXPECT_EQ(names.size(), std::size(rows));
}

TEST(ModelFields, ArraysFollowTheirCounts) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = 3;
    state->profile[0] = 0.5;
    state->profile[1] = -1.25;
    state->profile[2] = 1e-300;
    state->profile[3] = 7;  // beyond N: not part of the model
    state->cells[1] = 1;
    state->siteAvailable[2] = 1;
    // The history has a count of its own: two sums are printed although pointCount is 3. The six
    // sticks follow no count, so a change at index 5 shows up in full.
    state->sumHistoryCount = 2;
    state->sumHistory[0] = 3.5;
    state->sumHistory[1] = 0.1 + 0.2;
    state->stickSite[5] = 29;
    state->stickHeight[5] = -26;

    EXPECT_EQ(print(*state, "profile"), "0.5 -1.25 1e-300");
    EXPECT_EQ(print(*state, "cells"), "0 1 0");
    EXPECT_EQ(print(*state, "siteAvailable"), "0 0 1");
    // The sum 0.1 + 0.2 is not the double nearest to 0.3, and the text must show the difference.
    // Other values carry no extra digits: 3.5 stays 3.5.
    EXPECT_EQ(print(*state, "sumHistory"), "3.5 0.30000000000000004");
    EXPECT_EQ(print(*state, "stickSite"), "10 -1 -1 -1 -1 29");
    EXPECT_EQ(print(*state, "stickHeight"), "50 0 0 0 0 -26");

    state->pointCount = 1;
    EXPECT_EQ(print(*state, "profile"), "0.5");
    state->pointCount = 0;
    EXPECT_EQ(print(*state, "profile"), "");
}

TEST(ModelFields, CountsOutOfRangeStayWithinTheArrays) {
    auto state = std::make_unique<ModelState>();
    // A negative count must act like 0 and print nothing, and a count above the capacity must stop
    // at the capacity, so that no printer reads outside its array.
    state->pointCount = -5;
    state->sumHistoryCount = -1;
    EXPECT_EQ(print(*state, "profile"), "");
    EXPECT_EQ(print(*state, "sumHistory"), "");

    state->pointCount = kSiteCapacity + 100;
    state->sumHistoryCount = kSumHistoryCapacity + 1;
    const std::string sites = print(*state, "cells");
    // All entries are 0 and take one character each, with a blank between neighbours: n entries
    // give n + (n - 1) = 2n - 1 characters. One entry too many would make the text longer.
    EXPECT_EQ(sites.size(), 2u * kSiteCapacity - 1);
    const std::string sums = print(*state, "sumHistory");
    EXPECT_EQ(sums.size(), 2u * kSumHistoryCapacity - 1);
}

TEST(ModelFields, FrameFileNameIsItsText) {
    auto state = std::make_unique<ModelState>();
    // The doubled backslash is C++ notation for a single one, and the field must print that one
    // without escaping it.
    std::strcpy(state->frameFileName, "video\\file0007.bmp");
    EXPECT_EQ(print(*state, "frameFileName"), "video\\file0007.bmp");
    // A name that fills the whole room has no terminator; it still stops there.
    std::memset(state->frameFileName, 'x', sizeof state->frameFileName);
    EXPECT_EQ(print(*state, "frameFileName"), std::string(sizeof state->frameFileName, 'x'));
}

// A bool has to print as 1 and not as true, a sign as -1, and a million in full without an
// exponent. A very small double does use one, with enough digits to read the same value back.
TEST(ModelFields, BoolsAndSmallIntegersPrintAsNumbers) {
    auto state = std::make_unique<ModelState>();
    state->smallCMode = true;
    state->flowSign = -1;
    state->stopTick = 1000000;
    state->coefC = std::exp(-30.0);
    EXPECT_EQ(print(*state, "smallCMode"), "1");
    EXPECT_EQ(print(*state, "flowSign"), "-1");
    EXPECT_EQ(print(*state, "stopTick"), "1000000");
    EXPECT_EQ(print(*state, "coefC"), "9.357622968840175e-14");
    // Names of controls are not model fields; the lookup answers null for them, which is the case
    // the helper print guards against.
    EXPECT_EQ(findModelField("Edit21"), nullptr);
}

}  // namespace
}  // namespace lattirune::batch

/*
 * Compares two models in full and turns outcomes and controls into text, for tests that need two
 * laboratories to agree. sameModel goes from the printed fields to the raw arrays and then to the
 * random source, and it returns at the first difference with a failure that names it. The describe
 * overloads join what they are given into one string, so that two of them can be compared at once
 * and a mismatch can be read.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "batch/model_fields.h"
#include "lab/lab.h"
#include "model/number_text.h"

namespace lattirune::testing {

// Every field of two models, every double to its last bit, whole arrays
// including the entries past N.
inline ::testing::AssertionResult sameModel(const ModelState& a, const ModelState& b) {
    for (const batch::ModelField& field : batch::modelFields()) {
        // Compares the printed texts and not the values, so two NaNs that print alike count as the
        // same, which == would deny.
        if (field.print(a) != field.print(b))
            return ::testing::AssertionFailure() << "field " << field.name << " differs";
    }
    const struct {
        const char* name;
        const void* left;
        const void* right;
        // The size is taken from the array member itself; taken from the left pointer it would be
        // the size of a pointer.
        std::size_t size;
    } arrays[] = {
        {"sumHistory", a.sumHistory, b.sumHistory, sizeof a.sumHistory},
    };
    for (const auto& array : arrays) {
        // Comparing bytes tells 0.0 from -0.0 and accepts a NaN that has the same bits.
        if (std::memcmp(array.left, array.right, array.size) != 0)
            return ::testing::AssertionFailure() << "the bytes of " << array.name << " differ";
    }
    const struct {
        const char* name;
        bool same;
    } siteArrays[] = {
        {"profile", a.profile.sameBytes(b.profile)},
        {"nextProfile", a.nextProfile.sameBytes(b.nextProfile)},
        {"cells", a.cells.sameBytes(b.cells)},
        {"siteAvailable", a.siteAvailable.sameBytes(b.siteAvailable)},
    };
    for (const auto& array : siteArrays) {
        if (!array.same) return ::testing::AssertionFailure() << "the bytes of " << array.name << " differ";
    }
    // Models with equal fields but different random states would part at the next draw.
    if (a.random.state() != b.random.state())
        return ::testing::AssertionFailure() << "the random source differs";
    return ::testing::AssertionSuccess();
}

// The stop reason is written as its enum number. changedInputs prints its highest bit first, so
// the input with index 0 is the last digit.
inline std::string describe(const Outcome& o) {
    std::string text = std::string("cleared ") + (o.clearedSquare ? "1" : "0") + " drew " +
                       (o.drewSticks ? "1" : "0") + " ticked " + (o.ticked ? "1" : "0") + " started " +
                       (o.runStarted ? "1" : "0") + " chart " + (o.chartReplotted ? "1" : "0") + " hints " +
                       (o.hintsHidden ? "1" : "0") + " stop " + std::to_string(int(o.stop)) + " inputs " +
                       o.changedInputs.to_string();
    for (const Message& m : o.messages) text += " | " + m.caption + ": " + m.text;
    return text;
}

// The controls a window shows, as one text.
inline std::string describe(const LabControls& c) {
    std::string text;
    for (const std::string& input : c.inputs) text += input + "|";
    for (int s : c.spinners) text += std::to_string(s) + ",";
    // The flags are written as digits with nothing between them, so their order is the only key to
    // reading them.
    text += std::to_string(c.running) + std::to_string(c.goEnabled) + std::to_string(c.stopEnabled) +
            std::to_string(c.recording) + std::to_string(c.hintsShown) + std::to_string(c.markersShown) +
            std::to_string(c.boxBallMode) + std::to_string(c.showLogGraph) + " example " +
            std::to_string(c.exampleIndex) + " adjust " + std::to_string(c.adjustIndex) + " interval " +
            std::to_string(c.tickInterval);
    // std::to_string would cut a double to six decimals and hide small differences, hence
    // formatRoundTrip for the sum and the values.
    text += " steps " + std::to_string(c.shown.steps) + " sum " + formatRoundTrip(c.shown.sum) +
            std::to_string(c.shown.sumTracked) + std::to_string(c.shown.valuesShown);
    for (double v : c.shown.values) text.append(" ").append(formatRoundTrip(v));
    for (double v : c.shown.peaks) text.append(" ").append(formatRoundTrip(v));
    // The flag and the count stand side by side: a log profile with 50 values reads "chart 150".
    text += " chart " + std::to_string(c.chart.logProfile) + std::to_string(c.chart.values.size());
    for (double v : c.chart.values) text.append(" ").append(formatRoundTrip(v));
    return text;
}

}  // namespace lattirune::testing

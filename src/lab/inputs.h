#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/model_state.h"

// The laboratory's typed inputs. A user types a text; the laboratory keeps
// the text as typed and reads its number on every change, the way the
// program always worked: a text written by the laboratory itself runs the
// same change rule when it differs from what was there, and nothing when it
// is the same.
namespace lattirune {

enum class Input {
    PointCount,      // "Points=": N, taken only within 1 ... 199
    StepsPerTick,    // "Speed ="
    Delay,           // "delay =": milliseconds between ticks
    VerticalScale,   // "A*="
    StopTick,        // the step limit (not shown)
    BaselineOffset,  // "C="
    KExponent,       // k of c = exp(-k)
    NDivisor,        // n of b = 1/n
    StickSite0,
    StickSite1,
    StickSite2,
    StickSite3,
    StickSite4,
    StickSite5,
    StickHeight0,
    StickHeight1,
    StickHeight2,
    StickHeight3,
    StickHeight4,
    StickHeight5,
    ConstLevel,       // the constant, the first half of the step, the ramp's start
    StepLevel,        // the step's second half, the ramp's end
    RandomAmplitude,  // "100*A=" of the noise
    RandomCount,      // sites the noise disturbs
    Count
};
inline constexpr std::size_t kInputCount = std::size_t(Input::Count);

inline constexpr Input stickSiteInput(int k) { return Input(int(Input::StickSite0) + k); }
inline constexpr Input stickHeightInput(int k) { return Input(int(Input::StickHeight0) + k); }

// The texts the inputs hold when the laboratory starts, before its start-up.
inline constexpr std::array<const char*, kInputCount> kInitialInputTexts = {
    "30", "1", "5",   "100", "180", "0.000", "20", "21", "0",        "1",       "2",      "3",
    "4",  "5", "225", "200", "150", "100",   "50", "26", "0.000000", "0.10000", "50.000", "15",
};

// The inputs whose rule takes only some numbers: any other number leaves
// the model as it was. The others take every text.
struct InputRange {
    Input input;
    std::int32_t ModelState::*value;  // the model's number the input sets
    std::int32_t minimum;
    std::int32_t maximum;
    const char* accepted;  // what the input takes, in words for a tooltip
};
inline constexpr std::array<InputRange, 1> kInputRanges = {{
    {Input::PointCount, &ModelState::pointCount, 1, 199, "Points= takes whole numbers from 1 to 199"},
}};

// The range of an input, or nullptr when it takes every text.
inline constexpr const InputRange* inputRange(Input input) {
    for (const InputRange& range : kInputRanges)
        if (range.input == input) return &range;
    return nullptr;
}

// Up-down spinners: each moves its position one step within its range and
// writes it into its input.
enum class Spinner { NDivisor, KExponent, StepsPerTick, Count };
inline constexpr std::size_t kSpinnerCount = std::size_t(Spinner::Count);

struct SpinnerRange {
    Input input;
    int minimum;
    int maximum;
    int initial;  // the position before start-up
};
inline constexpr std::array<SpinnerRange, kSpinnerCount> kSpinners = {{
    {Input::NDivisor, 1, 1000, 21},
    {Input::KExponent, 0, 1000, 20},
    {Input::StepsPerTick, 0, 1000, 0},
}};

}  // namespace lattirune

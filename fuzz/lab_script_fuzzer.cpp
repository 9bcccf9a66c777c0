// Random scripts of user actions against the laboratory engine. Each input
// is a sequence of actions (a byte chooses the action, the next bytes its
// arguments) run on two laboratories side by side: one ticks whole, the
// other in slices of random size, and now and then a long tick is cut short
// by "Stop" after some slices. Besides the sanitizers' checks it holds the
// engine to its promises after every action:
//   - the two laboratories are the same to the last bit (a sliced tick ends
//     as the whole one, a cut one as a whole tick of the steps reached), and
//     so are the events they hand over;
//   - no steps are left pending outside a slice;
//   - N stays within 1 ... 1024 and the sum history within its room.
// Work is bounded per input so that no action freezes the fuzzer: a tick
// runs whole only when it is short; a long one is always cut.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/model_fields.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab/slice_size.h"
#include "model/number_text.h"

namespace {

using namespace lattirune;

// Site updates one input may spend, and one whole tick at most.
constexpr std::int64_t kInputBudget = 20'000'000;
constexpr std::int64_t kWholeTickBudget = 400'000;
// File writes (each flushed to the disk) one input may make.
constexpr int kWriteBudget = 3;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "lab_script_fuzzer: %s\n", what.c_str());
    std::abort();
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::int32_t below(std::int32_t n) { return n <= 0 ? 0 : std::int32_t(byte() % std::uint32_t(n)); }
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }
    std::string text() {
        // Texts that sit on the edges of the rules, or raw bytes.
        static const char* const kTexts[] = {
            "0",      "1",    "2",      "3",     "30",          "50",         "199",         "200",
            "1000",   "1024", "100000", "-1",    "-2147483648", "2147483647", "99999999999", "1e308",
            "1e-320", "-0",   "nan",    "inf",   "-inf",        "0.1",        "0.000",       "abc",
            "",       " 7",   "5x",     "1e999", "10000",       "0.9",        "12.5",
        };
        const std::uint8_t pick = byte();
        if (pick < 200) return kTexts[pick % std::size(kTexts)];
        std::string raw;
        const int length = below(90);
        for (int i = 0; i < length; ++i) raw += char(byte());
        return raw;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::string describe(const Outcome& o) {
    std::string t = std::to_string(o.clearedSquare) + std::to_string(o.drewSticks) +
                    std::to_string(o.ticked) + std::to_string(o.runStarted) +
                    std::to_string(o.chartReplotted) + std::to_string(o.hintsHidden) + " stop " +
                    std::to_string(int(o.stop)) + " inputs " + o.changedInputs.to_string();
    for (const Message& m : o.messages) t += " | " + m.caption + ": " + m.text;
    return t;
}

std::string describe(const LabControls& c) {
    std::string t;
    for (const std::string& input : c.inputs) t += input + "|";
    for (int s : c.spinners) t += std::to_string(s) + ",";
    t += std::to_string(c.boxBallMode) + std::to_string(c.showLogGraph) + std::to_string(c.exampleIndex) +
         std::to_string(c.adjustIndex) + std::to_string(c.running) + std::to_string(c.goEnabled) +
         std::to_string(c.stopEnabled) + std::to_string(c.recording) + std::to_string(c.tickInterval) +
         std::to_string(c.hintsShown) + std::to_string(c.markersShown);
    t += " shown " + std::to_string(c.shown.steps) + " " + formatRoundTrip(c.shown.sum) +
         std::to_string(c.shown.sumTracked) + std::to_string(c.shown.valuesShown);
    for (double v : c.shown.peaks) t += " " + formatRoundTrip(v);
    for (double v : c.shown.values) t += " " + formatRoundTrip(v);
    t += " chart " + std::to_string(c.chart.logProfile);
    for (double v : c.chart.values) t += " " + formatRoundTrip(v);
    return t;
}

void compare(const Lab& whole, const Lab& sliced, const Outcome& a, const Outcome& b, int action) {
    const std::string where = " after action " + std::to_string(action);
    if (describe(a) != describe(b))
        fail("the events differ" + where + ":\n  " + describe(a) + "\n  " + describe(b));
    for (const batch::ModelField& field : batch::modelFields()) {
        if (field.print(whole.model()) != field.print(sliced.model()))
            fail("model field " + std::string(field.name) + " differs" + where);
    }
    if (std::memcmp(whole.model().profile, sliced.model().profile, sizeof whole.model().profile) != 0)
        fail("the profile's bytes differ" + where);
    if (describe(whole.controls()) != describe(sliced.controls())) fail("the controls differ" + where);
    for (const Lab* lab : {&whole, &sliced}) {
        if (lab->stepsPending()) fail("steps left pending" + where);
        const ModelState& m = lab->model();
        if (m.pointCount < 1 || m.pointCount > kSiteCapacity)
            fail("N = " + std::to_string(m.pointCount) + where);
        if (m.sumHistoryCount < 0 || m.sumHistoryCount > kSumHistoryCapacity)
            fail("sum history count" + where);
    }
}

struct Budget {
    std::int64_t siteSteps = kInputBudget;
    int writes = kWriteBudget;
};

std::int64_t tickCost(const Lab& lab) {
    const std::int64_t steps =
        lab.controls().boxBallMode || lab.model().previewPending ? 1 : lab.model().stepsPerTick;
    return std::max<std::int64_t>(steps, 1) * (siteCount(lab.model()) + kFixedSitesPerStep);
}

// One tick on both: whole and in slices when it is short, else cut by
// "Stop" after some slices on one and as a tick of the steps reached on the
// other.
void tickBoth(Lab& whole, Lab& sliced, Bytes& in, Budget& budget, Outcome& a, Outcome& b) {
    const std::int32_t slice = 1 + in.below(4000);
    const std::int64_t cost = tickCost(whole);
    if (cost <= kWholeTickBudget) {
        budget.siteSteps -= cost;
        a = whole.tick();
        b = sliced.tickSlice(slice);
        while (sliced.stepsPending()) b = merged(b, sliced.tickSlice(slice));
        return;
    }
    const std::int32_t slices = 1 + in.below(4);
    const std::int32_t perStep = siteCount(whole.model()) + std::int32_t(kFixedSitesPerStep);
    const std::int32_t size =
        std::int32_t(std::min<std::int64_t>(slice, kWholeTickBudget / perStep / slices + 1));
    const std::int32_t steps = whole.model().stepsPerTick;
    std::int32_t done = 0;
    b = sliced.tickSlice(size);
    done += std::min(size, steps);
    for (int i = 1; i < slices && sliced.stepsPending(); ++i) {
        b = merged(b, sliced.tickSlice(size));
        done += std::min(size, steps - done);
    }
    budget.siteSteps -= std::int64_t(done) * perStep;
    const bool cut = sliced.stepsPending();
    if (cut) b = merged(b, sliced.stop());

    LabTestAccess::model(whole).stepsPerTick = done;
    a = whole.tick();
    LabTestAccess::model(whole).stepsPerTick = steps;
    if (cut) a = merged(a, whole.stop());
}

template <typename Action>
void both(Lab& whole, Lab& sliced, Outcome& a, Outcome& b, Action action) {
    a = action(whole);
    b = action(sliced);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The laboratory keeps its files in the working directory: a folder of
    // the fuzzer's own, with the template folder in it, gone at the end.
    // Give the corpus and -artifact_prefix as absolute paths.
    std::string pattern = (std::filesystem::temp_directory_path() / "lattirune-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("no working folder");
    static const std::filesystem::path folder = pattern;
    std::filesystem::current_path(folder);
    std::filesystem::create_directory("data");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    Lab whole;
    Lab sliced;
    Budget budget;
    const std::vector<std::uint32_t> pixels(std::size_t(320) * 304, 0xff102030u);
    std::error_code ignored;
    std::filesystem::remove_all("data.cfg", ignored);
    std::filesystem::remove_all("video", ignored);

    for (int action = 0; !in.empty() && budget.siteSteps > 0 && action < 200; ++action) {
        Outcome a;
        Outcome b;
        const std::uint8_t choice = in.byte();
        const std::uint8_t arg = in.byte();
        switch (choice % 28) {
            case 0:
            case 1:
            case 2:
                tickBoth(whole, sliced, in, budget, a, b);
                break;
            case 3:
                both(whole, sliced, a, b, [](Lab& l) { return l.go(); });
                break;
            case 4:
                both(whole, sliced, a, b, [](Lab& l) { return l.stop(); });
                break;
            case 5:
                both(whole, sliced, a, b, [](Lab& l) { return l.liftStopTick(); });
                break;
            case 6:
                both(whole, sliced, a, b, [](Lab& l) { return l.requestPreview(); });
                break;
            case 7:
                both(whole, sliced, a, b,
                     [arg](Lab& l) { return arg & 1 ? l.growScale() : l.shrinkScale(); });
                break;
            case 8:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.setBoxBallMode(arg & 1); });
                break;
            case 9:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.setShowLogGraph(arg & 1); });
                break;
            case 10:
            case 11:
            case 12: {
                const std::string text = in.text();
                both(whole, sliced, a, b,
                     [&](Lab& l) { return l.typeInput(Input(arg % kInputCount), text); });
                break;
            }
            case 13:
                both(whole, sliced, a, b,
                     [arg](Lab& l) { return l.spin(Spinner(arg % kSpinnerCount), arg & 0x80); });
                break;
            case 14:
                both(whole, sliced, a, b, [arg](Lab& l) {
                    return l.coefficientButton(Term(arg % 3), CoefficientAction((arg / 3) % 4));
                });
                break;
            case 15:
                both(whole, sliced, a, b,
                     [arg](Lab& l) { return l.setTermDropped(Term(arg % 3), arg & 0x80); });
                break;
            case 16:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.setSmallCMode(arg & 1); });
                break;
            case 17:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.setAdjustIndex(int(arg % 5) - 1); });
                break;
            case 18:
                both(whole, sliced, a, b, [arg](Lab& l) {
                    return arg & 1 ? l.setAllowNegative(arg & 2) : l.setFlowReversed(arg & 2);
                });
                break;
            case 19:
                both(whole, sliced, a, b, [arg](Lab& l) {
                    return arg & 0x80 ? l.runExample(1 + arg % 16) : l.selectExample(arg % kExampleItems);
                });
                break;
            case 20:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.builder(BuilderAction(arg % 15)); });
                break;
            case 21:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.runPattern(arg % 7); });
                break;
            case 22: {
                const int x = int(in.word() % 400) - 50;
                both(whole, sliced, a, b, [x](Lab& l) { return l.clickSquare(x); });
                break;
            }
            case 23:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.applyTool(ProfileTool(arg % 6)); });
                break;
            case 24:
                both(whole, sliced, a, b, [arg](Lab& l) { return l.travelTime(TravelTimeItem(arg % 2)); });
                break;
            case 25:
                if (arg & 1) {
                    both(whole, sliced, a, b, [](Lab& l) { return l.readAll(); });
                } else if (budget.writes-- > 0) {
                    // Both write the same bytes, or the comparison fails anyway.
                    both(whole, sliced, a, b, [](Lab& l) { return l.writeAll(); });
                }
                break;
            case 26:
                if (arg % 3 == 0) {
                    both(whole, sliced, a, b, [](Lab& l) { return l.startRecording(); });
                } else if (arg % 3 == 1) {
                    both(whole, sliced, a, b, [](Lab& l) { return l.stopRecording(); });
                } else if (whole.controls().recording && budget.writes-- > 0 &&
                           tickCost(whole) <= kWholeTickBudget) {
                    budget.siteSteps -= tickCost(whole);
                    const std::int32_t slice = 1 + in.below(4000);
                    a = whole.recordFrame(pixels.data(), 320);
                    b = sliced.recordFrame(pixels.data(), 320, slice);
                    while (sliced.stepsPending()) b = merged(b, sliced.tickSlice(slice));
                }
                break;
            case 27:
                both(whole, sliced, a, b, [](Lab& l) { return l.close(); });
                break;
        }
        compare(whole, sliced, a, b, action);
    }
    return 0;
}

// The laboratory as a JavaScript class: every action is one call on the
// engine's Lab, every reading a copy of its state. The page only draws and
// forwards input; no rule of the laboratory lives in JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "initial/box_ball_patterns.h"
#include "initial/presets.h"
#include "lab/experiment_name.h"
#include "lab/lab.h"
#include "model/number_text.h"
#include "storage/experiment_file.h"

namespace lattirune {
namespace {

using emscripten::val;

// Rows of the space-time history the page may ask for; the desktop's bound
// (160 MiB) is more than a browser tab should hold.
constexpr std::size_t kWebSpaceTimeBytes = std::size_t(16) << 20;

val names(std::vector<std::string> texts) {
    val out = val::array();
    for (const std::string& text : texts) out.call<void>("push", text);
    return out;
}

// JSON text without the white space outside its strings; every token,
// every number's text among them, stays as it was written.
std::string compactJson(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (const char ch : text) {
        if (inString) {
            out += ch;
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
            out += ch;
        } else if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t') {
            out += ch;
        }
    }
    return out;
}

class WebLab {
public:
    WebLab() {
        m_lab.setTracking(true);
        m_lab.setSpaceTimeMemoryBound(kWebSpaceTimeBytes);
        m_lab.setSpaceTimeRecording(true);
    }

    // --- Actions: each returns whether the laboratory took it.
    bool selectExample(int item) { return take(m_lab.selectExample(item)); }
    bool runExample(int item) { return take(m_lab.runExample(item)); }
    bool runPattern(int pattern) { return take(m_lab.runPattern(pattern)); }
    bool go() { return take(m_lab.go()); }
    bool stop() { return take(m_lab.stop()); }
    bool step() { return take(m_lab.step()); }
    bool setBoxBallMode(bool on) { return take(m_lab.setBoxBallMode(on)); }
    bool setCoefficient(Term term, double value) { return take(m_lab.setCoefficient(term, value)); }
    bool setTermDropped(Term term, bool dropped) { return take(m_lab.setTermDropped(term, dropped)); }
    bool setSmallCMode(bool on) { return take(m_lab.setSmallCMode(on)); }
    bool setPoints(int n) { return take(m_lab.setPoints(n)); }
    // Typed into an input as a user types it ("Speed =", "delay =", k, n).
    bool typeInput(Input input, const std::string& text) { return take(m_lab.typeInput(input, text)); }

    // Up to count ticks of the run timer, while it runs; returns the ticks made.
    int tick(int count) {
        int made = 0;
        while (made < count && m_lab.controls().running) {
            take(m_lab.tick());
            ++made;
        }
        return made;
    }

    // --- Readings
    bool running() const { return m_lab.controls().running; }
    // The Solitons table's tracker, on from the start; off saves its work per tick.
    void setTracking(bool on) { m_lab.setTracking(on); }
    bool tracking() const { return m_lab.tracking(); }
    // Views into the engine's memory: the page copies them before the next call.
    val profileView() const {
        return val(emscripten::typed_memory_view(sites(), m_lab.model().profile.data()));
    }
    val cellsView() const { return val(emscripten::typed_memory_view(sites(), m_lab.model().cells.data())); }
    double tickCount() const { return double(m_lab.model().tickCount); }

    val state() const {
        const ModelState& m = m_lab.model();
        const LabControls& c = m_lab.controls();
        val out = val::object();
        out.set("pointCount", m.pointCount);
        out.set("stepsPerTick", m.stepsPerTick);
        out.set("tickCount", double(m.tickCount));
        out.set("coefA", m.coefA);
        out.set("coefB", m.coefB);
        out.set("coefC", m.coefC);
        out.set("kExponent", m.kExponent);
        out.set("nDivisor", m.nDivisor);
        out.set("smallCMode", m.smallCMode);
        out.set("dropA", m.dropA);
        out.set("dropB", m.dropB);
        out.set("dropC", m.dropC);
        out.set("verticalScale", m.verticalScale);
        out.set("baselineOffset", m.baselineOffset);
        out.set("boxBallMode", c.boxBallMode);
        out.set("running", c.running);
        out.set("goEnabled", c.goEnabled);
        out.set("stopEnabled", c.stopEnabled);
        out.set("exampleIndex", c.exampleIndex);
        out.set("tickInterval", c.tickInterval);
        out.set("shownSteps", c.shown.steps);
        out.set("shownSum", c.shown.sum);
        out.set("boxBallSteps", double(m_lab.boxBallSteps()));
        return out;
    }

    // The tracker's solitons: id, first and last step, amplitude, speed and
    // its error (NaN when unknown), collisions.
    val tracks() const {
        val out = val::array();
        for (const Track& t : m_lab.tracker().tracks()) {
            val row = val::object();
            row.set("id", t.id);
            row.set("firstStep", double(t.firstStep));
            row.set("lastStep", double(t.lastStep));
            row.set("amplitude", t.meanAmplitude);
            row.set("speed", t.speed);
            row.set("speedError", t.speedError);
            row.set("collisions", int(t.collisions.size()));
            out.call<void>("push", row);
        }
        return out;
    }

    // The space-time rows: generation (a new one means start afresh), rows
    // added so far, rows held, and one held row by index (oldest first).
    double spaceTimeGeneration() const { return double(m_lab.spaceTime().generation()); }
    double spaceTimeAdded() const { return double(m_lab.spaceTime().added()); }
    double spaceTimeSize() const { return double(m_lab.spaceTime().size()); }
    bool spaceTimeCells() const { return m_lab.spaceTimeCells(); }
    val spaceTimeRow(double index) const {
        const auto row = m_lab.spaceTime().row(std::size_t(index));
        return val(emscripten::typed_memory_view(row.size(), row.data()));
    }

    // What runs, in words for the page's title; empty when nothing is chosen.
    std::string experimentName() const { return ExperimentName(m_lab); }

    // --- Experiment files
    std::string experimentText() const { return writeExperiment(m_lab.experiment()); }
    // The same text without the blanks between its tokens: for a link.
    std::string compactExperimentText() const { return compactJson(experimentText()); }
    // Empty when the text was taken, else why not.
    std::string loadExperimentText(const std::string& text) {
        const ExperimentReadResult read = readExperiment(text);
        if (!read.experiment) return read.error;
        take(m_lab.loadExperiment(*read.experiment));
        return "";
    }

    // Messages raised since the last call, "caption: text".
    val takeMessages() {
        val out = names(m_messages);
        m_messages.clear();
        return out;
    }

private:
    std::size_t sites() const { return std::size_t(siteCount(m_lab.model())); }

    bool take(const Outcome& outcome) {
        for (const Message& m : outcome.messages) m_messages.push_back(m.caption + ": " + m.text);
        return !outcome.refused;
    }

    Lab m_lab;
    std::vector<std::string> m_messages;
};

val exampleNames() {
    std::vector<std::string> out;
    for (const Preset& p : presetTable()) out.push_back(p.item);
    return names(out);
}

// A typed number as the laboratory reads it, and a double as the shortest
// text that reads back to it: the texts of its files and exports.
double readReal(const std::string& text) { return parseReal(text); }
std::string writeReal(double value) { return formatRoundTrip(value); }

val patternNames() {
    std::vector<std::string> out;
    for (const BoxBallPattern& p : boxBallPatterns()) out.push_back(p.caption);
    return names(out);
}

// The patterns' menu items by their designer names, as scripts name them.
val patternActions() {
    std::vector<std::string> out;
    for (const BoxBallPattern& p : boxBallPatterns()) out.push_back(p.action);
    return names(out);
}

}  // namespace
}  // namespace lattirune

EMSCRIPTEN_BINDINGS(lattirune) {
    using namespace lattirune;
    emscripten::enum_<Term>("Term").value("A", Term::A).value("B", Term::B).value("C", Term::C);
    emscripten::enum_<Input>("Input")
        .value("PointCount", Input::PointCount)
        .value("StepsPerTick", Input::StepsPerTick)
        .value("Delay", Input::Delay)
        .value("KExponent", Input::KExponent)
        .value("NDivisor", Input::NDivisor);
    emscripten::function("exampleNames", &exampleNames);
    emscripten::function("patternNames", &patternNames);
    emscripten::function("patternActions", &patternActions);
    emscripten::function("readReal", &readReal);
    emscripten::function("writeReal", &writeReal);
    emscripten::class_<WebLab>("Lab")
        .constructor<>()
        .function("selectExample", &WebLab::selectExample)
        .function("runExample", &WebLab::runExample)
        .function("runPattern", &WebLab::runPattern)
        .function("go", &WebLab::go)
        .function("stop", &WebLab::stop)
        .function("step", &WebLab::step)
        .function("setBoxBallMode", &WebLab::setBoxBallMode)
        .function("setCoefficient", &WebLab::setCoefficient)
        .function("setTermDropped", &WebLab::setTermDropped)
        .function("setSmallCMode", &WebLab::setSmallCMode)
        .function("setPoints", &WebLab::setPoints)
        .function("typeInput", &WebLab::typeInput)
        .function("tick", &WebLab::tick)
        .function("running", &WebLab::running)
        .function("setTracking", &WebLab::setTracking)
        .function("tracking", &WebLab::tracking)
        .function("profileView", &WebLab::profileView)
        .function("cellsView", &WebLab::cellsView)
        .function("tickCount", &WebLab::tickCount)
        .function("state", &WebLab::state)
        .function("tracks", &WebLab::tracks)
        .function("spaceTimeGeneration", &WebLab::spaceTimeGeneration)
        .function("spaceTimeAdded", &WebLab::spaceTimeAdded)
        .function("spaceTimeSize", &WebLab::spaceTimeSize)
        .function("spaceTimeCells", &WebLab::spaceTimeCells)
        .function("spaceTimeRow", &WebLab::spaceTimeRow)
        .function("experimentName", &WebLab::experimentName)
        .function("experimentText", &WebLab::experimentText)
        .function("compactExperimentText", &WebLab::compactExperimentText)
        .function("loadExperimentText", &WebLab::loadExperimentText)
        .function("takeMessages", &WebLab::takeMessages);
}

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/solitary_wave.h"
#include "analysis/soliton_tracker.h"
#include "explore/travel_time.h"
#include "lab/box_ball_readout.h"
#include "lab/inputs.h"
#include "lab/lab_observer.h"
#include "lab/outcome.h"
#include "model/box_ball_carrier.h"
#include "model/model_state.h"

namespace lattirune {

struct Preset;
class LatticeRowRun;
struct Experiment;

// The equation's three terms, each with its coefficient and its switch.
enum class Term { A, B, C };

// What a coefficient button does to its coefficient.
enum class CoefficientAction {
    Negate,            // "-"
    Divide,            // "<": divided by the adjust factor
    Multiply,          // ">": multiplied by the adjust factor
    ZeroDiscriminant,  // "D=0": solved so that b*b - 4ac = 0
};

// The buttons of the profile builder.
enum class BuilderAction {
    Clear,
    Smooth,
    Constant,
    Step,
    Ramp,
    Noise,
    RandomPlacedSet,
    AddSticks,
    OneStick,
    TwoSticks,
    ThreeSticks,
    NegateHeights,
    ShrinkHeights,
    GrowHeights,
    ShowSticks,
};

// The profile and equation tools of the exploring menu.
enum class ProfileTool { Smooth, Smooth100, Average, Constant, ScaleUp, ScaleDown };

// Items of the "EXAMPLES" list: 0 is "No", 1 ... 16 the prepared experiments.
inline constexpr int kExampleItems = 17;

// Heights, in hundredths, that replace those a set-up gives its first two
// sticks; an empty one keeps the set-up's own.
struct FirstStickHeights {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> second;
};

// The numbers and texts on the laboratory's face that only certain moments
// write: they keep what was last written, not what the model holds now.
struct ShownValues {
    std::int32_t steps = 0;              // "Nsteps="
    double sum = 0.0;                    // "Sy="
    bool sumTracked = false;             // written by the tracking block: "0" for |S| <= 0.01
    std::array<double, 6> peaks = {};    // the six peak sums, largest first
    std::array<double, 30> values = {};  // y(0) ... y(29) at the end of the last tick
    bool valuesShown = false;            // false until the first tick wrote the values
};

// What the chart S(t) shows since "Stop" last plotted it: the sum of every
// tick of the run, or ln y over the sites while "Show graph A(y)" is checked.
// Point i is (i, values[i]).
struct ChartData {
    bool logProfile = false;
    std::vector<double> values;
};

// The state of the laboratory besides the model: the switches, selections
// and run flags that a window shows as controls.
struct LabControls {
    std::array<std::string, kInputCount> inputs;  // the input texts as typed or written
    std::array<int, kSpinnerCount> spinners{};    // spinner positions
    bool boxBallMode = false;                     // the box-ball automaton instead of the lattice
    bool showLogGraph = false;                    // "Stop" plots ln y over the sites instead of S(t)
    int exampleIndex = -1;                        // the selected "EXAMPLES" item, -1 for none
    int adjustIndex = -1;                         // the factor of "<" and ">": 1.01, 1.1 or 2; -1 none
    bool running = false;                         // ticks are delivered (the run or a pending preview)
    bool goEnabled = false;                       // "Go" can be pressed
    bool stopEnabled = false;                     // "Stop" can be pressed
    bool recording = false;                       // the frame recorder writes a frame every 200 ms
    int tickInterval = 5;                         // milliseconds between ticks ("delay ="); <= 0 never ticks
    bool hintsShown = true;                       // the red hints that invite a first choice
    bool markersShown = false;                    // the run markers "^" and "END"
    ShownValues shown;
    ChartData chart;
    // The box-ball laboratory beside the original automaton; both at their
    // defaults the automaton steps exactly as it always did.
    bool periodicRow = false;                  // "Periodic row": the last box is followed by the first
    int carrierCapacity = kUnboundedCapacity;  // balls the carrier holds, >= 1; unbounded is the plain step
};

// One laboratory: the model and everything a run needs, with every action a
// user can take as a method. Each action returns what happened as an
// Outcome; nothing here knows a window. Laboratories share nothing, so
// several can run at once on different threads.
class Lab {
public:
    // The model's load state, then the start-up the window's first showing
    // runs: a = 1.001, k = 30, the stick set shown, "Go" and "Stop" disabled.
    Lab();

    // Read only: every change goes through an operation below, which applies
    // the laboratory's own rules. An argument outside what an operation takes
    // is refused (Outcome::refused) with a message that names it, and changes
    // nothing.
    const ModelState& model() const { return m_model; }
    const LabControls& controls() const { return m_controls; }
    // Whether a run is going on: ticks are delivered and the next one steps
    // (a pending preview only draws).
    bool runGoing() const { return m_controls.running && !m_model.previewPending; }

    // --- Run control -------------------------------------------------------------
    // One tick of the run timer: sum, guards, stop conditions, one step of
    // the lattice (stepsPerTick steps) or of the box-ball row, peaks.
    Outcome tick();
    // The same tick in slices, for a window that must stay live while a
    // tick of many steps runs: each call runs at most maxSteps (>= 1) lattice
    // steps. The first call does everything a tick does before its steps;
    // the call that runs the last step does everything after them and hands
    // over the whole tick's Outcome, equal to tick()'s; calls before it hand
    // over nothing. The model ends bit for bit as after tick(). A call while
    // steps are pending continues them (a frame's steps as well).
    //
    // Any other operation called while steps are pending first ends them at
    // the step they reached, as if stepsPerTick had been that many steps: a
    // tick then runs its end (drawing, step limit, tracking, shown values)
    // and hands its events over with the operation's own. So "Stop" between
    // two slices stops after the last whole step.
    Outcome tickSlice(std::int32_t maxSteps);
    bool stepsPending() const { return m_pending.has_value(); }
    // Up to `ticks` ticks, each as tick() makes it, for a caller that reads
    // nothing between them: it stops before a tick once the run has ended
    // (controls().running is false) or tickCount has reached stepLimit. The
    // model, the controls and the events (merged) end bit for bit as after
    // those calls of tick(). Unless the invariants are tracked, the ticks do
    // only what decides their end and what the tracker and the space-time
    // history take, and keep the profile in step rows of their own meanwhile.
    struct TickRun {
        Outcome outcome;
        std::int64_t ticks = 0;  // ticks made
    };
    TickRun runTicks(std::int64_t ticks, std::int64_t stepLimit);
    // Ends steps still pending at the step they reached, as any other
    // operation would, and does nothing else: for a caller that gives up on
    // a long tick (Ctrl-C) and must leave a laboratory between two ticks.
    Outcome endStepsPending();
    Outcome go();              // "Go"
    Outcome stop();            // "Stop": plots the chart, "Go" enabled again
    Outcome liftStopTick();    // the step limit back to 1000000
    Outcome requestPreview();  // the next tick draws without stepping, then the timer stops
    Outcome makeReady();       // "Go" enabled, "Stop" disabled
    Outcome clearSquare();     // "Clear"
    Outcome hideHints();       // hides the five hint labels
    Outcome growScale();       // "A*=" x 1.5
    Outcome shrinkScale();     // "A*=" / 1.5, at least 1
    Outcome setBoxBallMode(bool on);
    Outcome setShowLogGraph(bool on);
    Outcome close();  // what the laboratory does on the way out

    // --- Inputs --------------------------------------------------------------------
    Outcome typeInput(Input input, std::string_view text);
    // Whether the input's text is one its rule took: false for a "Points="
    // text outside 1 ... 199 that is not the model's N either. A refused
    // text stays as typed and the model keeps its value.
    bool inputTaken(Input input) const;
    Outcome spin(Spinner spinner, bool up);
    // A number set rather than typed (by a sweep): written into its input as
    // typeInput writes it, and its rule runs even when the text was already
    // there, so the model holds the number whatever ran before.
    Outcome enterInput(Input input, std::string_view text);
    // N, 1 ... kLargestRing: typed into "Points="; a count beyond the typed
    // range 1 ... 199 is then set as a loaded state file sets it, and the
    // panel shows it. Values of the sites from the old N on stay what they
    // were, as when N is typed, within kSiteCapacity; sites a ring grows
    // beyond that start at 0.
    Outcome setPoints(std::int32_t n);
    // Threads a step of a ring of kParallelRing sites or more may use (see
    // ModelState::stepThreads): 0 one per core, 1 none. Results are the same.
    Outcome setStepThreads(std::int32_t threads);
    // The profile, exactly N values, and the box-ball row, exactly N cells of
    // 0 or 1.
    Outcome setProfile(std::span<const double> values);
    Outcome setCells(std::span<const std::uint8_t> cells);

    // --- Equation ------------------------------------------------------------------
    Outcome coefficientButton(Term term, CoefficientAction action);
    // A coefficient set to a finite value. A dropped term stays dropped: as
    // with the coefficient buttons, only its switch brings a term back (and
    // then restarts the coefficient at its small value).
    Outcome setCoefficient(Term term, double value);
    Outcome setTermDropped(Term term, bool dropped);
    Outcome setSmallCMode(bool on);
    // The normal form with the b = 1/n and c = exp(-k) the small-c form used,
    // to the bit, so a run goes on as it would have in the small-c form.
    Outcome leaveSmallCForm();
    Outcome setAdjustIndex(int index);  // an index of kAdjustFactors
    Outcome setAllowNegative(bool on);
    Outcome setFlowReversed(bool on);
    Outcome updateDiscriminant();
    Outcome refreshParameterPanel();

    // --- Initial conditions -----------------------------------------------------
    Outcome selectExample(int item);  // 0 ... 16; runs the item's experiment if it is a new choice
    Outcome runExample(int item);     // 0 ... 16; runs item 1 ... 16 whatever was selected
    // The same with other heights in the item's stored stick set (items that
    // place no sticks of their own are run as they are).
    Outcome runExample(int item, const FirstStickHeights& heights);
    Outcome builder(BuilderAction action);
    Outcome syncStickSet();
    // Stick index 0 ... 5: its site (-1 for none, else 0 ... 1023) and its
    // height in hundredths typed into its inputs.
    Outcome setStick(int index, int site, std::int32_t height);
    // Stick index's height typed, and its site of the profile raised to it, as
    // placing the stick set does for every stick.
    Outcome placeStick(int index, std::int32_t height);
    Outcome runPattern(int pattern);  // a box-ball pattern 0 ... 6, in menu order
    Outcome clickSquare(int x);       // a press at client x: toggles a cell in box-ball mode

    // --- Exploring ------------------------------------------------------------------
    Outcome applyTool(ProfileTool tool);
    Outcome travelTime(TravelTimeItem item);
    // The same set-up with other heights of its first two sticks; the arrival
    // threshold follows the first.
    Outcome travelTime(TravelTimeItem item, const FirstStickHeights& heights);
    // The site the arrival watch looks at, 0 ... 1023 (kWatchedSite unless
    // set): the same test at the same point of the tick, at another site.
    Outcome setWatchedSite(int site);

    // --- State file and frames ------------------------------------------------------
    Outcome writeAll();  // saves data.cfg in the working directory
    Outcome readAll();   // loads data.cfg from the working directory
    // What "Read All" does with the bytes of a state file once read; source
    // names the file in the message that refuses bytes that are no state file.
    Outcome loadState(std::span<const std::uint8_t> bytes, std::string_view source);
    Outcome startRecording();
    Outcome stopRecording();
    // One frame of the recording: pixels is the top-left 320 x 304 of the
    // window, top row first, stride pixels apart, each 0xAARRGGBB.
    Outcome recordFrame(const std::uint32_t* pixels, std::size_t stride);
    // The same with the frame's lattice steps in slices of at most maxSteps,
    // continued by tickSlice() as long as stepsPending().
    Outcome recordFrame(const std::uint32_t* pixels, std::size_t stride, std::int32_t maxSteps);

    // --- Box-ball laboratory (lab_box_ball.cpp) --------------------------------------
    Outcome setPeriodicRow(bool on);
    // kUnboundedCapacity or 1 ... ; anything below 1 is refused with a message.
    Outcome setCarrierCapacity(int capacity);
    // A row as text (see ReadRow): the cells and N become the row's, then the
    // preview tick shows it, as for a pattern. A text that is no row is
    // refused with a message and changes nothing.
    Outcome enterRow(std::string_view text);
    // Ball count, soliton content and the carrier of the row as it is now.
    BoxBallReadout boxBallReadout() const;
    // Box-ball steps since "Go" (the automaton leaves tickCount alone).
    std::int64_t boxBallSteps() const { return m_boxBallSteps; }

    // --- Observers (lab_solitons.cpp, lab_observer.h) ---------------------------------
    // After each tick that stepped the laboratory tells its observers what
    // happened; "Go" tells them a run starts. It owns them, so the window, the
    // batch program, the sweep and Python all read the same measurements.
    //
    // The soliton tracker: off by default, so a laboratory nobody watches pays
    // nothing for it. While on, every tick that stepped shows the profile (or
    // the row) to the tracker; "Go" starts its tracks afresh.
    void setTracking(bool on);
    bool tracking() const { return m_tracking.on; }
    const SolitonTracker& tracker() const { return m_tracking.tracker; }
    // Which peaks and tracks are noise (kDefaultSpuriousRule unless set):
    // new peaks go by the new rule at once, and the tracks reported too.
    void setSpuriousRule(const SpuriousRule& rule) { m_tracking.tracker.setSpuriousRule(rule); }
    // The space-time history: one row per tick that stepped, with the step
    // count of that tick (runStep()). Off by default; "Go" clears it, and so
    // does a switch between lattice rows and box-ball rows. It holds at most
    // its memory bound of values (kSpaceTimeMemoryBound unless set), beyond
    // which the oldest rows make room. A copy of the laboratory starts with no
    // rows (see SpaceTimeObserver).
    void setSpaceTimeRecording(bool on);
    bool spaceTimeRecording() const { return m_spaceTime.on; }
    // Bytes of values; the rows held so far are dropped.
    void setSpaceTimeMemoryBound(std::size_t bytes);
    const SpaceTimeHistory& spaceTime() const { return m_spaceTime.history; }
    // True while the history's rows are box-ball cells (0 and 1).
    bool spaceTimeCells() const { return m_spaceTime.cellRows; }
    // Sites of the ring the history's rows stand for: more than its width
    // when they are decimated (see SpaceTimeObserver).
    std::int64_t spaceTimeRingSites() const { return m_spaceTime.ringSites; }
    // The step count of the mode running: tickCount, or the box-ball steps.
    std::int64_t runStep() const;
    // The step count (runStep()) at which each sum of the model's sum history
    // was taken, one per entry: the time axis of S(t) in steps, whatever
    // "Speed =" was during the run.
    std::span<const std::int64_t> sumSteps() const { return m_sumSteps; }

    // --- Stepping and undo (lab_step.cpp, lab_restore.cpp) ------------------------
    // One tick now, without the run timer: a pending preview is drawn first,
    // and a run that is going on ends as "Stop" ends it.
    Outcome step();
    // Takes back the profile, the cells, the parameters, the modes and the
    // switches of snapshot (a copy of a laboratory made earlier). The record
    // of the last run (its sums and chart) and the frame recorder stay as
    // they are; afterwards the laboratory is stopped and ready, and the next
    // tick previews what came back.
    Outcome restore(const Lab& snapshot);
    // Whether the two hold the same profile, cells, parameters, modes and
    // switches, bit for bit: restore(other) would then give back nothing a
    // user set. They may differ in the step count, the sums and the chart of
    // the last run, the shown labels, the run flags and the recorder.
    bool sameUndoableState(const Lab& other) const;

    // --- Solitary waves (lab_solitary_wave.cpp) -----------------------------------
    // A new experiment: the solitary wave of the present equation whose peak
    // stands `amplitude` above `background`, computed (SolveSolitaryWave) and
    // sampled at the ring's sites with its peak at site `position` (0 <= position
    // < N, fractions allowed), ready for "Go". Refused in box-ball mode, for
    // arguments out of range, and where no wave is found, with a message that
    // says why.
    Outcome placeSolitaryWave(double amplitude, double position, double background = 0.0);
    // The wave placed last and its place; empty once another experiment
    // began. "Go" starts the step count at 0, so after t steps of the run its
    // peak is due at position + wave.speed * t.
    struct PlacedWave {
        SolitaryWave wave;
        double position = 0.0;
    };
    const std::optional<PlacedWave>& placedWave() const { return m_placedWave; }

    // --- Experiment files (lab_experiment.cpp) ------------------------------------
    // Every parameter, mode and switch, the stick set, the profile and the cells.
    Experiment experiment() const;
    // Puts the laboratory into the experiment's state, ready with a preview;
    // a run that is going on ends. The experiment must have passed
    // readExperiment's checks.
    Outcome loadExperiment(const Experiment& experiment);

private:
    friend struct LabTestAccess;  // lab_test_access.h: tests set up states directly

    // Operations call one another; the events of the inner ones stay
    // pending until the outermost one hands them over.
    class Call {
    public:
        // The outermost call first ends any steps still pending, unless it
        // is the one that continues them.
        enum class Pending { End, Continue };
        explicit Call(Lab& lab, Pending pending = Pending::End);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        Outcome done();

    private:
        Lab& m_lab;
    };

    void message(std::string caption, std::string text);
    void refuse(std::string caption, std::string text);  // an argument out of range
    void endRun(StopReason reason);                      // the tick's and the tools' stop: no "Go", no chart
    void stopRun(StopReason reason);                     // "Stop" in full
    void plotHistory();
    void reportFault(int fault);
    void runPreset(const Preset& preset);
    void beginPreset();
    void writeInput(Input input, std::string text);
    void applyInputRule(Input input);
    void setSpinner(Spinner spinner, std::int32_t position);
    void showMarkers();
    void startUp();
    void stopRecordingWith(std::string why);
    bool stepBoxBallRow();    // false when the step was refused (the run is stopped)
    void startRunAnalysis();  // "Go": the observers and box-ball steps begin again
    // A new experiment: besides what "Go" starts afresh, the sums and the
    // chart of the last run go, so no panel shows the old experiment.
    void beginExperiment();
    void notifyStepped();  // the end of a tick that stepped
    std::array<LabObserver*, 2> observers() { return {&m_tracking, &m_spaceTime}; }
    bool beginTick();            // the tick up to its steps; false when it ended there
    void endTick(bool stepped);  // the tick after its steps (stepped: a step was made)
    void showLoadedAmplitude();
    bool writeFrame(const std::uint32_t* pixels, std::size_t stride);  // false: the recording stopped
    void runPendingSlice(std::int32_t maxSteps);
    bool unwatched() const;  // ticks may go without per-tick drawing data (lab_unwatched.cpp)
    std::int64_t quietTicks(LatticeRowRun& rows, std::int64_t ticks, std::int64_t stepLimit);
    void endPendingSteps();

    // Lattice steps begun and not yet all run: the rest of a tick or of a
    // frame's step, and the events raised so far, handed over at the end.
    struct PendingSteps {
        enum class Kind { Tick, Frame };
        Kind kind = Kind::Tick;
        std::int32_t remaining = 0;  // steps still to run, >= 1
        Outcome outcome;
    };

    ModelState m_model;
    LabControls m_controls;
    Outcome m_outcome;
    int m_depth = 0;
    std::optional<PendingSteps> m_pending;

    TrackingObserver m_tracking;
    SpaceTimeObserver m_spaceTime;
    std::int64_t m_boxBallSteps = 0;
    std::vector<std::int64_t> m_sumSteps;  // see sumSteps()
    BoxBallStepRecord m_lastBoxBallStep;
    std::optional<PlacedWave> m_placedWave;
};

}  // namespace lattirune

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"

// Parameter sweeps: one experiment run afresh for every value of one
// parameter (or every pair of values of two), each run on a laboratory of its
// own, many at once on a pool of threads. Plain C++: no Qt.
namespace lattirune {

class Lab;

// --- What is swept ----------------------------------------------------------------

// The experiment each run starts from.
enum class SweepBaseKind {
    TravelTime,      // "det. time": one pulse of 1.95 at site 0 (word "dettime")
    TravelTimePair,  // "det time (2)": and a pulse of 2.11 at site 27 (word "dettime2")
    Example,         // an "EXAMPLES" item 1 ... 16 (words "1" ... "16")
    Current,         // a copy of a laboratory as it is now (word "current")
};

struct SweepBase {
    SweepBaseKind kind = SweepBaseKind::TravelTime;
    int exampleItem = 0;            // Example: the item, 1 ... 16, numbered as in the list
    const Lab* snapshot = nullptr;  // Current: copied by every run; must outlive runSweep
};

// The parameters a sweep can vary. Each value is applied after the base has
// been set up and before the run starts:
//   Height1, Height2  the first and second stick of the base's stick set, in
//                     hundredths. The travel-time set-ups and the examples that
//                     place sticks are set up with that height instead of their
//                     own; in "current" the stick's height is typed and its site
//                     raised to height / 100, as "Place" would. The arrival
//                     threshold, 0.9 x the first stick's height, follows Height1.
//   CoefA, CoefB, CoefC  the coefficient (Lab::setCoefficient): a dropped term
//                     stays dropped, as in the window. b or c in the small-c
//                     form switches to the normal form, the other of b and c
//                     keeping the value the small-c form gave it (1/n, exp(-k)).
//   KExponent, NDivisor  k and n, typed; they switch to the small-c form.
//   PointCount        N, 1 ... 1024 (Lab::setPoints); sites a larger ring adds
//                     keep what the laboratory held there, as when N is typed.
//   StepsPerTick      lattice steps per tick, 1 ... 1000000, typed.
enum class SweepParameter {
    Height1,
    Height2,
    CoefA,
    CoefB,
    CoefC,
    KExponent,
    NDivisor,
    PointCount,
    StepsPerTick,
};
inline constexpr std::size_t kSweepParameterCount = 9;

// Every parameter, in the order above.
std::span<const SweepParameter> sweepParameters();

// Whether the parameter takes whole numbers only (all but the coefficients).
bool isIntegerParameter(SweepParameter parameter);

// One varied parameter and its values, in the order the rows list them.
struct SweepAxis {
    SweepParameter parameter = SweepParameter::Height1;
    std::vector<double> values;
};

// Values from, from + step, ... up to to (included when it is met within
// rounding): value i is from + i x step rounded to the decimals of from and
// step, so that 0.1 steps read 0.3, not 0.30000000000000004, and -0.1 and
// 0 near zero, not -0.0999999999999999 and 1.11e-16. A step of the wrong sign or 0, a non-finite
// bound, or more than kMaxSweepRuns values gives nothing and says why.
std::optional<std::vector<double>> sweepRange(double from, double to, double step, std::string& error);

inline constexpr std::size_t kMaxSweepRuns = 1000000;
inline constexpr std::int64_t kDefaultSweepStepLimit = 1000000;
inline constexpr std::int64_t kMaxSweepStepLimit = 1000000000;
inline constexpr int kDefaultWatchedSite = kWatchedSite;

struct SweepRequest {
    SweepBase base;
    SweepAxis first;
    std::optional<SweepAxis> second;  // a grid: every value of first with every value of second

    // Lattice steps after which a run ends as Limit. It replaces the
    // laboratory's own hidden limit and is also checked between ticks, so a
    // run whose ticks make several steps may overshoot it by less than one tick.
    std::int64_t stepLimit = kDefaultSweepStepLimit;  // 1 ... kMaxSweepStepLimit

    // The site whose arrival ends a run, 0 ... 1023: the laboratory's own
    // arrival watch looks there (Lab::setWatchedSite). Only a base whose set-up
    // arms the watch (the travel-time set-ups, "t1", "t2", a "current" with the
    // watch armed) can end by arrival.
    int watchedSite = kDefaultWatchedSite;

    // Follow the solitons of every tick with the tracker and report the speeds
    // of their tracks. Costs a tracker call per tick.
    bool trackSpeeds = false;
};

// --- What a run gives -----------------------------------------------------------------

enum class SweepEnd {
    Arrival,  // y at the watched site rose above 0.9 x the first stick's height (or is NaN)
    Limit,    // the step limit was reached
    BlowUp,   // the sum of the profile reached 10000
    Fault,    // a lattice step overflowed, divided by zero or was invalid
};

struct SweepRow {
    double value = 0.0;   // of the first parameter
    double value2 = 0.0;  // of the second parameter; 0 without one
    // At Arrival: the step count "Nsteps=" shows, the steps made before the
    // tick that saw the pulse arrive (4962 for "det. time"). Otherwise the
    // lattice steps made: at Fault including the abandoned step.
    std::int64_t steps = 0;
    SweepEnd end = SweepEnd::Limit;
    double finalSum = 0.0;  // sum of y over the ring as the run left it
    std::array<double, 6>
        peaks{};  // the six peak sums of that profile, largest window first; tails read 0 (ReportedPeaks)
    std::vector<double> trackSpeeds;  // sites per step of each track, in order of id (trackSpeeds only)
    std::int64_t siteSteps = 0;       // sites x lattice steps the run computed
};

struct SweepResult {
    // One row per finished run, in value order (first parameter outer, second
    // inner), whatever the number of threads. A cancelled sweep lists the runs
    // that finished; a refused request lists none.
    std::vector<SweepRow> rows;
    bool cancelled = false;
    std::string error;  // why the request was refused; empty when it ran
};

// The problem that keeps a request from running, if any: no values, too many
// runs, a value out of its parameter's range or not whole where it must be, a
// step limit or watched site out of range, an example item outside 1 ... 16, a
// "current" without a laboratory or in box-ball mode, a height for an example
// that places no sticks.
std::optional<std::string> checkSweep(const SweepRequest& request);

// Finished and total runs. Called on the thread that called runSweep: once at
// the start, whenever runs have finished, and every quarter of a second while
// none does. Returning false cancels: no new run starts and the running ones
// stop at their next tick.
using SweepProgress = std::function<bool(std::size_t finished, std::size_t total)>;

// The rows finished so far, in the order of the request's values, with gaps
// where runs are still going. Called on the thread that called runSweep,
// before the progress report of the same moment, whenever runs have finished.
using SweepRowsSoFar = std::function<void(const std::vector<SweepRow>& rows)>;

// Runs every value (or pair) on `jobs` threads, 0 meaning one per core. The
// rows do not depend on the number of threads.
//
// One run, as a user would make it in the window: the base set up on a
// laboratory of its own (a fresh one, or a copy of the snapshot), the values
// applied, the step limit typed, the base's pending preview tick if it has one
// (which may already see an arrival or a blow-up: 0 steps), "Go" (the step
// count starts at 0), then the laboratory's ticks until one ends the run or
// the step limit is reached. A laboratory that makes no step per tick ends
// as Limit at once.
SweepResult runSweep(const SweepRequest& request, unsigned jobs, const SweepProgress& progress = {},
                     const SweepRowsSoFar& rowsSoFar = {});

// One run alone, on the calling thread: what runSweep does for one row. The
// request must pass checkSweep.
SweepRow runSweepPoint(const SweepRequest& request, double value, double value2 = 0.0);

// --- Words and files -----------------------------------------------------------------

// "dettime", "dettime2", "1" ... "16", "current" (snapshot left empty).
std::optional<SweepBase> parseSweepBase(std::string_view word);
// "height1", "height2", "a", "b", "c", "k", "n", "points", "steps".
std::optional<SweepParameter> parseSweepParameter(std::string_view word);
std::string sweepBaseWord(const SweepBase& base);
std::string_view sweepParameterWord(SweepParameter parameter);
// The parameter in words for a plot's axis, with its word to find it in the
// CSV: "height of the first pulse, in hundredths (height1)". UTF-8.
std::string sweepParameterTitle(SweepParameter parameter);
std::string_view sweepEndWord(SweepEnd end);  // "arrival", "limit", "blowup", "fault"

// A value as the CSV writes it: whole numbers without a point, the rest as
// the shortest text that reads back to the same double.
std::string sweepValueText(SweepParameter parameter, double value);

// Columns of the CSV after value(s), steps and end.
enum class SweepCsvColumns {
    Arrival,   // none: "value,steps,end"
    Measures,  // sum, peak1 ... peak6, and speeds (blank-separated) when tracked
};

// The sweep as CSV: comment lines starting with "# " that name the base, the
// varied parameters with their values, the step limit, the watched site and
// every parameter the base fixes (for "current" also its profile), so that
// the file alone says how to repeat the sweep; then the header line
// ("value,steps,end", with ",value2" after value for a grid), then one line
// per row. "\n" line ends; nothing in it depends on the threads or the time.
// After the fixed parameters, "# used b = " and "# used c = " give the
// coefficients the lattice steps with (in the small-c form 1/n and exp(-k);
// "off" for a dropped term), and "# soliton tracking = on" or "off" whether
// the tracker followed the runs. Rows of fewer runs than the request has (a
// cancelled sweep) add the line "# interrupted after N of M runs" before the
// header.
std::string sweepCsv(const SweepRequest& request, std::span<const SweepRow> rows,
                     SweepCsvColumns columns = SweepCsvColumns::Arrival);

}  // namespace lattirune

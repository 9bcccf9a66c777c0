// The CPU of one tick of the window: the engine's tick, the drawing, the
// labels and the repaint it asks for, at one lattice step per tick; and of
// one tick of a batch script, whose labels wait for a read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <sstream>
#include <string>

#include "batch/script_parser.h"
#include "batch/session.h"
#include "display/sum_chart.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "six_pulses.h"
#include "window/form1.h"
#include "window/lab_timer.h"

namespace lattirune {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "gui_tick_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        LabTimer::setManualMode(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Six solitons of "4) Make 6 solitons" spread round a ring of N sites.
void BM_WindowTick(benchmark::State& state) {
    application();
    const int n = int(state.range(0));
    Lab lab;
    TForm1 form(lab);
    form.show();
    QCoreApplication::processEvents();
    ModelState& m = LabTestAccess::model(lab);
    setPointCount(m, n);
    placeSixPulses(m, n);
    m.coefA = 0.0;
    m.nDivisor = 21;
    m.kExponent = 20;
    m.stepsPerTick = 1;
    m.trackInvariants = true;
    form.LiftStopTick();
    form.Button7Click();
    const bool repaint = state.range(1) != 0;
    // On the real timer the labels and the repaint wait for the frame clock,
    // which never fires here: what is left is the tick handler's own work.
    LabTimer::setManualMode(repaint);
    for (auto _ : state) {
        form.Timer1().fire();
        if (repaint) QCoreApplication::processEvents();
    }
    LabTimer::setManualMode(true);
    state.counters["steps"] = double(m.tickCount);
}
// Second argument 1: each tick shows its numbers and is followed by the
// repaints it asked for; 0: a tick between two screen refreshes.
BENCHMARK(BM_WindowTick)->ArgsProduct({{199, 1024}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lattirune

namespace lattirune {
namespace {

// "Stop" after 10,000 ticks: the chart takes every sum of the run.
void BM_ChartTakesTenThousandSums(benchmark::State& state) {
    application();
    SumChart chart;
    chart.resize(340, 240);
    chart.show();
    ChartData data;
    for (int i = 0; i < 10000; ++i) data.values.push_back(1.95 + 1e-6 * (i % 97));
    for (auto _ : state) {
        chart.plot(data);
        chart.repaint();
    }
}
BENCHMARK(BM_ChartTakesTenThousandSums)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune

namespace lattirune::batch {
namespace {

// A script's `tick N` in the batch program: "4) Make 6 solitons" running,
// nothing read between the ticks. First argument: the ticks of one command;
// second: 1 the labels written only when read, 0 written at every tick.
void BM_BatchTick(benchmark::State& state) {
    application();
    const std::int64_t ticks = state.range(0);
    std::ostringstream out;
    Session session(out);
    session.form().setLabelsDeferred(state.range(1) != 0);
    ParsedScript start = parseScript("select RadioGroup5 6\ntick\nclick Button7");
    ParsedScript tick = parseScript("tick " + std::to_string(ticks));
    if (start.error || tick.error || session.check(start.commands) || session.check(tick.commands) ||
        session.run(start.commands)) {
        state.SkipWithError("the script does not run");
        return;
    }
    for (auto _ : state) {
        if (session.run(tick.commands)) state.SkipWithError("the run stopped");
    }
    state.counters["per_tick"] = benchmark::Counter(
        double(ticks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchTick)->ArgsProduct({{1, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lattirune::batch

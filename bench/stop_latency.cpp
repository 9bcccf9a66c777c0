// How long "Stop" takes to take effect while the window runs a tick of
// 2,147,483,647 lattice steps (and "Stop recording" while the recorder's
// timer runs a frame's step of as many): the click is queued on the real
// event loop at a random moment of the run, the time until its handler has
// run is the latency. Also the steps per second the sliced tick keeps up.
//
//   lattirune_stop_latency [ROUNDS]      (any Qt platform; offscreen by default)

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "shown_laboratory.h"
#include "window/form1.h"

namespace {

using namespace lattirune;

// A quiet ring of n sites with a few low pulses: nothing overflows however
// long it runs.
void prepare(Lab& lab, int n) {
    ModelState& model = LabTestAccess::model(lab);
    setPointCount(model, n);
    for (int i = 0; i < n; ++i) model.profile[i] = 0.0;
    for (int k = 0; k < 6 && 10 + 33 * k < n; ++k) model.profile[10 + 33 * k] = 0.25 * (k + 1);
    model.smallCMode = true;
    model.dropA = true;
    model.stepsPerTick = std::numeric_limits<std::int32_t>::max();
    model.stopTick = -1;  // tickCount never equals it
}

struct Latencies {
    std::vector<double> ms;
    double stepsPerSecond = 0;
};

// Clicks `press` from the event loop at a random moment of the run, as a
// user's click arrives: posted by another thread while the window is busy
// with whatever it does, a slice most likely. The latency runs from the post
// until the click's handler has run; `done` checks that it took effect.
template <typename Press, typename Done>
double clickLatency(std::mt19937& random, Press press, Done done) {
    const auto wait = std::chrono::milliseconds(300 + random() % 700);
    std::atomic<std::int64_t> posted{0};
    std::int64_t handled = 0;
    QObject target;
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::thread user([&] {
        std::this_thread::sleep_for(wait);
        posted = now();
        QMetaObject::invokeMethod(
            &target,
            [&] {
                press();
                handled = now();
            },
            Qt::QueuedConnection);
    });
    const auto deadline = std::chrono::steady_clock::now() + wait + std::chrono::seconds(60);
    while (handled == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    user.join();
    if (handled == 0 || !done()) return -1.0;
    return double(handled - posted) * 1e-6;
}

Latencies measureStop(int n, int rounds, std::mt19937& random) {
    ShownLaboratory shown;
    Lab& lab = shown.lab;
    TForm1& form = shown.form;
    prepare(lab, n);
    auto* stop = form.findChild<QAbstractButton*>("Button2");
    Latencies result;
    std::int64_t steps = 0;
    QElapsedTimer running;
    qint64 runningNs = 0;
    for (int round = 0; round < rounds; ++round) {
        form.Button7Click();  // "Go" starts disabled until a first choice
        running.start();
        result.ms.push_back(clickLatency(
            random, [stop] { stop->click(); }, [&] { return !lab.stepsPending(); }));
        runningNs += running.nsecsElapsed();
        steps += lab.model().tickCount;  // "Go" counts from 0
    }
    result.stepsPerSecond = steps / (runningNs * 1e-9);
    return result;
}

Latencies measureStopRecording(int n, int rounds, std::mt19937& random) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ShownLaboratory shown;
    Lab& lab = shown.lab;
    TForm1& form = shown.form;
    prepare(lab, n);
    auto* record = form.findChild<QAction*>("Record2");
    auto* stop = form.findChild<QAction*>("StopRecording1");
    Latencies result;
    for (int round = 0; round < rounds; ++round) {
        record->trigger();
        result.ms.push_back(clickLatency(
            random, [stop] { stop->trigger(); },
            [&] { return !lab.controls().recording && !lab.stepsPending(); }));
    }
    QDir::setCurrent(previous);
    return result;
}

void report(const char* what, int n, Latencies l) {
    std::sort(l.ms.begin(), l.ms.end());
    std::printf("%-16s N = %4d: latency median %6.2f ms, max %6.2f ms over %zu clicks", what, n,
                l.ms[l.ms.size() / 2], l.ms.back(), l.ms.size());
    if (l.stepsPerSecond > 0) std::printf(", %.3g steps/s", l.stepsPerSecond);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::mt19937 random(2147483647u);
    std::printf("platform %s, \"Speed =\" 2147483647\n", qPrintable(QGuiApplication::platformName()));
    for (int n : {1024, 199, 30, 1}) report("Stop:", n, measureStop(n, rounds, random));
    for (int n : {1024, 30}) report("Stop recording:", n, measureStopRecording(n, rounds, random));
    return 0;
}

// How fast the main window ticks, with and without the space-time diagram
// open: a run of 199 sites at "delay =" 5 ms on the real event loop, and the
// cost of one tick with its repaints when ticks are delivered back to back.
//
//   lattirune_tick_rate [SECONDS]      (any Qt platform; xvfb-run for X11)

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "display/spacetime_record.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "model/model_state.h"
#include "shown_laboratory.h"
#include "six_pulses.h"
#include "window/form1.h"
#include "window/lab_timer.h"
#include "window/spacetime_controls.h"

namespace {

using namespace lattirune;

constexpr int kSites = 199;

// "4) Make 6 solitons" on 199 sites: its equation, five steps a tick, and
// its six pulses spread round the longer ring; no step limit.
void prepare(TForm1& form) {
    form.findChild<QLineEdit*>("Edit21")->setText(QString::number(kSites));
    form.findChild<QLineEdit*>("Edit23")->setText("5");
    ModelState& model = LabTestAccess::model(form.lab());
    placeSixPulses(model, kSites);
    model.nDivisor = 21;
    model.kExponent = 30;
    model.stepsPerTick = 5;
    model.trackInvariants = true;
    form.LiftStopTick();
}

struct Figures {
    double ticksPerSecond;
    double millisecondsPerTick;
};

Figures measure(bool diagram, double seconds) {
    ShownLaboratory shown;
    ModelState& model = LabTestAccess::model(shown.lab);
    TForm1& form = shown.form;
    prepare(form);
    if (diagram) {
        form.spaceTime().SpaceTime1Click();
        form.spaceTime().window()->resize(560, 720);
    }
    QCoreApplication::processEvents();

    // The real loop: Timer1 at 5 ms, the repaints whenever the loop gets to them.
    int ticks = 0;
    QObject::connect(&form, &TForm1::ticked, [&ticks] { ++ticks; });
    LabTimer::setManualMode(false);
    form.Button7Click();
    QElapsedTimer clock;
    clock.start();
    // A loop of its own: quitting the application would close the window.
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double rate = ticks / (clock.nsecsElapsed() * 1e-9);
    form.Timer1().setEnabled(false);

    // Back to back: each tick followed by the repaints it asked for.
    LabTimer::setManualMode(true);
    form.Timer1().setEnabled(true);
    constexpr int kTicks = 2000;
    ticks = 0;
    clock.restart();
    for (int i = 0; i < kTicks; ++i) {
        form.Timer1().fire();
        QCoreApplication::processEvents();
    }
    if (ticks != kTicks) std::fprintf(stderr, "only %d of %d ticks ran\n", ticks, kTicks);
    const double perTick = clock.nsecsElapsed() * 1e-6 / kTicks;
    std::printf("  (%d steps in all, sum %.6f)\n", model.tickCount, model.totalSum);
    form.Timer1().setEnabled(false);

    if (diagram) {
        // One repaint of the diagram at its size, flushed to the screen.
        SpaceTimeView& view = form.spaceTime().window()->view();
        constexpr int kPaints = 300;
        clock.restart();
        for (int i = 0; i < kPaints; ++i) view.repaint();
        std::printf("  a repaint of the diagram (%d x %d): %.3f ms\n", view.width(), view.height(),
                    clock.nsecsElapsed() * 1e-6 / kPaints);

        // A long run held whole: 100,000 ticks, then the newest rows and the
        // whole run fitted, each repainted with the tracks drawn over it.
        form.Timer1().setEnabled(true);
        for (int i = 0; i < 100000 && form.Timer1().fire(); ++i) {
        }
        form.Timer1().setEnabled(false);
        const SpaceTimeRecord& record = form.spaceTime().record();
        std::printf("  %d rows held, %.1f MiB of values and steps\n", record.rowCount(),
                    double(record.history().bytes()) / double(1 << 20));
        {
            std::size_t points = 0;
            clock.restart();
            const std::vector<Track> tracks = form.lab().tracker().tracks();
            for (const Track& track : tracks) points += track.points.size();
            std::printf("  %zu tracks, %zu sightings kept; copied out in %.3f ms\n", tracks.size(), points,
                        clock.nsecsElapsed() * 1e-6);
        }
        for (const bool fit : {false, true}) {
            if (fit) view.fitWholeRun();
            for (const bool tracks : {false, true}) {
                view.setTracksShown(tracks);
                constexpr int kLongPaints = 30;
                clock.restart();
                for (int i = 0; i < kLongPaints; ++i) view.repaint();
                std::printf("  a repaint %s tracks, %s: %.3f ms\n", tracks ? "with" : "without",
                            fit ? "the whole run" : "the newest 600 rows",
                            clock.nsecsElapsed() * 1e-6 / kLongPaints);
            }
        }
    }
    return {rate, perTick};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    std::printf("platform %s, N = %d, delay = 5 ms, %.1f s a run\n",
                qPrintable(QGuiApplication::platformName()), kSites, seconds);
    {
        // The record alone: one row of 199 sites into the ring.
        SpaceTimeRecord record;
        constexpr int kShapes = 64;
        std::vector<double> rows(std::size_t(kShapes) * kSites);
        for (int t = 0; t < kShapes; ++t)
            for (int i = 0; i < kSites; ++i)
                rows[std::size_t(t) * kSites + i] = 1.0 + std::sin(0.1 * i + 0.1 * t);
        constexpr int kRowsTimed = 200000;
        QElapsedTimer clock;
        clock.start();
        for (int t = 0; t < kRowsTimed; ++t)
            record.addRow(rows.data() + std::size_t(t % kShapes) * kSites, kSites);
        std::printf("a row into the record: %.2f us\n", clock.nsecsElapsed() * 1e-3 / kRowsTimed);
    }
    for (bool diagram : {false, true}) {
        const Figures f = measure(diagram, seconds);
        std::printf("%-22s %6.1f ticks/s on the timer   %6.3f ms a tick back to back\n",
                    diagram ? "with the diagram:" : "without the diagram:", f.ticksPerSecond,
                    f.millisecondsPerTick);
    }
    return 0;
}

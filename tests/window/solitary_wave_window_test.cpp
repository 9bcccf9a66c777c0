// "Exploring part" ▸ "Solitary wave…" and the computed curve of the Solitons window.
#include <QLineSeries>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/solitons_window.h"
#include "window/newcomer_controls.h"
#include "window/solitons_controls.h"
#include "window/undo_history.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

using SolitaryWaveWindowTest = FolderWindowTest;

// The speed the computed curve gives at amplitude a, by linear interpolation
// between its waves; nan beyond them.
double curveSpeed(const WaveCurve& curve, double a) {
    for (std::size_t k = 1; k < curve.amplitudes.size(); ++k) {
        const double a0 = curve.amplitudes[k - 1];
        const double a1 = curve.amplitudes[k];
        if (a >= a0 && a <= a1)
            return curve.speeds[k - 1] + (curve.speeds[k] - curve.speeds[k - 1]) * (a - a0) / (a1 - a0);
    }
    return NAN;
}

// The six solitons of "4) Make 6 solitons", once apart and measured, move at
// the speeds the equation's solitary waves of their amplitudes have. The
// smallest (0.26, the last stick) is overtaken by the five others again and
// again on the ring of 50 sites, and each passage sets it back: measured
// between the passages it is some 6 % slower than its wave, which alone on a
// long ring keeps its computed speed (see the laboratory's tests).
TEST_F(SolitaryWaveWindowTest, TheSixSolitonsLieOnTheComputedCurve) {
    runSixSolitons(3000);
    click("Button2");
    widget<QAction>("Solitons1")->trigger();
    form->solitons().finishCurve();
    SolitonsWindow& window = *form->solitons().window();
    const WaveCurve& curve = form->solitons().curve();
    ASSERT_GE(curve.amplitudes.size(), 10u) << curve.end;
    EXPECT_EQ(window.waveSeries().count(), int(curve.amplitudes.size()));
    EXPECT_TRUE(window.waveSeries().isVisible());

    int compared = 0;
    for (const Track& t : lab->tracker().tracks()) {
        if (!std::isfinite(t.speed) || t.lastStep - t.firstStep < 10000) continue;
        const double predicted = curveSpeed(curve, t.meanAmplitude);
        ASSERT_TRUE(std::isfinite(predicted)) << "amplitude " << t.meanAmplitude << " beyond the curve";
        const double tolerance = t.meanAmplitude < 0.4 ? 0.1 : 0.01;
        EXPECT_NEAR(t.speed, predicted, tolerance * predicted)
            << "track " << t.id << " of amplitude " << t.meanAmplitude;
        std::printf("track %d amplitude %.4f measured %.6f computed %.6f (%+.2f %%)\n", t.id, t.meanAmplitude,
                    t.speed, predicted, 100.0 * (t.speed / predicted - 1.0));
        ++compared;
    }
    EXPECT_EQ(compared, 6);
}

TEST_F(SolitaryWaveWindowTest, PlacingAWaveIsOneUndoStepAndANewExperiment) {
    runSixSolitons(5);
    click("Button2");
    QUndoStack& stack = form->newcomer().history().stack();
    const int steps = stack.index();
    const std::vector<double> before(lab->model().profile.data(), lab->model().profile.data() + 50);
    form->solitons().placeWave(1.0, 20.0, 0.0);
    ASSERT_TRUE(lab->placedWave());
    const std::vector<double> due = lab->placedWave()->wave.sites(50, 20.0);
    EXPECT_TRUE(std::equal(due.begin(), due.end(), lab->model().profile.data()));
    EXPECT_EQ(stack.index(), steps + 1);
    trigger("Undo1");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), lab->model().profile.data()));
    // A refused placement says why, changes nothing and adds no step.
    form->solitons().placeWave(-1.0, 20.0, 0.0);
    EXPECT_EQ(stack.index(), steps);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].contains("amplitude")) << sink.messages[0].toStdString();
    sink.messages.clear();
}

}  // namespace
}  // namespace lattirune::testing

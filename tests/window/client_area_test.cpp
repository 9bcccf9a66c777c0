#include "display/client_area.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// The drawing as the laboratory always made it: every site, in order, a
// silver guide line over the square's height, then its maroon stick; each
// line from its start up to but not including its end, pen centred on x.
// The sites are drawn in the given order, or 0 ... N-1.
void paintEverySite(QImage& image, const ModelState& m, bool boxBall, std::vector<int> order = {}) {
    if (order.empty())
        for (int i = 0; i < siteCount(m); ++i) order.push_back(i);
    const auto line = [&image](int x, int from, int to, int pen, QRgb colour) {
        const int top = std::max(std::min(from, to), 0);
        const int bottom = std::min(std::max(from, to), image.height());
        for (int y = top; y < bottom; ++y)
            for (int c = std::max(0, x - pen / 2); c < std::min(image.width(), x - pen / 2 + pen); ++c)
                image.setPixel(c, y, colour);
    };
    const auto pixels = [](double v) {
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(std::trunc(v), -1.0e6, 1.0e6));
    };
    for (const int i : order) {
        const int x = pixels(i * m.sitePitch + 5.0);
        line(x, 0, m.canvasExtent, m.penWidth, qRgb(192, 192, 192));
        const int h = boxBall ? m.cells[i] * m.verticalScale
                              : pixels((m.profile[i] - m.baselineOffset) * m.verticalScale);
        line(x, 0, h, m.penWidth, qRgb(128, 0, 0));
    }
}

class ClientAreaTest : public WindowTest {};

TEST_F(ClientAreaTest, TicksPaintTheSamePixelsAsDrawingEverySiteInOrder) {
    ClientArea& area = form->clientArea();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-0.5, 4.0);
    for (const int n : {1, 7, 30, 76, 199, 1024}) {
        for (const bool boxBall : {false, true}) {
            SCOPED_TRACE("N = " + std::to_string(n) + (boxBall ? ", box-ball" : ", lattice"));
            setPointCount(*model, n);
            area.clearSquare(model->canvasExtent);
            QImage expected = area.image().copy();
            // Several ticks in a row: each draws over what the last one left.
            for (int tick = 0; tick < 6; ++tick) {
                for (int i = 0; i < n; ++i) {
                    model->profile[i] = tick == 3 && i % 5 == 0 ? std::nan("") : value(random);
                    model->cells[i] = random() % 2;
                }
                model->baselineOffset = tick == 4 ? 0.5 : 0.0;
                paintEverySite(expected, *model, boxBall);
                area.drawSticks(*model, boxBall);
                ASSERT_EQ(area.image(), expected) << "tick " << tick;
            }
        }
    }
}

// A ring longer than the fixed room shows each pixel column's tallest
// stick: drawing every site as above, but shortest first, leaves exactly
// that, since the last site to cover a column is its tallest.
TEST_F(ClientAreaTest, ALongRingShowsTheTallestStickOfEachColumn) {
    ClientArea& area = form->clientArea();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-0.5, 4.0);
    for (const int n : {kSiteCapacity + 1, 6007}) {
        for (const bool boxBall : {false, true}) {
            SCOPED_TRACE("N = " + std::to_string(n) + (boxBall ? ", box-ball" : ", lattice"));
            setPointCount(*model, n);
            area.clearSquare(model->canvasExtent);
            QImage expected = area.image().copy();
            for (int tick = 0; tick < 3; ++tick) {
                for (int i = 0; i < n; ++i) {
                    // Low and flat, but for one tall site in a thousand.
                    model->profile[i] = i % 1000 == 17 * tick ? 3.0 + value(random) : 0.1 * value(random);
                    model->cells[i] = random() % 7 == 0;
                }
                std::vector<int> order;
                for (int i = 0; i < n; ++i) order.push_back(i);
                const auto height = [&](int i) {
                    return boxBall ? model->cells[i] * model->verticalScale
                                   : int(std::trunc(model->profile[i] * model->verticalScale));
                };
                std::stable_sort(order.begin(), order.end(),
                                 [&](int l, int r) { return height(l) < height(r); });
                paintEverySite(expected, *model, boxBall, order);
                area.drawSticks(*model, boxBall);
                ASSERT_EQ(area.image(), expected) << "tick " << tick;
            }
        }
    }
}

}  // namespace
}  // namespace lattirune::testing

namespace lattirune::testing {
namespace {

// On the real timer a tick leaves the numbers to the next screen refresh;
// a run that stops shows its last numbers at once.
TEST_F(ClientAreaTest, NumbersFollowTheScreenWhileRunningAndAtOnceWhenStopped) {
    model->trackInvariants = true;
    model->profile[3] = 1.0;
    model->stopTick = 3;
    form->Button7Click();
    LabTimer::setManualMode(false);
    form->Timer1().fire();
    form->Timer1().fire();
    const QString whileRunning = text("Label5");
    form->Timer1().fire();  // the step limit ends the run
    LabTimer::setManualMode(true);
    EXPECT_EQ(whileRunning, "0") << "no refresh came between the ticks";
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_EQ(text("Label5"), "3");
}

}  // namespace
}  // namespace lattirune::testing

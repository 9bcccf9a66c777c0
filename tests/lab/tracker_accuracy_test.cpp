#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/spacetime_history.h"
#include "lab/lab.h"

namespace lattirune {
namespace {

// An example as the window runs it, tracked under the given noise rule,
// with the space-time matrix kept.
std::unique_ptr<Lab> trackedRun(int example, int ticks, const SpuriousRule& rule = kDefaultSpuriousRule) {
    auto lab = std::make_unique<Lab>();
    lab->setTracking(true);
    lab->setSpuriousRule(rule);
    lab->setSpaceTimeRecording(true);
    (void)lab->selectExample(example);
    (void)lab->tick();
    (void)lab->go();
    for (int i = 0; i < ticks && lab->controls().running; ++i) (void)lab->tick();
    return lab;
}

// "4) Make 6 solitons".
std::unique_ptr<Lab> sixSolitonsRun(int ticks) { return trackedRun(6, ticks); }

// A stretch of rows in which one pulse stood alone: no other maximum within
// kAlone sites. Positions unwrapped, amplitudes the three-site excess.
struct Segment {
    std::vector<double> steps;
    std::vector<double> positions;
    std::vector<double> amplitudes;
    double last = 0.0;  // position on the ring in the latest row
    double meanAmplitude() const {
        double sum = 0.0;
        for (double a : amplitudes) sum += a;
        return sum / double(amplitudes.size());
    }
};

constexpr double kAlone = 5.0;
constexpr double kSmallest = 0.1;  // excess below which a maximum is a ripple

// The reference, from the matrix alone: in every row the local maxima (the
// vertex of the parabola through the top site and its neighbours), those
// alone linked from row to row when within a site of the last position.
std::vector<Segment> isolatedSegments(const SpaceTimeHistory& history) {
    const int n = history.sites();
    std::vector<Segment> done;
    std::vector<Segment> open;
    std::vector<double> sorted;
    for (std::size_t r = 0; r < history.size(); ++r) {
        const std::span<const double> y = history.row(r);
        sorted.assign(y.begin(), y.end());
        std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.end());
        const double background = sorted[std::size_t(n / 2)];
        std::vector<std::pair<double, double>> maxima;
        for (int i = 0; i < n; ++i) {
            const double l = y[std::size_t((i + n - 1) % n)], c = y[std::size_t(i)],
                         rr = y[std::size_t((i + 1) % n)];
            if (!(c > l && c >= rr)) continue;
            const double excess = l + c + rr - 3.0 * background;
            if (excess > kSmallest) maxima.push_back({i + 0.5 * (l - rr) / (l - 2.0 * c + rr), excess});
        }
        const auto ringDistance = [n](double a, double b) {
            double d = std::fmod(a - b + 1.5 * n, double(n)) - 0.5 * n;
            return d;
        };
        std::vector<Segment> next;
        for (const auto& [p, excess] : maxima) {
            bool alone = true;
            for (const auto& other : maxima)
                if (other.first != p && std::abs(ringDistance(other.first, p)) < kAlone) alone = false;
            if (!alone) continue;
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const Segment& s) { return std::abs(ringDistance(p, s.last)) < 1.0; });
            Segment s;
            if (it != open.end()) {
                s = std::move(*it);
                open.erase(it);
                s.positions.push_back(s.positions.back() + ringDistance(p, s.last));
            } else {
                s.positions.push_back(p);
            }
            s.last = p;
            s.steps.push_back(double(history.step(r)));
            s.amplitudes.push_back(excess);
            next.push_back(std::move(s));
        }
        for (Segment& s : open) done.push_back(std::move(s));
        open = std::move(next);
    }
    for (Segment& s : open) done.push_back(std::move(s));
    return done;
}

// Least squares over the segments together, one offset each.
double commonSlope(const std::vector<const Segment*>& segments) {
    double sxx = 0.0, sxy = 0.0;
    for (const Segment* s : segments) {
        double mt = 0.0, mx = 0.0;
        for (std::size_t k = 0; k < s->steps.size(); ++k) mt += s->steps[k], mx += s->positions[k];
        mt /= double(s->steps.size());
        mx /= double(s->steps.size());
        for (std::size_t k = 0; k < s->steps.size(); ++k) {
            sxx += (s->steps[k] - mt) * (s->steps[k] - mt);
            sxy += (s->steps[k] - mt) * (s->positions[k] - mx);
        }
    }
    return sxy / sxx;
}

TEST(SixSolitonsAccuracy, TallPulsesAgreeWithAFitOfTheMatrixBetweenCollisions) {
    // 6,000 ticks, 30,000 steps: every pulse has met every other, the four
    // tall ones (about 2.36, 2.06, 1.55 and 0.99 high) several times. The
    // two small ones lose height as they are passed and are left out here.
    const auto lab = sixSolitonsRun(6000);
    ASSERT_EQ(lab->model().tickCount, 30000);
    const std::vector<Segment> segments = isolatedSegments(lab->spaceTime());
    std::vector<Track> tall;
    for (const Track& t : lab->tracker().tracks())
        if (t.meanAmplitude > 0.9) tall.push_back(t);
    ASSERT_EQ(tall.size(), 4u);
    for (const Track& t : tall) {
        EXPECT_EQ(t.firstStep, 5) << t.id;
        EXPECT_EQ(t.lastStep, 30000) << "one track over the whole run: " << t.id;
        EXPECT_TRUE(t.alive) << t.id;
        // The segments of this pulse: long ones whose height is nearest its own.
        std::vector<const Segment*> own;
        for (const Segment& s : segments) {
            if (s.steps.size() < 40) continue;
            const double height = s.meanAmplitude();
            const Track* nearest = &tall.front();
            for (const Track& u : tall)
                if (std::abs(std::log(height / u.meanAmplitude)) <
                    std::abs(std::log(height / nearest->meanAmplitude)))
                    nearest = &u;
            if (nearest->id == t.id && std::abs(std::log(height / t.meanAmplitude)) < 0.05) own.push_back(&s);
        }
        ASSERT_GE(own.size(), 3u) << t.id;
        const double reference = commonSlope(own);
        EXPECT_NEAR(t.speed, reference, 0.01 * reference)
            << "track " << t.id << " amplitude " << t.meanAmplitude;
        EXPECT_GT(t.speedError, 0.0) << t.id;
        EXPECT_LT(t.speedError, 0.01 * t.speed) << t.id;
    }
}

TEST(SixSolitonsAccuracy, EachTallSolitonKeepsItsTrackOverTenThousandTicks) {
    // 50,000 steps, with pile-ups of four and five pulses after step 32,000:
    // a track that took another's soliton would show that one's height for
    // thousands of steps.
    const auto lab = sixSolitonsRun(10000);
    std::vector<Track> tall;
    for (const Track& t : lab->tracker().tracks())
        if (t.meanAmplitude > 0.9) tall.push_back(t);
    ASSERT_EQ(tall.size(), 4u);
    for (const Track& t : tall) {
        EXPECT_EQ(t.firstStep, 5) << t.id;
        EXPECT_EQ(t.lastStep, 50000) << t.id;
        std::size_t own = 0;
        for (const TrackPoint& p : t.points)
            own += std::abs(p.amplitude / t.meanAmplitude - 1.0) < 0.15 ? 1 : 0;
        EXPECT_GE(double(own), 0.95 * double(t.points.size()))
            << "track " << t.id << " of " << t.meanAmplitude;
    }
}

TEST(SixSolitonsAccuracy, RunsStoppedAtDifferentStepsAgree) {
    // Speed and amplitude of one soliton do not depend on the hop the run
    // stopped in: 20 ticks are half a hop of the tall pulses. (Further
    // apart, the pulses themselves change: the tall ones grow by about 1 %
    // every 5,000 ticks as they take up the small ones' mass.)
    const auto shorter = sixSolitonsRun(5980);
    const auto longer = sixSolitonsRun(6000);
    for (const Track& a : shorter->tracker().tracks()) {
        if (a.meanAmplitude < 0.9) continue;
        const std::vector<Track> others = longer->tracker().tracks();
        const auto b =
            std::find_if(others.begin(), others.end(), [&](const Track& t) { return t.id == a.id; });
        ASSERT_NE(b, others.end()) << a.id;
        EXPECT_NEAR(b->speed, a.speed, 0.005 * a.speed) << a.id;
        EXPECT_NEAR(b->meanAmplitude, a.meanAmplitude, 0.01 * a.meanAmplitude) << a.id;
    }
}

TEST(TrackerNoiseRule, KortewegDeVriesShowsItsSolitonsNotItsRipples) {
    // "5) Korteweg-de Vries eq." sheds ripples of about 0.01 that stand out
    // as peaks for a few ticks each; its solitons stand 0.02 ... 0.3 high
    // for thousands of steps.
    const auto run = [](const SpuriousRule& rule) { return trackedRun(11, 3000, rule)->tracker().tracks(); };
    const std::vector<Track> all = run({0.0, 0});
    const std::vector<Track> shown = run(kDefaultSpuriousRule);
    std::size_t ripples = 0;
    for (const Track& t : all) ripples += t.lastStep - t.firstStep < 500 ? 1 : 0;
    EXPECT_GE(ripples, 10u) << "the ripples are there to be dropped";
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.size() + ripples, all.size());
    std::size_t lasting = 0;
    for (const Track& t : shown) {
        EXPECT_GE(t.lastStep - t.firstStep, kDefaultSpuriousRule.minLifetime) << t.id;
        EXPECT_GT(t.meanAmplitude, 0.02) << t.id;
        EXPECT_TRUE(std::isfinite(t.speed)) << t.id;
        for (const Collision& c : t.collisions)
            EXPECT_TRUE(
                std::any_of(shown.begin(), shown.end(), [&](const Track& u) { return u.id == c.otherId; }))
                << "a collision with a ripple is dropped with it: " << t.id << " with " << c.otherId;
        lasting += t.lastStep == 45000 ? 1 : 0;
    }
    EXPECT_EQ(lasting, 3u) << "the three tall solitons are followed to the end";
}

}  // namespace
}  // namespace lattirune

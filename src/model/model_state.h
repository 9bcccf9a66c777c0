#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/random_source.h"

namespace lattirune {

// Room for sites in the profile, the scratch row and the box-ball cells that
// is always there: rings up to this length keep the values past N when they
// shrink and grow back, and data.cfg holds rings up to this length.
inline constexpr int kSiteCapacity = 1024;
// The longest ring an experiment file, Python or the engine may set: 2^26
// sites, about 2.4 GB with the step's two rows.
inline constexpr int kLargestRing = 1 << 26;
// Entries of the sum history; a longer run keeps its first ticks only.
inline constexpr int kSumHistoryCapacity = 10000;
inline constexpr int kStickCount = 6;

// Values that both the load state and the examples' common start use.
inline constexpr std::int32_t kDefaultPointCount = 30;
inline constexpr std::int32_t kDefaultStepsPerTick = 1;
inline constexpr std::int32_t kDefaultVerticalScale = 100;
inline constexpr std::int32_t kDefaultKExponent = 20;
inline constexpr std::int32_t kDefaultNDivisor = 21;
inline constexpr double kDefaultCoefA = 1.0;
inline constexpr double kDefaultCoefC = 0.612;
// Side of the drawing square in pixels.
inline constexpr std::int32_t kCanvasExtent = 300;
// The site whose pulse the arrival watch of the travel-time set-ups times.
inline constexpr std::int32_t kWatchedSite = 25;
// The factors of the "<" and ">" coefficient buttons, in the order of their choice.
inline constexpr std::array<double, 3> kAdjustFactors = {1.01, 1.1, 2.0};
inline constexpr int kAdjustFactorCount = int(kAdjustFactors.size());

// Per-site storage on the heap, max(N, kSiteCapacity) entries long. It
// indexes and converts to a pointer to its first entry as the fixed arrays it
// replaces did, so loops over the ring read the same; entries past N keep
// their values while N changes within the room.
template <typename T>
class SiteArray {
public:
    SiteArray() : m_values(std::size_t(kSiteCapacity), T{}) {}

    T& operator[](std::ptrdiff_t i) { return m_values[std::size_t(i)]; }
    const T& operator[](std::ptrdiff_t i) const { return m_values[std::size_t(i)]; }
    operator T*() { return m_values.data(); }
    operator const T*() const { return m_values.data(); }
    T* data() { return m_values.data(); }
    const T* data() const { return m_values.data(); }
    std::size_t size() const { return m_values.size(); }
    T* begin() { return m_values.data(); }
    T* end() { return m_values.data() + m_values.size(); }
    const T* begin() const { return m_values.data(); }
    const T* end() const { return m_values.data() + m_values.size(); }

    // Room for n sites: grows with zeros, or gives back what lies past
    // max(n, kSiteCapacity).
    void fit(std::int64_t n) { m_values.resize(std::size_t(std::max<std::int64_t>(n, kSiteCapacity)), T{}); }

    // Same length and the same bytes, entries past N included.
    bool sameBytes(const SiteArray& other) const {
        return size() == other.size() && std::memcmp(data(), other.data(), sizeof(T) * size()) == 0;
    }

private:
    std::vector<T> m_values;
};

// Room for the two rows a lattice step of a ring longer than kSiteCapacity
// works in, kept from call to call: a tick of a long ring, delivered in many
// calls of a few steps, would otherwise ask the system for megabytes afresh
// each time and pay for touching them. A copy starts empty, as an undo
// snapshot needs no scratch; the values held mean nothing between calls.
class StepScratch {
public:
    StepScratch() = default;
    StepScratch(const StepScratch&) {}
    StepScratch& operator=(const StepScratch&) { return *this; }
    StepScratch(StepScratch&&) = default;
    StepScratch& operator=(StepScratch&&) = default;

    // At least `doubles` doubles, left as they were or uninitialised.
    double* room(std::size_t doubles) {
        if (doubles > m_size) {
            m_values = std::make_unique_for_overwrite<double[]>(doubles);
            m_size = doubles;
        }
        return m_values.get();
    }
    void release() {
        m_values.reset();
        m_size = 0;
    }

private:
    std::unique_ptr<double[]> m_values;
    std::size_t m_size = 0;
};

// Every variable of one laboratory. The member initialisers are the load
// values, before the laboratory's start-up has run.
struct ModelState {
    // --- Lattice, cells and stepping ---------------------------------------
    std::int32_t pointCount =
        kDefaultPointCount;         // N, sites of the ring (and cells of the row), 1 ... kLargestRing
    SiteArray<double> profile;      // y(0) ... y(N-1); entries from N on keep old values
    SiteArray<double> nextProfile;  // scratch of one lattice step
    SiteArray<std::uint8_t> cells;  // box-ball row: 0 empty, 1 holding a ball
    std::int32_t stepsPerTick = kDefaultStepsPerTick;  // lattice steps per tick ("Speed ="); <= 0 means none
    std::int32_t tickCount = 0;                        // lattice steps since the last reset ("Nsteps=")
    // Threads a lattice step of a ring of kParallelRing sites or more may
    // share its sweep among: 0 one per core, 1 none. Any count gives the same
    // bits, since every site's new value depends on the old row alone.
    std::int32_t stepThreads = 0;
    StepScratch stepScratch;  // the step's rows for a ring longer than kSiteCapacity

    // --- Equation y += s*(a*y*y + b*y + c)*(yL - yR) -------------------------
    double coefA = kDefaultCoefA;                // a, coefficient of y^2 (1.001 after start-up)
    double coefB = 0.01;                         // b, coefficient of y (normal mode)
    double coefC = kDefaultCoefC;                // c, constant term (normal mode)
    std::int32_t kExponent = kDefaultKExponent;  // small-c mode: c = exp(-k) (30 after start-up)
    std::int32_t nDivisor = kDefaultNDivisor;    // small-c mode: b = 1/n
    std::int32_t flowSign = 1;                   // s: +1, or -1 while "Make b =-b" is checked
    bool smallCMode = false;                     // b and c come from n and k
    bool dropA = false;                          // the a*y^2 term is switched off
    bool dropB = false;                          // the b*y term is switched off
    bool dropC = false;                          // the c term is switched off
    bool allowNegative = false;                  // no clamp of values below 0
    double discriminant = 0.0;                   // D = b*b - 4ac as last shown; exactly 0 or |D| >= 0.001
    double adjustFactor = 1.1;                   // factor of the "<" and ">" coefficient buttons
    std::int32_t startKExponent = 30;            // what the show handler writes first into the k edit

    // --- Drawing -------------------------------------------------------------
    std::int32_t verticalScale = kDefaultVerticalScale;  // pixels per unit of y ("A*=")
    double baselineOffset = 0.0;                         // subtracted from y before drawing ("C=")
    double sitePitch = 10.0;                             // pixels between sticks, always 300 / pointCount
    std::int32_t penWidth = 4;                           // pixels; never changed
    std::int32_t canvasExtent = kCanvasExtent;  // side of the drawing square in pixels; never changed
    bool previewPending = false;                // the next tick draws without stepping, then stops

    // --- Run control and statistics -----------------------------------------
    std::int32_t stopTick = 180;                  // the run stops when tickCount equals it exactly
    bool arrivalWatch = false;                    // each tick checks whether the pulse reached watchedSite
    std::int32_t watchedSite = kWatchedSite;      // the site the arrival watch looks at, 0 ... 1023
    bool trackInvariants = false;                 // each tick shows the sum and runs the peak finder
    double totalSum = 0.0;                        // S at the start of the last tick
    double sumHistory[kSumHistoryCapacity] = {};  // S of each tick since "Go"
    std::int32_t sumHistoryCount = 0;             // entries used in sumHistory, 0 ... 10000
    // Peak-finder mask: 1 while a site may still join a new peak. Sized for
    // every site, since the ring can be longer than 30 sites with tracking on.
    SiteArray<std::int32_t> siteAvailable;

    // --- Profile builder inputs ---------------------------------------------
    std::int32_t randomCount = 10;  // leading sites that the noise disturbs
    double randomAmplitude = 50.0;  // 100 x the largest random increment ("100*A=")
    double constLevel = 0.0;        // constant level; first half of the step; start of the ramp
    double stepLevel = 0.1;         // second half of the step; end of the ramp
    std::int16_t stickSite[kStickCount] = {10, -1, -1, -1, -1, -1};  // site of each stick, -1 absent
    std::int32_t stickHeight[kStickCount] = {50, 0, 0, 0, 0, 0};     // heights in hundredths of a unit

    // --- Frame recording -----------------------------------------------------
    std::int32_t recordTick = 0;     // number of the next frame
    std::int32_t frameWidth = 320;   // pixels; never changed
    std::int32_t frameHeight = 304;  // pixels; never changed
    char frameFileName[100] = {};    // name of the frame being written

    // --- Random source --------------------------------------------------------
    // The laboratory's one generator, never reseeded: each laboratory draws
    // the same sequence from its start.
    RandomSource random;
};

// Sites of pointCount that the arrays can hold: pointCount kept within
// 0 ... their length. Every loop over the ring or the row runs to this.
inline int siteCount(const ModelState& state) {
    return std::clamp<std::int32_t>(state.pointCount, 0, std::int32_t(state.profile.size()));
}

// The sum of row[0] ... row[n-1], added up from the first.
inline double rowSum(const double* row, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += row[i];
    return sum;
}

// The sum S of y over the ring.
inline double profileSum(const ModelState& state) { return rowSum(state.profile.data(), siteCount(state)); }

// Sets N and the pitch of the sticks that follows from it. A count of 0
// keeps the last pitch instead of making it infinite.
// The per-site arrays follow to max(n, kSiteCapacity) entries.
inline void setPointCount(ModelState& state, std::int32_t n) {
    state.profile.fit(n);
    state.nextProfile.fit(n);
    state.cells.fit(n);
    state.siteAvailable.fit(n);
    if (n <= kSiteCapacity) state.stepScratch.release();
    state.pointCount = n;
    if (n != 0) state.sitePitch = double(kCanvasExtent) / n;
}

}  // namespace lattirune

#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Finding the solitons of one profile or one box-ball row, without any memory
// of earlier ones.
namespace lattirune {

enum class LatticeLevel;

// One soliton as seen in a single profile or row.
struct SolitonPeak {
    double position = 0.0;   // site, refined between sites; 0 <= position < N
    double amplitude = 0.0;  // profile: window excess (see FindProfilePeaks); row: balls in the block
};

// Which local maxima of a profile count as solitons.
struct PeakRule {
    // Profile units: the smallest window excess that counts, whatever the
    // other peaks are. Keeps rounding ripples of a flat ring out.
    double absoluteFloor = 1e-3;
    // 0 ... 1: the smallest window excess as a fraction of the profile's
    // largest one. Keeps the ripples that collisions shed out, and keeps in
    // the pulse of 0.26 that "4) Make 6 solitons" sets beside one of 2.25.
    double relativeFloor = 0.05;
    // The smallest window excess as a multiple of the background's spread
    // (see ProfileSpread); 0 switches the rule off. Keeps the ripples of a
    // dispersing tail out, however tall the solitons beside them.
    double spreadFactor = 0.0;
};

// Working rows of FindProfilePeaks, kept by the caller between calls so that
// a call allocates nothing once they have grown to the ring's size.
struct PeakScratch {
    std::vector<double> values;  // the profile with values that are not finite read as 0 (when it has any)
    std::vector<double> sample;  // sites whose median is the background
    std::vector<int> starts;     // (first site, bits) of the blocks where a peak may begin
    std::vector<int> lefts;      // the left end of each peak found
};

// At most this many sites, evenly spread over the ring, give the background.
inline constexpr int kBackgroundSampleSites = 63;

// The level the solitons stand on: the median of at most 63 evenly spread
// sites (all of them on a ring of up to 63). Solitons cover a few sites each,
// so they move the median of a ring that is mostly background very little,
// whatever their heights. Empty values give 0.
double ProfileBackground(std::span<const double> values, std::vector<double>& sample);

// How far the sites of the profile scatter about its background: 1.4826
// times the median of their distances from it (the standard deviation for
// Gaussian noise), over the same sample as ProfileBackground. Solitons cover
// a few sites, so they barely move it; a ring full of ripples raises it.
double ProfileSpread(std::span<const double> values, double background, std::vector<double>& sample);

// The solitons of a ring profile y(0 ... N-1), in increasing position.
//
// A peak is a site (or a run of equal sites, a plateau) higher than both of
// its ring neighbours. Its window is the site and its two neighbours (for a
// plateau: the middle site, the left one of two middles); its amplitude is the
// window's sum less three times the background. The lattice's pulses are one
// or two sites wide and hop from site to site; the window sum stays near the
// pulse's height throughout a hop, while the top value drops to about half.
// A peak counts when its amplitude is at least absoluteFloor, relativeFloor
// times the largest amplitude of the profile and spreadFactor times the
// background's spread.
//
// Position: a single-site peak is refined by the vertex of the parabola
// through it and its neighbours (at most half a site off the site); a plateau
// sits at its centre. Rings of fewer than three sites hold no peaks: a site
// needs two distinct neighbours to stand out. Values that are not finite are
// read as 0.
void FindProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks);

// FindProfilePeaks with its pass over the ring built for a given instruction
// set of the lattice step, for tests and benchmarks that compare the levels.
// A level that is not available runs at the baseline instead. Every level
// finds the same peaks, to the bit.
void FindProfilePeaksAt(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                        std::vector<SolitonPeak>& peaks, LatticeLevel level);

// The blocks of consecutive balls of a box-ball row cells[0 ... N-1], in
// increasing position. Position: the block's centre; amplitude: its length.
// An open row (balls leave at its right end) has no block across its ends. On
// a ring the balls at the end and at the start of the row are one block,
// whose centre is taken onto 0 ... N-1.
void FindBallBlocks(std::span<const std::uint8_t> cells, std::vector<SolitonPeak>& peaks, bool ring = false);

}  // namespace lattirune

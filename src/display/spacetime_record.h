#pragma once

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/spacetime_history.h"
#include "display/colour_scale.h"

namespace lattirune {

// The colours of the space-time diagram: a perceptually uniform dark-blue
// to yellow scale (viridis), so equal steps of y look like equal steps of
// colour and the picture survives printing in grey.
const HeatTable& heatTable();
// A value the scale cannot place (not a number).
inline constexpr QRgb kHeatNotANumber = qRgb(255, 255, 255);
// Rows not yet recorded.
inline constexpr QRgb kHeatEmpty = qRgb(224, 224, 224);

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is >= value
// (value > 0); value itself when that would overflow.
double niceCeiling(double value);
// A step of 1, 2 or 5 times a power of ten that is >= value (value > 0).
double niceStep(double value);

// The rows of a run, one row of y(0) ... y(N-1) (or of the box-ball cells)
// per tick, kept two ways: every row as numbers with its step, in a
// SpaceTimeHistory (the laboratory's own, which the record follows, or one
// the record owns for rows added to it), and the newest kRows rows as one
// pixel per site in a ring image, the picture that is saved. A new row
// writes that row's pixels only; the ring scrolls by moving its start.
//
// The colour range only grows, and in nice steps: it starts from the first
// row (0 up to the next nice number above the largest value, or below 0 when
// values are negative) and widens when a value leaves it. A colour therefore
// means the same y everywhere in the picture and in any view of the rows,
// and the rare widening is the only time the ring is coloured again.
//
// Other colourings (see ColourSettings) are asked for with setColouring: a
// fixed range, or a percentile range and a diverging map's centre (the
// median of the newest row: the background most sites rest at), which are
// taken afresh from the newest rows every kRescaleRows rows.
class SpaceTimeRecord {
public:
    // Rows of the saved picture: the newest ones.
    static constexpr int kRows = 600;
    static constexpr int kRescaleRows = 150;

    SpaceTimeRecord();
    // The record may point at its own history: it stays where it was made.
    SpaceTimeRecord(const SpaceTimeRecord&) = delete;
    SpaceTimeRecord& operator=(const SpaceTimeRecord&) = delete;

    // Brings the picture up to date with history (which must outlive the
    // record or the next follow): the rows added since the last call are
    // painted; a history that started afresh since, or rows of the other kind
    // (cells: box-ball cells), start the picture afresh too. ringSites: the
    // sites of the ring the history's rows stand for, when it holds them
    // decimated (more sites than its width); 0: as many as its width.
    void follow(const SpaceTimeHistory& history, bool cells, std::int64_t ringSites = 0);

    // Forgets every row of the record's own history; the range starts again
    // from the next row.
    void clear();
    // The newest row of the record's own history, recorded at step (lattice
    // steps, or box-ball steps when cells is set). A row of another width
    // than the held ones, or of cells after profile values or the other way
    // round, starts the record afresh.
    void addRow(const double* values, int sites, std::int64_t step, bool cells = false);
    // The same, counting the rows as their steps (1 for the first row).
    void addRow(const double* values, int sites) { addRow(values, sites, m_history->added() + 1, m_cells); }

    // Columns of a row: the sites of the ring, or fewer when each column
    // stands for a run of sites (see SpaceTimeObserver).
    int sites() const { return m_sites; }
    // Sites of the ring the columns stand for, at least sites(): the numbers
    // of the site axis, the place of a track and the site under the pointer.
    std::int64_t ringSites() const { return std::max<std::int64_t>(m_ringSites, m_sites); }
    // Between a place on the ring in sites and one across the columns (W
    // columns, N sites; see firstSiteOfColumn).
    double columnOfSite(double site) const { return site * m_sites / double(ringSites()); }
    double siteOfColumn(double column) const { return column * double(ringSites()) / m_sites; }
    // The column that holds a site of the ring (0 ... ringSites() - 1).
    int columnHolding(std::int64_t site) const {
        return int(((site + 1) * m_sites + ringSites() - 1) / ringSites() - 1);
    }
    // Rows held: the whole run up to the history's bound.
    int rowCount() const { return int(m_history->size()); }
    // Rows added since the last clear; the newest row is number rowsAdded().
    std::int64_t rowsAdded() const { return m_history->added(); }
    // True while the rows are box-ball cells.
    bool cells() const { return m_cells; }
    const SpaceTimeHistory& history() const { return *m_history; }
    double low() const { return m_low; }
    double high() const { return m_high; }
    // age 0 is the newest row, age rowCount() - 1 the oldest held.
    double value(int age, int site) const;
    QRgb colour(double value) const;

    // The colours from now on; the held rows are coloured again.
    void setColouring(const ColourSettings& settings);
    const ColourSettings& colouring() const { return m_colouring; }
    // The scale the colours are on now: low() ... high() by default.
    ScaleShape scaleShape() const;

    // kRows rows of sites() pixels (1 x kRows before the first row). Shown
    // oldest first, the ring is its rows splitRow() ... kRows - 1 followed by
    // rows 0 ... splitRow() - 1; rows never written hold kHeatEmpty, so
    // while the ring fills, the empty part sits on top and the newest row is
    // always the bottom one.
    const QImage& image() const { return m_image; }
    int splitRow() const { return m_next; }

private:
    void startPicture();
    void reshape(int sites, bool cells);
    void paintRow(int slot);
    // Widens the range to hold the finite values of a row; true if it did.
    bool widenFor(std::span<const double> row);
    // The range of a percentile and the centre of a diverging map from the
    // newest rows; true if either moved.
    bool rescale();
    void paintAll();

    int m_sites = 0;
    std::int64_t m_ringSites = 0;
    bool m_cells = false;
    int m_pictureRows = 0;  // rows of the ring written since the last clear, at most kRows
    int m_next = 0;         // ring slot of the next row
    bool m_hasRange = false;
    double m_low = 0.0;
    double m_high = 1.0;
    double m_toIndex = 255.0;  // 255 / (high - low)
    SpaceTimeHistory m_own;
    const SpaceTimeHistory* m_history = &m_own;
    std::uint64_t m_generation = 0;  // of the history when the picture started
    std::int64_t m_seen = 0;         // rows of the history the picture has taken in
    QImage m_image;
    ColourSettings m_colouring;
    double m_percentileLow = 0.0;  // the range a percentile gave at the last rescale
    double m_percentileHigh = 1.0;
    double m_centre = 0.0;          // of a diverging map
    std::int64_t m_rescaledAt = 0;  // rowsAdded() at the last rescale
};

}  // namespace lattirune

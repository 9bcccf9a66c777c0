#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

namespace lattirune {

// The colours of the space-time diagram: a perceptually uniform dark-blue
// to yellow scale (viridis), so equal steps of y look like equal steps of
// colour and the picture survives printing in grey.
using HeatTable = std::array<QRgb, 256>;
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

// The last kRows ticks of the model, one row of y(0) ... y(N-1) per tick,
// kept twice: as numbers and as one pixel per site in a ring image. Adding a
// row writes that row's pixels only; the ring scrolls by moving its start.
//
// The colour range only grows, and in nice steps: it starts from the first
// row (0 up to the next nice number above the largest value, or below 0 when
// values are negative) and widens when a value leaves it. A colour therefore
// means the same y everywhere in the picture, and the rare widening is the
// only time every held row is coloured again.
class SpaceTimeRecord {
public:
    static constexpr int kRows = 600;

    SpaceTimeRecord();

    // Forgets every row; the range starts again from the next row.
    void clear();
    // The newest row. A row of another width than the held ones starts the
    // record afresh (the number of sites changed).
    void addRow(const double* values, int sites);

    int sites() const { return m_sites; }
    int rowCount() const { return m_count; }
    // Rows added since the last clear; the newest row is tick t = rowsAdded().
    std::int64_t rowsAdded() const { return m_added; }
    double low() const { return m_low; }
    double high() const { return m_high; }
    // age 0 is the newest row, age rowCount() - 1 the oldest held.
    double value(int age, int site) const;
    QRgb colour(double value) const;

    // kRows rows of sites() pixels (1 x kRows before the first row). Shown
    // oldest first, the ring is its rows splitRow() ... kRows - 1 followed by
    // rows 0 ... splitRow() - 1; rows never written hold kHeatEmpty, so
    // while the ring fills, the empty part sits on top and the newest row is
    // always the bottom one.
    const QImage& image() const { return m_image; }
    int splitRow() const { return m_next; }

private:
    void reshape(int sites);
    void paintRow(int slot);
    // Widens the range to hold the finite values of a row; true if it did.
    bool widenFor(const double* values, int sites);

    int m_sites = 0;
    int m_count = 0;
    int m_next = 0;  // ring slot of the next row
    std::int64_t m_added = 0;
    bool m_hasRange = false;
    double m_low = 0.0;
    double m_high = 1.0;
    double m_toIndex = 255.0;  // 255 / (high - low)
    std::vector<double> m_values;  // kRows x m_sites, by ring slot
    QImage m_image;
};

}  // namespace lattirune

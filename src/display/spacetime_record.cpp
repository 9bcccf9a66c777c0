/*
 * Turns rows of numbers into a ring image with one coloured line per row. follow() is the centre:
 * it takes in the rows a history gained since the last call, first widening the value range over
 * all of them, then moving the ring's start, then painting, because both the colours and the slot
 * ages depend on those earlier steps. addRow() puts a row into the record's own history and goes
 * the same way. Pixels are derived data: whenever the scale moves, the written slots are coloured
 * again from the numbers in the history.
 */
#include "display/spacetime_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lattirune {

const HeatTable& heatTable() {
    // Viridis as a polynomial in t (a least-squares fit to the published
    // table, within one step of 8-bit colour of it), sampled once.
    static const HeatTable table = [] {
        static constexpr double c[7][3] = {
            {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
            {0.1050930431085774, 1.404613529898575, 1.384590162594685},
            {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
            {-4.634230498983486, -5.799100973351585, -19.33244095627987},
            {6.228269936347081, 14.17993336680509, 56.69055260068105},
            {4.776384997670288, -13.74514537774601, -65.35303263337234},
            {-5.435455855934631, 4.645852612178535, 26.3124352495832},
        };
        HeatTable out{};
        for (int i = 0; i < 256; ++i) {
            const double t = i / 255.0;
            int rgb[3];
            for (int k = 0; k < 3; ++k) {
                double v = 0.0;
                // Horner's rule from the sixth power down, where c[p][k] is the factor of t^p for
                // channel k. At t = 0 only c[0] is left, so entry 0 is (71, 1, 85).
                for (int p = 6; p >= 0; --p) v = v * t + c[p][k];
                rgb[k] = std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
            }
            out[i] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
        return out;
    }();
    return table;
}

double niceCeiling(double value) {
    // For 230 the base is 100: 100 and 200 are too small, 250 is returned.
    const double base = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double nice = m * base;
        // 1.5e308 has base 1e308, and twice that is infinite, so the value itself comes back.
        if (!std::isfinite(nice)) return value;
        if (nice >= value) return nice;
    }
    return value;  // only if log10 and pow disagree by more than a rounding
}

double niceStep(double value) {
    // Without the 2.5 of niceCeiling: 230 gives 500 here.
    const double base = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * base >= value) return m * base;
    }
    return value;
}

SpaceTimeRecord::SpaceTimeRecord() {
    m_image = QImage(1, kRows, QImage::Format_RGB32);
    m_image.fill(kHeatEmpty);
}

void SpaceTimeRecord::startPicture() {
    m_pictureRows = 0;
    m_next = 0;
    m_hasRange = false;
    m_low = 0.0;
    m_high = 1.0;
    m_toIndex = 255.0;
    m_image.fill(kHeatEmpty);
    m_generation = m_history->generation();
    // One before the oldest held row, so the next follow() takes in everything the history still
    // holds: 1000 added and 600 held give 400.
    m_seen = m_history->added() - std::int64_t(m_history->size());
    m_rescaledAt = m_seen - kRescaleRows;  // the first rows rescale
}

void SpaceTimeRecord::clear() {
    m_own.clear();
    // Must come before startPicture(), which reads its counters from m_history.
    m_history = &m_own;
    startPicture();
}

void SpaceTimeRecord::reshape(int sites, bool cells) {
    m_sites = sites;
    m_cells = cells;
    // A new QImage has undefined pixels; startPicture() fills them.
    m_image = QImage(sites, kRows, QImage::Format_RGB32);
    startPicture();
}

void SpaceTimeRecord::follow(const SpaceTimeHistory& history, bool cells, std::int64_t ringSites) {
    const bool other = &history != m_history;
    m_history = &history;
    m_ringSites = ringSites;
    // A history without a width yet keeps the present image.
    if (history.sites() > 0 && (history.sites() != m_sites || cells != m_cells)) {
        reshape(history.sites(), cells);
    } else if (other || history.generation() != m_generation || history.added() < m_seen) {
        startPicture();
    }
    const std::int64_t added = history.added();
    const std::int64_t oldestHeld = added - std::int64_t(history.size());
    // Rows the history dropped before they were taken in are skipped. Row r of the run is at index
    // r - oldestHeld.
    const std::int64_t first = std::max(m_seen, oldestHeld);
    m_seen = added;
    if (first >= added) return;

    // All new rows widen the range before one is painted, so that a batch shares one scale.
    bool widened = false;
    for (std::int64_t r = first; r < added; ++r)
        widened |= widenFor(history.row(std::size_t(r - oldestHeld)));
    const int count = int(std::min<std::int64_t>(added - first, kRows));
    const int firstSlot = m_next;
    // Moved before painting, since paintRow() counts ages back from it. With m_next at 598, three
    // rows go to slots 598, 599 and 0, and m_next becomes 1.
    m_next = (m_next + count) % kRows;
    m_pictureRows = std::min(m_pictureRows + count, kRows);
    if (!m_colouring.isDefault() && (added - m_rescaledAt >= kRescaleRows || added < m_rescaledAt))
        widened |= rescale();
    // After a change of scale the old pixels would stand for other values than the new ones.
    if (widened || count == kRows) {
        // Rows are held in slots 0 ... count-1 until the ring is full, then in all.
        paintAll();
    } else {
        for (int k = 0; k < count; ++k) paintRow((firstSlot + k) % kRows);
    }
}

QRgb SpaceTimeRecord::colour(double value) const {
    if (std::isnan(value)) return kHeatNotANumber;
    if (!m_colouring.isDefault()) {
        const double f = scaleFraction(scaleShape(), value);
        return colourTable(m_colouring.map)[static_cast<std::size_t>(std::lround(f * 255.0))];
    }
    // On a scale of 0 to 2, m_toIndex is 127.5, so 0.5 gives 63.75 and entry 64.
    const double t = (value - m_low) * m_toIndex;
    // Written so that a t that is not a number (inf - inf) lands at the bottom.
    if (!(t > 0.0)) return heatTable()[0];
    if (t >= 255.0) return heatTable()[255];
    return heatTable()[static_cast<int>(t + 0.5)];
}

ScaleShape SpaceTimeRecord::scaleShape() const {
    ScaleShape shape{m_low, m_high, m_colouring.logarithmic, m_colouring.map == ColourMap::Diverging,
                     m_centre};
    if (m_colouring.range == ColourRange::Fixed) {
        shape.low = m_colouring.from;
        shape.high = m_colouring.to;
    } else if (m_colouring.range == ColourRange::Percentile) {
        shape.low = m_percentileLow;
        shape.high = m_percentileHigh;
    }
    // An empty or reversed range would leave no width to divide by; the negated test also catches
    // a bound that is not a number.
    if (!(shape.high > shape.low)) shape.high = shape.low + 1.0;
    return shape;
}

void SpaceTimeRecord::setColouring(const ColourSettings& settings) {
    if (settings == m_colouring) return;
    m_colouring = settings;
    // Done at once rather than at the next interval, as the new settings may need a percentile
    // range. The result can be ignored because everything is painted anyway.
    if (!m_colouring.isDefault()) rescale();
    paintAll();
}

bool SpaceTimeRecord::rescale() {
    m_rescaledAt = rowsAdded();
    const int rows = std::min(rowCount(), kRows);
    if (rows == 0 || m_sites == 0) return false;
    const double oldLow = m_percentileLow, oldHigh = m_percentileHigh, oldCentre = m_centre;
    std::vector<double> newest(m_history->row(m_history->size() - 1).begin(),
                               m_history->row(m_history->size() - 1).end());
    // A median that is not finite leaves the former centre in place.
    if (const double median = quantile(newest, 0.5); std::isfinite(median)) m_centre = median;
    if (m_colouring.range == ColourRange::Percentile) {
        std::vector<double> values;
        values.reserve(std::size_t(rows) * std::size_t(m_sites));
        for (int age = 0; age < rows; ++age) {
            const std::span<const double> row = m_history->row(m_history->size() - 1 - std::size_t(age));
            values.insert(values.end(), row.begin(), row.end());
        }
        // A percentile of 98 spans the quantiles 0.02 to 0.98. At 50 both ends are the median, and
        // the range becomes one unit wide below.
        const double p = std::clamp(m_colouring.percentile, 50.0, 100.0) / 100.0;
        const double high = quantile(values, p);
        const double low = quantile(values, 1.0 - p);
        if (std::isfinite(low) && std::isfinite(high)) {
            m_percentileLow = low;
            m_percentileHigh = high > low ? high : low + 1.0;
        }
    }
    return m_percentileLow != oldLow || m_percentileHigh != oldHigh || m_centre != oldCentre;
}

void SpaceTimeRecord::paintAll() {
    for (int s = 0; s < m_pictureRows; ++s) paintRow(s);
}

// Also right across the ring's seam: with m_next at 2, slot 1 has age 0, slot 0 age 1 and slot 599
// age 2.
void SpaceTimeRecord::paintRow(int slot) {
    // The ring's newest row is in the slot before m_next, and the history
    // holds at least the rows of the ring.
    const int age = ((m_next - 1 - slot) % kRows + kRows) % kRows;
    if (age >= rowCount()) return;
    const std::span<const double> row = m_history->row(m_history->size() - 1 - std::size_t(age));
    // Format_RGB32 stores 32 bits a pixel, which is what lets the line be written as QRgb.
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(slot));
    for (int i = 0; i < m_sites; ++i) line[i] = colour(row[std::size_t(i)]);
}

bool SpaceTimeRecord::widenFor(std::span<const double> row) {
    // Starting inside out, lo stays above hi when no value is finite.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const double value : row) {
        if (!std::isfinite(value)) continue;
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    if (lo > hi) return false;  // nothing finite to place

    // Values at or above 0 keep 0 at the bottom of the scale: the lattice
    // clamps at 0, so "dark" means "nothing there".
    const double low = lo >= 0.0 ? 0.0 : -niceCeiling(-lo);
    // Values from -3 to 7 give -5 to 10. A row of zeros gives 0 to 1, so high stays above low and
    // the division for m_toIndex has a width.
    const double high = hi > 0.0 ? niceCeiling(hi) : (low < 0.0 ? 0.0 : 1.0);
    bool changed = false;
    if (!m_hasRange) {
        // The first row replaces the initial 0 to 1 instead of widening it; otherwise a run of
        // tiny values would stay dark.
        m_low = low;
        m_high = high;
        m_hasRange = changed = true;
    } else {
        if (low < m_low) {
            m_low = low;
            changed = true;
        }
        if (high > m_high) {
            m_high = high;
            changed = true;
        }
    }
    if (changed) m_toIndex = 255.0 / (m_high - m_low);
    return changed;
}

void SpaceTimeRecord::addRow(const double* values, int sites, std::int64_t step, bool cells) {
    if (sites <= 0) return;
    // Rows left from before another history was followed, or of the other kind, must not mix with
    // this one.
    if (m_history != &m_own || cells != m_cells) m_own.clear();
    m_own.add(std::span<const double>(values, std::size_t(sites)), step);
    follow(m_own, cells);
}

double SpaceTimeRecord::value(int age, int site) const {
    // The history counts from its oldest row, age from the newest; age must lie in 0 ...
    // rowCount() - 1.
    return m_history->row(m_history->size() - 1 - std::size_t(age))[std::size_t(site)];
}

}  // namespace lattirune

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The rows of a run as numbers: one row of N values per recorded tick, with
// the step it was recorded at, kept exactly (the values are the doubles of
// the profile or the 0/1 of the box-ball cells).
namespace lattirune {

// Bytes of values a history holds at most: 160 MiB, that is 105,280 rows at
// N = 199, 20,480 at N = 1024, 419,360 at N = 50 (whole chunks of about
// 1 MiB; the steps add 8 bytes a row). Past it the oldest row
// makes room for the newest, so a longer run keeps its last rows.
inline constexpr std::size_t kSpaceTimeMemoryBound = std::size_t(160) << 20;

// A ring of more sites than a row has columns is held decimated: its sites
// are split into runs of consecutive sites, as even as they go, one a column.
// Column j of W holds sites firstSiteOfColumn(j) ... firstSiteOfColumn(j+1) - 1
// of the ring's N.
inline std::int64_t firstSiteOfColumn(std::int64_t column, std::int64_t columns, std::int64_t ringSites) {
    return column * ringSites / columns;
}

class SpaceTimeHistory {
public:
    explicit SpaceTimeHistory(std::size_t memoryBound = kSpaceTimeMemoryBound);

    // Forgets every row and gives their memory back; the width stays.
    void clear();
    // Bytes of values the history may hold; a new bound starts it afresh.
    std::size_t memoryBound() const { return m_memoryBound; }
    void setMemoryBound(std::size_t bytes);
    // Counts the times the history started afresh (a clear, a new width): a
    // view that copies rows from it knows by this when its copies are stale,
    // even if as many rows were added since as it saw before.
    std::uint64_t generation() const { return m_generation; }
    // The newest row. A row of another width than the held ones starts the
    // history afresh (the number of sites changed). Empty rows are ignored.
    void add(std::span<const double> row, std::int64_t step);

    int sites() const { return m_sites; }
    // Rows held: 0 ... capacity().
    std::size_t size() const { return m_size; }
    // Rows that fit in the memory bound at this width (0 before the first row).
    std::size_t capacity() const { return m_capacity; }
    // Rows added since the last clear; held rows are the last size() of them.
    std::int64_t added() const { return m_added; }
    // Bytes of memory the rows hold now (values and steps).
    std::size_t bytes() const;

    // Held rows by index: 0 is the oldest held, size() - 1 the newest.
    std::span<const double> row(std::size_t index) const;
    std::int64_t step(std::size_t index) const;
    // The first held row recorded at step or later (rows are in the order of
    // their steps within a run); size() when there is none. A search for
    // steps in rising order passes the last answer as `from`: the search
    // then gallops on from there and costs little for a nearby step.
    std::size_t firstRowAtOrAfter(std::int64_t step, std::size_t from = 0) const;

private:
    struct Chunk {
        std::unique_ptr<double[]> values;
        std::unique_ptr<std::int64_t[]> steps;
    };
    std::size_t slotOf(std::size_t index) const { return (m_start + index) % m_capacity; }
    void reshape(int sites);

    std::size_t m_memoryBound;
    int m_sites = 0;
    std::size_t m_chunkRows = 1;  // rows per chunk: about 1 MiB of values
    std::size_t m_capacity = 0;   // a whole number of chunks
    std::size_t m_start = 0;      // slot of the oldest held row
    std::size_t m_size = 0;
    std::int64_t m_added = 0;
    std::uint64_t m_generation = 0;
    // Made as the rows first reach them, so a short run costs little.
    std::vector<Chunk> m_chunks;
};

}  // namespace lattirune

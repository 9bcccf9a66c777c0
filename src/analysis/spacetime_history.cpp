#include "analysis/spacetime_history.h"

#include <algorithm>

namespace lattirune {

namespace {

// About 1 MiB of values per chunk: small enough that a short run holds
// little, large enough that a long one allocates rarely.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

}  // namespace

SpaceTimeHistory::SpaceTimeHistory(std::size_t memoryBound) : m_memoryBound(memoryBound) {}

void SpaceTimeHistory::clear() {
    ++m_generation;
    m_start = 0;
    m_size = 0;
    m_added = 0;
    m_chunks.clear();
    m_chunks.shrink_to_fit();
}

void SpaceTimeHistory::setMemoryBound(std::size_t bytes) {
    m_memoryBound = bytes;
    if (m_sites > 0) reshape(m_sites);
}

void SpaceTimeHistory::reshape(int sites) {
    m_sites = sites;
    const std::size_t rowBytes = std::size_t(sites) * sizeof(double);
    m_chunkRows = std::max<std::size_t>(1, kChunkBytes / rowBytes);
    const std::size_t chunks = std::max<std::size_t>(1, m_memoryBound / rowBytes / m_chunkRows);
    m_capacity = chunks * m_chunkRows;
    clear();
}

std::size_t SpaceTimeHistory::bytes() const {
    std::size_t made = 0;
    for (const Chunk& chunk : m_chunks) made += chunk.values ? 1 : 0;
    return made * m_chunkRows * (std::size_t(m_sites) * sizeof(double) + sizeof(std::int64_t));
}

void SpaceTimeHistory::add(std::span<const double> row, std::int64_t step) {
    if (row.empty()) return;
    if (int(row.size()) != m_sites) reshape(int(row.size()));

    const std::size_t slot = m_size < m_capacity ? slotOf(m_size) : m_start;
    const std::size_t chunkIndex = slot / m_chunkRows;
    if (chunkIndex >= m_chunks.size()) m_chunks.resize(chunkIndex + 1);
    Chunk& chunk = m_chunks[chunkIndex];
    if (!chunk.values) {
        chunk.values = std::make_unique_for_overwrite<double[]>(m_chunkRows * std::size_t(m_sites));
        chunk.steps = std::make_unique_for_overwrite<std::int64_t[]>(m_chunkRows);
    }
    const std::size_t inChunk = slot % m_chunkRows;
    std::copy(row.begin(), row.end(), chunk.values.get() + inChunk * std::size_t(m_sites));
    chunk.steps[inChunk] = step;

    if (m_size < m_capacity) {
        ++m_size;
    } else {
        m_start = (m_start + 1) % m_capacity;  // the oldest row made room
    }
    ++m_added;
}

std::span<const double> SpaceTimeHistory::row(std::size_t index) const {
    const std::size_t slot = slotOf(index);
    const Chunk& chunk = m_chunks[slot / m_chunkRows];
    return {chunk.values.get() + (slot % m_chunkRows) * std::size_t(m_sites), std::size_t(m_sites)};
}

std::int64_t SpaceTimeHistory::step(std::size_t index) const {
    const std::size_t slot = slotOf(index);
    return m_chunks[slot / m_chunkRows].steps[slot % m_chunkRows];
}

std::size_t SpaceTimeHistory::firstRowAtOrAfter(std::int64_t step, std::size_t from) const {
    std::size_t low = std::min(from, m_size);
    // Every row before `from` is taken to be earlier; a step before the row
    // at `from` is searched from the start instead.
    if (low > 0 && this->step(low - 1) >= step) low = 0;
    std::size_t high = m_size;
    // Doubling strides from `low` find a row at or after the step.
    for (std::size_t stride = 1; low + stride < m_size; stride *= 2) {
        if (this->step(low + stride) >= step) {
            high = low + stride;
            break;
        }
        low += stride;
    }
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (this->step(middle) < step) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace lattirune

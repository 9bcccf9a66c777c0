#include "model/soliton_count.h"

#include <algorithm>
#include <limits>

namespace lattirune {

void SolitonCounter::addBalls(std::int64_t count) {
    if (count <= 0) return;
    // Balls over a run with no chain under its top yet are more of the same.
    if (!m_open.empty() && m_open.back().chain == 0) {
        m_open.back().open += count;
        return;
    }
    m_open.push_back({count, 0});
}

void SolitonCounter::addEmpties(std::int64_t count) {
    while (count > 0 && !m_open.empty()) {
        OpenRun& top = m_open.back();
        // The next k empty boxes close the k topmost balls of this run, each
        // pair around the one before: the chain under the top grows by k.
        const std::int64_t k = std::min(top.open, count);
        const std::int64_t chain = top.chain + k;
        top.open -= k;
        count -= k;
        if (top.open > 0) {
            // The ball now on top had nothing closed inside it until now.
            top.chain = chain;
        } else {
            m_open.pop_back();
            settle(chain);
        }
    }
    // Empty boxes with no open ball before them pair with nothing.
}

// A chain whose last pair just closed, inside the ball now on top of the
// stack: it continues there if it is the highest so far, and otherwise it
// ends (as does the one it displaces).
void SolitonCounter::settle(std::int64_t chain) {
    if (m_open.empty()) {
        m_lengths.push_back(chain);
        return;
    }
    std::int64_t& under = m_open.back().chain;
    if (chain > under) std::swap(chain, under);
    if (chain > 0) m_lengths.push_back(chain);
}

std::vector<std::int64_t> SolitonCounter::finish() {
    addEmpties(std::numeric_limits<std::int64_t>::max());
    m_open.clear();
    return std::move(m_lengths);
}

std::vector<std::int64_t> SolitonContentOfRuns(std::span<const std::int64_t> runs) {
    SolitonCounter counter;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i % 2 == 0)
            counter.addBalls(runs[i]);
        else
            counter.addEmpties(runs[i]);
    }
    std::vector<std::int64_t> lengths = counter.finish();
    SortLengths(lengths);
    return lengths;
}

std::string RunLengthsProblem(std::span<const std::int64_t> runs) {
    std::int64_t boxes = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i] < 0)
            return "run " + std::to_string(i) + " is " + std::to_string(runs[i]) + "; runs must be 0 or more";
        if (runs[i] > std::numeric_limits<std::int64_t>::max() - boxes)
            return "the runs add up to more than " +
                   std::to_string(std::numeric_limits<std::int64_t>::max()) + " boxes";
        boxes += runs[i];
    }
    return {};
}

void SortLengths(std::vector<std::int64_t>& lengths) {
    if (lengths.size() < 64) {
        std::sort(lengths.begin(), lengths.end());
        return;
    }
    // Digits of 11 bits: the counts stay in the first-level cache, and most
    // contents (no soliton of 2048 boxes or more) take a single pass.
    constexpr int kDigitBits = 11;
    constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
    const std::int64_t longest = *std::max_element(lengths.begin(), lengths.end());
    std::vector<std::int64_t> buffer(lengths.size());
    std::vector<std::size_t> start(kDigitMask + 2);
    // Least significant digit first; each pass keeps the order of equal digits.
    for (int shift = 0; shift < 64 && (longest >> shift) != 0; shift += kDigitBits) {
        std::fill(start.begin(), start.end(), std::size_t{0});
        for (const std::int64_t length : lengths)
            ++start[((std::uint64_t(length) >> shift) & kDigitMask) + 1];
        for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (const std::int64_t length : lengths)
            buffer[start[(std::uint64_t(length) >> shift) & kDigitMask]++] = length;
        lengths.swap(buffer);
    }
}

unsigned __int128 SumOfSquares(std::span<const std::int64_t> lengths) {
    unsigned __int128 sum = 0;
    for (const std::int64_t length : lengths)
        sum += (unsigned __int128)(length) * (unsigned __int128)(length);
    return sum;
}

}  // namespace lattirune

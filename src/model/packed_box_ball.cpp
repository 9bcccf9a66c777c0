#include "model/packed_box_ball.h"

#include <algorithm>
#include <array>
#include <bit>

#include "model/box_ball_ring.h"

// The carrier's load moves one up at a ball and one down at an empty box,
// held within 0 ... m, and a box changes exactly when the load does. So the
// boxes a carrier leaves as they were are the empty boxes it passes
// empty-handed and the balls it passes full; every other box flips.
//
// Over a byte of boxes both facts depend on the load only through how close
// it is to 0 and to m, and no closer than 8 matters. With m >= 8 the carrier
// cannot meet both bounds within one byte (from an empty-handed box to a
// full one takes m + 1 > 8 boxes), so a byte's walk is the walk with only the
// bound it meets, and a table of the byte and the distance to the lower
// bound answers both: the upper bound is the lower one for the empty places
// (m minus the load) in the complemented byte, where a ball is an empty box.
// For the load after the byte the same holds: with the lower bound alone it
// is max(load + net, rise), where rise is the load that a carrier coming in
// empty leaves with; with the upper bound alone, its mirror image.
// Capacities below 8 get a table of every load and byte instead.
namespace lattirune {

namespace {

struct ByteWalk {
    std::int8_t net;   // balls minus empty boxes
    std::int8_t rise;  // load after the byte for a carrier that came in empty, no upper bound
};

struct ByteTables {
    std::array<ByteWalk, 256> walk;
    // stuck[c][b]: the empty boxes of byte b that a carrier without upper
    // bound, coming in with load c (8 standing for any load from 8 on),
    // passes empty-handed.
    std::array<std::array<std::uint8_t, 256>, 9> stuck;
};

ByteTables makeByteTables() {
    ByteTables t{};
    for (int b = 0; b < 256; ++b) {
        const int balls = std::popcount(unsigned(b));
        t.walk[std::size_t(b)].net = std::int8_t(2 * balls - 8);
        for (int start = 0; start <= 8; ++start) {
            int load = start;
            unsigned stuck = 0;
            for (int i = 0; i < 8; ++i) {
                if ((b >> i) & 1)
                    ++load;
                else if (load == 0)
                    stuck |= 1u << i;
                else
                    --load;
            }
            t.stuck[std::size_t(start)][std::size_t(b)] = std::uint8_t(stuck);
            if (start == 0) t.walk[std::size_t(b)].rise = std::int8_t(load);
        }
    }
    return t;
}

const ByteTables& byteTables() {
    static const ByteTables tables = makeByteTables();
    return tables;
}

// A carrier of capacity m < 8: every load 0 ... m and byte.
struct SmallCarrierTables {
    std::array<std::array<std::uint8_t, 256>, 8> kept;  // boxes the byte's walk leaves as they were
    std::array<std::array<std::uint8_t, 256>, 8> next;  // load after the byte
};

SmallCarrierTables makeSmallCarrierTables(int capacity) {
    SmallCarrierTables t{};
    for (int start = 0; start <= capacity; ++start) {
        for (int b = 0; b < 256; ++b) {
            int load = start;
            unsigned kept = 0;
            for (int i = 0; i < 8; ++i) {
                const int next = std::clamp(load + 2 * ((b >> i) & 1) - 1, 0, capacity);
                if (next == load) kept |= 1u << i;
                load = next;
            }
            t.kept[std::size_t(start)][std::size_t(b)] = std::uint8_t(kept);
            t.next[std::size_t(start)][std::size_t(b)] = std::uint8_t(load);
        }
    }
    return t;
}

enum class Bound {
    None,   // the plain box-ball step
    Large,  // capacity 8 or more
    Small,  // capacity 1 ... 7
};

struct Carrier {
    Bound bound = Bound::None;
    std::int64_t capacity = 0;
    const ByteTables* bytes = nullptr;
    SmallCarrierTables small{};
};

Carrier carrierFor(std::int64_t capacity, std::size_t balls) {
    Carrier carrier;
    carrier.bytes = &byteTables();
    carrier.capacity = capacity;
    // A carrier never holds more balls than the row has.
    if (capacity >= std::int64_t(balls)) {
        carrier.bound = Bound::None;
    } else if (capacity >= 8) {
        carrier.bound = Bound::Large;
    } else {
        carrier.bound = Bound::Small;
        carrier.small = makeSmallCarrierTables(int(capacity));
    }
    return carrier;
}

// One box: the new box, and the load moved on.
template <Bound kBound>
std::uint64_t carryBox(std::uint64_t ball, std::int64_t& load, const Carrier& carrier) {
    std::int64_t next = ball != 0 ? load + 1 : std::max<std::int64_t>(load - 1, 0);
    if constexpr (kBound != Bound::None) next = std::min(next, carrier.capacity);
    const std::uint64_t flipped = next != load ? 1 : 0;
    load = next;
    return ball ^ flipped;
}

// 64 boxes. With kWrite false only the load moves on (the returned word is
// then meaningless).
template <Bound kBound, bool kWrite>
std::uint64_t carryWord(std::uint64_t word, std::int64_t& load, const Carrier& carrier) {
    if (load == 0 && word == 0) return 0;
    if constexpr (kBound != Bound::Small) {
        // Far from both bounds every box flips.
        if (load >= 64 && (kBound == Bound::None || carrier.capacity - load >= 64)) {
            load += 2 * std::popcount(word) - 64;
            return ~word;
        }
    }
    std::uint64_t out = 0;
    const ByteTables& t = *carrier.bytes;
    for (int k = 0; k < 64; k += 8) {
        const std::size_t b = std::size_t(word >> k) & 0xFF;
        if constexpr (kBound == Bound::Small) {
            if constexpr (kWrite)
                out |= std::uint64_t(~(b ^ carrier.small.kept[std::size_t(load)][b]) & 0xFF) << k;
            load = carrier.small.next[std::size_t(load)][b];
        } else {
            const ByteWalk walk = t.walk[b];
            if constexpr (kWrite) {
                unsigned kept = t.stuck[std::size_t(std::min<std::int64_t>(load, 8))][b];
                if constexpr (kBound == Bound::Large)
                    kept |=
                        t.stuck[std::size_t(std::min<std::int64_t>(carrier.capacity - load, 8))][b ^ 0xFF];
                out |= std::uint64_t(~(b ^ kept) & 0xFF) << k;
            }
            load = std::max<std::int64_t>(load + walk.net, walk.rise);
            if constexpr (kBound == Bound::Large)
                load = std::min<std::int64_t>(load, carrier.capacity - t.walk[b ^ 0xFF].rise);
        }
    }
    return out;
}

// The carrier over boxes first ... last - 1, coming in with `load`; returns
// the load it leaves with.
template <Bound kBound, bool kWrite>
std::int64_t carryAlong(std::uint64_t* words, std::size_t first, std::size_t last, std::int64_t load,
                        const Carrier& carrier) {
    std::size_t box = first;
    const auto oneBox = [&](std::size_t at) {
        std::uint64_t& word = words[at / 64];
        const unsigned bit = unsigned(at % 64);
        const std::uint64_t now = carryBox<kBound>((word >> bit) & 1, load, carrier);
        if constexpr (kWrite) word = (word & ~(std::uint64_t{1} << bit)) | (now << bit);
    };
    while (box < last && box % 64 != 0) oneBox(box++);
    for (; box + 64 <= last; box += 64) {
        std::uint64_t& word = words[box / 64];
        const std::uint64_t now = carryWord<kBound, kWrite>(word, load, carrier);
        if constexpr (kWrite) word = now;
    }
    while (box < last) oneBox(box++);
    return load;
}

template <bool kWrite>
std::int64_t carry(PackedRow& row, std::size_t first, std::size_t last, std::int64_t load,
                   const Carrier& carrier) {
    switch (carrier.bound) {
        case Bound::None:
            return carryAlong<Bound::None, kWrite>(row.words.data(), first, last, load, carrier);
        case Bound::Large:
            return carryAlong<Bound::Large, kWrite>(row.words.data(), first, last, load, carrier);
        case Bound::Small:
            return carryAlong<Bound::Small, kWrite>(row.words.data(), first, last, load, carrier);
    }
    return load;
}

}  // namespace

PackedRow PackRow(std::span<const std::uint8_t> cells) {
    PackedRow row;
    row.boxes = cells.size();
    row.words.assign((cells.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        row.words[i / 64] |= std::uint64_t(cells[i] != 0 ? 1 : 0) << (i % 64);
    return row;
}

void UnpackRow(const PackedRow& row, std::span<std::uint8_t> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = std::uint8_t((row.words[i / 64] >> (i % 64)) & 1);
}

std::size_t PackedBallCount(const PackedRow& row) {
    std::size_t balls = 0;
    for (const std::uint64_t word : row.words) balls += std::size_t(std::popcount(word));
    return balls;
}

std::int64_t PackedRowSteps(PackedRow& row, std::int64_t capacity, std::int64_t steps) {
    const Carrier carrier = carrierFor(capacity, PackedBallCount(row));
    std::int64_t carriedOut = 0;
    for (std::int64_t s = 0; s < steps; ++s) carriedOut += carry<true>(row, 0, row.boxes, 0, carrier);
    return carriedOut;
}

std::string PackedRingSteps(PackedRow& ring, std::int64_t capacity, std::int64_t steps) {
    const std::size_t balls = PackedBallCount(ring);
    std::string problem = RingDensityProblem(ring.boxes, balls);
    if (!problem.empty()) return problem;
    const Carrier carrier = carrierFor(capacity, balls);
    for (std::int64_t s = 0; s < steps; ++s) {
        // The periodic carrier is empty after the lowest point of the walk
        // that goes up at a ball and down at an empty box (see RingStep). A
        // carrier that sets out empty at box 0 holds no more than it, so it
        // is empty there too and from there on carries the same load: after
        // one lap it comes back with the load the periodic one has at box 0.
        const std::int64_t load = carry<false>(ring, 0, ring.boxes, 0, carrier);
        carry<true>(ring, 0, ring.boxes, load, carrier);
    }
    return {};
}

}  // namespace lattirune

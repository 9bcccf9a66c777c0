#include "model/packed_box_ball.h"

#include <algorithm>
#include <array>

#include "model/box_ball_ring.h"

// The carrier's load moves one up at a ball and one down at an empty box,
// held within 0 ... m, and a box changes exactly when the load does. So the
// boxes a carrier leaves as they were are the empty boxes it passes
// empty-handed and the balls it passes full; every other box flips.
//
// Over a byte of boxes both depend on the load only through how close it is
// to 0 and to m, and no closer than 8 matters. With m >= 16 the carrier
// cannot meet both bounds within one byte (from an empty-handed box to a
// full one takes more than 8 boxes), so a byte's walk is the walk with only
// the bound it meets, and one table of the byte and the distance to the
// lower bound answers for both: the upper bound is the lower one for the
// room left (m minus the load) in the complemented byte, where a ball is an
// empty box. The load after the byte follows the same way: with the lower
// bound alone it is max(load + net, rise), where rise is the load that a
// carrier coming in empty leaves with; with the upper bound alone, its
// mirror image. Capacities below 64 get a table of every load and byte
// instead: looking the load up is quicker than working it out, and such a
// table still fits the first-level cache.
namespace lattirune {

namespace {

// Balls in a word. std::popcount becomes a library call where the target
// has no population-count instruction (plain x86-64), which costs more than
// the whole slow path of a word; these few operations do not.
int ballsIn(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555u;
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((word * 0x0101010101010101u) >> 56);
}

// The walk of a carrier with no upper bound through a byte, coming in with
// `load`: the empty boxes it passes empty-handed, and the load it leaves with.
struct OpenWalk {
    unsigned stuck = 0;
    int load = 0;
};

OpenWalk walkByte(unsigned byte, int load) {
    OpenWalk walk;
    for (int i = 0; i < 8; ++i) {
        if ((byte >> i) & 1)
            ++load;
        else if (load == 0)
            walk.stuck |= 1u << i;
        else
            --load;
    }
    walk.load = load;
    return walk;
}

struct ByteWalk {
    std::int8_t net;   // balls minus empty boxes
    std::int8_t rise;  // load after the byte for a carrier that came in empty, no upper bound
    std::int8_t fall;  // the same for the complemented byte: room after it for a carrier that came in full
};

// The boxes a carrier leaves as they were, by row: rows 0 ... 7 for a load
// of 0 ... 7 and no upper bound, row 8 for a load at least 8 from both
// bounds (none), rows 9 ... 16 for room 0 ... 7 below the upper bound and a
// load at least 8. Below capacity 64 a carrier has rows of its own.
using KeptRows = std::array<std::array<std::uint8_t, 256>, 17>;

struct ByteTables {
    std::array<ByteWalk, 256> walk;
    KeptRows kept;
};

ByteTables makeByteTables() {
    ByteTables t{};
    for (unsigned b = 0; b < 256; ++b) {
        t.walk[b] = {std::int8_t(2 * ballsIn(b) - 8), std::int8_t(walkByte(b, 0).load),
                     std::int8_t(walkByte(b ^ 0xFF, 0).load)};
        for (int near = 0; near < 8; ++near) {
            t.kept[std::size_t(near)][b] = std::uint8_t(walkByte(b, near).stuck);
            t.kept[std::size_t(9 + near)][b] = std::uint8_t(walkByte(b ^ 0xFF, near).stuck);
        }
    }
    return t;
}

const ByteTables& byteTables() {
    static const ByteTables tables = makeByteTables();
    return tables;
}

constexpr int kSmallCapacities = 64;

enum class Bound {
    None,   // the plain box-ball step
    Large,  // capacity 64 or more
    Small,  // capacity 1 ... 63
};

// What a step needs of its carrier. For a small capacity: the boxes kept
// and the load after each byte, for each load 0 ... capacity.
struct Carrier {
    Bound bound = Bound::None;
    std::int64_t capacity = 0;
    const ByteTables* bytes = nullptr;
    std::array<std::array<std::uint8_t, 256>, kSmallCapacities> smallKept{};
    std::array<std::array<std::uint8_t, 256>, kSmallCapacities> smallNext{};
};

Carrier carrierFor(std::int64_t capacity, std::size_t balls) {
    Carrier carrier;
    carrier.bytes = &byteTables();
    carrier.capacity = capacity;
    // A carrier never holds more balls than the row has.
    carrier.bound = capacity >= std::int64_t(balls) ? Bound::None
                    : capacity >= kSmallCapacities  ? Bound::Large
                                                    : Bound::Small;
    if (carrier.bound != Bound::Small) return carrier;
    for (int start = 0; start <= capacity; ++start) {
        for (unsigned b = 0; b < 256; ++b) {
            int load = start;
            unsigned kept = 0;
            for (int i = 0; i < 8; ++i) {
                const int next = std::clamp(load + ((b >> i) & 1 ? 1 : -1), 0, int(capacity));
                if (next == load) kept |= 1u << i;
                load = next;
            }
            carrier.smallKept[std::size_t(start)][b] = std::uint8_t(kept);
            carrier.smallNext[std::size_t(start)][b] = std::uint8_t(load);
        }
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

// 64 boxes: the new word, and the load moved on. With kWrite false only the
// load moves on (the word returned is then meaningless).
template <Bound kBound, bool kWrite>
std::uint64_t carryWord(std::uint64_t word, std::int64_t& load, const Carrier& carrier) {
    if (load == 0 && word == 0) return 0;
    if constexpr (kBound == Bound::None) {
        // Far from 0 every box flips.
        if (load >= 64) {
            load += 2 * ballsIn(word) - 64;
            return ~word;
        }
    }
    if constexpr (kBound == Bound::Large) {
        // Within 64 boxes a carrier meets at most the bound it is near. With
        // room for 64 more balls, the upper bound is out of reach; with 64
        // balls on board, the lower one, and the carrier of the complemented
        // word, whose load is the room, flips the same boxes.
        std::int64_t room = carrier.capacity - load;
        if (room >= 64) return carryWord<Bound::None, kWrite>(word, load, carrier);
        if (load >= 64) {
            const std::uint64_t mirrored = carryWord<Bound::None, kWrite>(~word, room, carrier);
            load = carrier.capacity - room;
            return ~mirrored;
        }
    }
    std::uint64_t kept = 0;
    const ByteTables& t = *carrier.bytes;
    for (int k = 0; k < 64; k += 8) {
        const std::size_t b = std::size_t(word >> k) & 0xFF;
        if constexpr (kBound == Bound::Small) {
            if constexpr (kWrite) kept |= std::uint64_t(carrier.smallKept[std::size_t(load)][b]) << k;
            load = carrier.smallNext[std::size_t(load)][b];
        } else {
            const ByteWalk walk = t.walk[b];
            if constexpr (kWrite) {
                std::size_t row = std::size_t(std::min<std::int64_t>(load, 8));
                if constexpr (kBound == Bound::Large) {
                    const std::int64_t room = carrier.capacity - load;
                    row = room < 8 ? std::size_t(9 + room) : row;
                }
                kept |= std::uint64_t(t.kept[row][b]) << k;
            }
            load = std::max<std::int64_t>(load + walk.net, walk.rise);
            if constexpr (kBound == Bound::Large)
                load = std::min<std::int64_t>(load, carrier.capacity - walk.fall);
        }
    }
    return ~(word ^ kept);
}

// The carrier over boxes first ... last - 1, coming in with `load`; returns
// the load it leaves with.
template <Bound kBound>
std::int64_t carryAlong(std::uint64_t* words, std::size_t first, std::size_t last, std::int64_t load,
                        const Carrier& carrier) {
    std::size_t box = first;
    const auto oneBox = [&](std::size_t at) {
        std::uint64_t& word = words[at / 64];
        const unsigned bit = unsigned(at % 64);
        const std::uint64_t now = carryBox<kBound>((word >> bit) & 1, load, carrier);
        word = (word & ~(std::uint64_t{1} << bit)) | (now << bit);
    };
    while (box < last && box % 64 != 0) oneBox(box++);
    for (; box + 64 <= last; box += 64) {
        std::uint64_t& word = words[box / 64];
        word = carryWord<kBound, true>(word, load, carrier);
    }
    while (box < last) oneBox(box++);
    return load;
}

std::int64_t carry(PackedRow& row, std::size_t first, std::size_t last, std::int64_t load,
                   const Carrier& carrier) {
    switch (carrier.bound) {
        case Bound::None:
            return carryAlong<Bound::None>(row.words.data(), first, last, load, carrier);
        case Bound::Large:
            return carryAlong<Bound::Large>(row.words.data(), first, last, load, carrier);
        case Bound::Small:
            return carryAlong<Bound::Small>(row.words.data(), first, last, load, carrier);
    }
    return load;
}

// The lowest point of a byte's walk (one up at a ball, one down at an empty
// box) after 1 ... 8 of its boxes, and after how many boxes it is first reached.
struct ByteLow {
    std::int8_t height;
    std::int8_t boxes;
};

std::array<ByteLow, 256> makeByteLows() {
    std::array<ByteLow, 256> lows{};
    for (unsigned b = 0; b < 256; ++b) {
        int height = 0;
        ByteLow low{127, 0};
        for (int i = 0; i < 8; ++i) {
            height += (b >> i) & 1 ? 1 : -1;
            if (height < low.height) low = {std::int8_t(height), std::int8_t(i + 1)};
        }
        lows[b] = low;
    }
    return lows;
}

// Where the ring's carrier sets out empty: the box after the first lowest
// point of the walk from height 0 before box 0 (box 0 when no box goes below
// 0), as RingStep chooses it. The lowest point lies in a word whose height
// at its start is at most 64 above the lowest height at any word's end, so
// only those words are looked at box by box (a byte at a time).
std::size_t ringStart(const PackedRow& ring) {
    const std::size_t fullWords = ring.boxes / 64;
    std::int64_t height = 0;
    std::int64_t lowestAtWord = 0;
    for (std::size_t w = 0; w < fullWords; ++w) {
        height += 2 * ballsIn(ring.words[w]) - 64;
        lowestAtWord = std::min(lowestAtWord, height);
    }
    static const std::array<ByteLow, 256> lows = makeByteLows();
    std::int64_t lowest = 0;
    std::size_t after = 0;
    height = 0;
    for (std::size_t w = 0; w < fullWords; ++w) {
        const std::uint64_t word = ring.words[w];
        if (height - 64 <= lowestAtWord) {
            std::int64_t at = height;
            for (int k = 0; k < 64; k += 8) {
                const std::size_t b = std::size_t(word >> k) & 0xFF;
                if (at + lows[b].height < lowest) {
                    lowest = at + lows[b].height;
                    after = w * 64 + std::size_t(k) + std::size_t(lows[b].boxes);
                }
                at += 2 * ballsIn(b) - 8;
            }
        }
        height += 2 * ballsIn(word) - 64;
    }
    for (std::size_t box = fullWords * 64; box < ring.boxes; ++box) {
        height += (ring.words[box / 64] >> (box % 64)) & 1 ? 1 : -1;
        if (height < lowest) {
            lowest = height;
            after = box + 1;
        }
    }
    return after == ring.boxes ? 0 : after;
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
    for (const std::uint64_t word : row.words) balls += std::size_t(ballsIn(word));
    return balls;
}

std::int64_t PackedRowSteps(PackedRow& row, std::int64_t capacity, std::int64_t steps) {
    const Carrier carrier = carrierFor(capacity, PackedBallCount(row));
    std::int64_t carriedOut = 0;
    for (std::int64_t s = 0; s < steps; ++s) carriedOut += carry(row, 0, row.boxes, 0, carrier);
    return carriedOut;
}

std::string PackedRingSteps(PackedRow& ring, std::int64_t capacity, std::int64_t steps) {
    const std::size_t balls = PackedBallCount(ring);
    std::string problem = RingDensityProblem(ring.boxes, balls);
    if (!problem.empty()) return problem;
    const Carrier carrier = carrierFor(capacity, balls);
    for (std::int64_t s = 0; s < steps; ++s) {
        // The periodic carrier is empty after the lowest point (see RingStep):
        // one lap from there, coming back empty, steps every box.
        const std::size_t start = ringStart(ring);
        const std::int64_t load = carry(ring, start, ring.boxes, 0, carrier);
        carry(ring, 0, start, load, carrier);
    }
    return {};
}

}  // namespace lattirune

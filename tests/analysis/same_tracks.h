/*
 * Pairs two lists of tracks by index, so equal tracks in another order fail. Integers and flags
 * are compared by value, doubles by bit pattern, and failures carry the caller's label. A
 * differing value lets the comparison run on, while a differing size ends it.
 */
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/track.h"

namespace lattirune {

// Unlike ==, this tells 0.0 from -0.0 and accepts a NaN against a NaN with the same bits.
inline bool sameDoubleBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Two trackers' tracks, field by field and every number to the bit: for
// two ways of making one run that must not differ at all.
inline void expectSameTracks(const std::vector<Track>& got, const std::vector<Track>& want,
                             const std::string& where) {
    // A fatal failure returns from this function only, so the caller carries on; the macro also
    // needs the void return type.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t k = 0; k < got.size(); ++k) {
        const Track& g = got[k];
        const Track& w = want[k];
        const std::string at = where + ", track " + std::to_string(w.id);
        EXPECT_EQ(g.id, w.id) << at;
        EXPECT_EQ(g.firstStep, w.firstStep) << at;
        EXPECT_EQ(g.lastStep, w.lastStep) << at;
        EXPECT_EQ(g.alive, w.alive) << at;
        EXPECT_TRUE(sameDoubleBits(g.meanAmplitude, w.meanAmplitude))
            << at << ": " << g.meanAmplitude << " against " << w.meanAmplitude;
        EXPECT_TRUE(sameDoubleBits(g.speed, w.speed)) << at << ": " << g.speed << " against " << w.speed;
        EXPECT_TRUE(sameDoubleBits(g.speedError, w.speedError)) << at;
        // Guards the indexing below: with 3 points got against 2 wanted, i = 2 would read past
        // w.points. Stopping here also leaves this track's collisions and all later tracks
        // uncompared.
        ASSERT_EQ(g.points.size(), w.points.size()) << at;
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            EXPECT_EQ(g.points[i].step, w.points[i].step) << at;
            EXPECT_TRUE(sameDoubleBits(g.points[i].position, w.points[i].position)) << at << ", point " << i;
            EXPECT_TRUE(sameDoubleBits(g.points[i].amplitude, w.points[i].amplitude))
                << at << ", point " << i;
        }
        ASSERT_EQ(g.collisions.size(), w.collisions.size()) << at;
        for (std::size_t i = 0; i < g.collisions.size(); ++i) {
            EXPECT_EQ(g.collisions[i].otherId, w.collisions[i].otherId) << at;
            EXPECT_EQ(g.collisions[i].step, w.collisions[i].step) << at;
            EXPECT_TRUE(sameDoubleBits(g.collisions[i].phaseShift, w.collisions[i].phaseShift)) << at;
            EXPECT_TRUE(sameDoubleBits(g.collisions[i].phaseShiftError, w.collisions[i].phaseShiftError))
                << at;
        }
    }
}

}  // namespace lattirune

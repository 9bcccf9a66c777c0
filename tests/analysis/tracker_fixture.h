#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/soliton_tracker.h"
#include "initial/builder.h"
#include "initial/presets.h"
#include "model/box_ball.h"
#include "model/box_ball_ring.h"
#include "model/lattice.h"
#include "model/model_state.h"

namespace lattirune {

// A lattice run watched by a tracker, one observe call per tick as the
// engine will make them.
struct TrackedRun {
    std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
    SolitonTracker tracker;

    std::span<const double> profile() const {
        return {state->profile.data(), std::size_t(state->pointCount)};
    }
    std::span<const std::uint8_t> cells() const {
        return {state->cells.data(), std::size_t(state->pointCount)};
    }

    // Observes the starting profile, then ticks until tickCount reaches step.
    void runLatticeTo(std::int64_t step) {
        if (state->tickCount == 0) tracker.observe(profile(), 0);
        while (state->tickCount < step) {
            ASSERT_EQ(LatticeStep(*state), StepFault::None);
            tracker.observe(profile(), state->tickCount);
        }
    }

    // Box-ball steps 0 ... last, one observeCells call each.
    void runCellsTo(std::int64_t last) {
        for (std::int64_t step = 0; step <= last; ++step) {
            tracker.observeCells(cells(), step);
            BoxBallStep(*state);
        }
    }

    // The same on the row closed into a ring.
    void runRingTo(std::int64_t last) {
        for (std::int64_t step = 0; step <= last; ++step) {
            tracker.observeCells(cells(), step, true);
            const std::span<std::uint8_t> ring(state->cells.data(), std::size_t(state->pointCount));
            ASSERT_TRUE(RingStep(ring).ok()) << "step " << step;
        }
    }
};

// The model part of running an "EXAMPLES" item, as the engine does it.
inline const Preset& presetNamed(const std::string& item) {
    for (const Preset& p : presetTable())
        if (item == p.item) return p;
    ADD_FAILURE() << "no preset " << item;
    return presetTable().front();
}

inline void startPreset(ModelState& state, const Preset& preset) {
    BeginPresetModel(state);
    ApplyPresetSettings(state, preset);
    BuildPresetProfile(state, preset);
    if (preset.syncSticks) NormaliseStickSet(state);
    state.tickCount = 0;
}

inline const Track* trackWithId(const std::vector<Track>& tracks, int id) {
    for (const Track& t : tracks)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace lattirune

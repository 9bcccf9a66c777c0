#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/lattice_level.h"

namespace lattirune {

// A test run once for each instruction set the lattice step is built for
// (INSTANTIATE_TEST_SUITE_P(EveryLevel, Suite, testing::ValuesIn(kLatticeLevels),
// levelTestName)); skipped on a processor without that set.
class AtEachLatticeLevel : public testing::TestWithParam<LatticeLevel> {
protected:
    void SetUp() override {
        if (!latticeLevelAvailable(GetParam()))
            GTEST_SKIP() << "this processor has no " << latticeLevelName(GetParam());
    }
};

inline std::string levelTestName(const testing::TestParamInfo<LatticeLevel>& info) {
    return latticeLevelName(info.param);
}

}  // namespace lattirune

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "case_names.h"

namespace lattirune::batch {

// A script line the parser refuses, and what it says about it.
struct RefusedLine {
    std::string line;
    std::string what;
};

// Each group of commands instantiates this suite with its refused lines
// (refused_lines_test.cpp holds the check).
class RefusedLines : public ::testing::TestWithParam<RefusedLine> {};

inline std::string refusedLineName(const ::testing::TestParamInfo<RefusedLine>& info) {
    return caseName(info.index, info.param.line);
}

}  // namespace lattirune::batch

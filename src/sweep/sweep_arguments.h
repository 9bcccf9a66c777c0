#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/sweep.h"

// A sweep request as words: the command line of lattirune-sweep, the batch
// script's sweep command and the edits of the sweep dialog all read it here,
// so each mistake has one text wherever it is made.
namespace lattirune {

// A decimal number that is the whole word: "-1.5", "2e3"; no blanks, no
// "inf" or "nan".
std::optional<double> readDecimal(std::string_view word);

// A whole number that is the whole word: digits after an optional '-'.
std::optional<std::int64_t> readWholeNumber(std::string_view word);

// BASE: "dettime", "dettime2", "1" ... "16" or "current"; or why not.
std::optional<SweepBase> readSweepBase(std::string_view word, std::string& problem);

// FROM TO STEP: the values sweepRange makes of them; or why not.
std::optional<std::vector<double>> readSweepValues(std::string_view from, std::string_view to,
                                                   std::string_view step, std::string& problem);

// PARAM FROM TO STEP: one axis of the sweep; or why not.
std::optional<SweepAxis> readSweepAxis(std::string_view parameter, std::string_view from, std::string_view to,
                                       std::string_view step, std::string& problem);

}  // namespace lattirune

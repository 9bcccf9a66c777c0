#pragma once

#include <atomic>
#include <optional>

#include "lab/lab.h"
#include "sweep/sweep.h"

// What the parts of the sweep library share and nobody else needs.
namespace lattirune::sweep_detail {

// The base of the request set up on a laboratory of its own, with the
// heights the request's values give the set-up's sticks (none for the
// current laboratory, which takes its heights as typed values).
Lab setUpBase(const SweepRequest& request, const FirstStickHeights& heights);

// One run; empty when cancel was raised before it ended.
std::optional<SweepRow> runPoint(const SweepRequest& request, double value, double value2,
                                 const std::atomic<bool>* cancel);

// How many runs the request makes: values of first times values of second.
std::size_t runCount(const SweepRequest& request);

}  // namespace lattirune::sweep_detail

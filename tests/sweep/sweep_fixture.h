#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "initial/builder.h"
#include "lab/lab.h"
#include "sweep/sweep.h"

namespace lattirune::sweep_test {

inline SweepRequest request(SweepBase base, SweepParameter parameter, std::vector<double> values) {
    SweepRequest r;
    r.base = base;
    r.first = {parameter, std::move(values)};
    return r;
}

inline SweepRequest detTime(SweepParameter parameter, std::vector<double> values) {
    return request(SweepBase{SweepBaseKind::TravelTime}, parameter, std::move(values));
}

// Runs the laboratory's ticks while its run timer would be on, up to a
// bound, and gives the count "Nsteps=" shows at the end.
inline std::int32_t tickToEnd(Lab& lab, int maxTicks = 2000000) {
    for (int i = 0; i < maxTicks && lab.controls().running; ++i) (void)lab.tick();
    return lab.controls().shown.steps;
}

// "det. time" as a user would run it with another first height: choose the
// set-up, type the height into the first stick's input, "Clear" and "Add"
// (the stick set onto the cleared ring), the preview tick, "Go", and the
// ticks until the arrival watch stops the run.
inline std::int32_t detTimeTypedInWindow(TravelTimeItem item, std::int32_t height) {
    Lab lab;
    (void)lab.travelTime(item);
    (void)lab.typeInput(Input::StickHeight0, std::to_string(height));
    (void)lab.builder(BuilderAction::Clear);
    (void)lab.builder(BuilderAction::AddSticks);
    (void)lab.tick();
    (void)lab.go();
    return tickToEnd(lab);
}

}  // namespace lattirune::sweep_test

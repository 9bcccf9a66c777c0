// The tools of the exploring menu and the travel-time measurement.
#include "explore/transforms.h"
#include "explore/travel_time.h"
#include "initial/builder.h"
#include "lab/lab.h"

namespace lattirune {

namespace {

struct ToolRow {
    ProfileTool tool;
    void (*operation)(ModelState&);
    bool rescalesEquation;  // the panel shows the new coefficients
};

constexpr ToolRow kTools[] = {
    {ProfileTool::Smooth, SmoothingPass, false}, {ProfileTool::Smooth100, SmoothRepeatedly, false},
    {ProfileTool::Average, MakeAverage, false},  {ProfileTool::Constant, MakeConstant, false},
    {ProfileTool::ScaleUp, ScaleUp, true},       {ProfileTool::ScaleDown, ScaleDown, true},
};

}  // namespace

Outcome Lab::applyTool(ProfileTool tool) {
    Call call(*this);
    for (const ToolRow& row : kTools) {
        if (row.tool != tool) continue;
        row.operation(m_model);
        if (row.rescalesEquation) refreshParameterPanel();
        requestPreview();
    }
    return call.done();
}

Outcome Lab::setWatchedSite(int site) {
    Call call(*this);
    if (site < 0 || site >= kSiteCapacity) {
        refuse("Watched site", "the watched site must be within 0 ... " + std::to_string(kSiteCapacity - 1) +
                                   ", got " + std::to_string(site));
    } else {
        m_model.watchedSite = site;
    }
    return call.done();
}

Outcome Lab::travelTime(TravelTimeItem item) { return travelTime(item, FirstStickHeights{}); }

Outcome Lab::travelTime(TravelTimeItem item, const FirstStickHeights& heights) {
    Call call(*this);
    ModelState& m = m_model;
    beginPreset();

    ArmTravelTime(m);
    refreshParameterPanel();  // "c SMALL" selected
    SetTravelTimeEquation(m);
    refreshParameterPanel();

    auto sticks = travelTimeSticks(item);
    if (heights.first) sticks[0].height = *heights.first;
    if (heights.second) sticks[1].height = *heights.second;
    PlaceTravelTimePulses(m, sticks);
    syncStickSet();

    // "Speed =" keeps showing 10, but the measurement counts single steps so
    // the arrival is timed to the step.
    m.stepsPerTick = 1;
    liftStopTick();
    makeReady();
    // previewPending is false: the first tick already advances the pulse.
    m_controls.running = true;
    return call.done();
}

}  // namespace lattirune

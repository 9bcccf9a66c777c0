/*
 * Puts the present experiment into words. ExperimentName reads the laboratory's controls: box-ball
 * mode is described from the model's size and the carrier's capacity, and otherwise the selected
 * example's menu text is looked up and stripped of its list decoration.
 */
#include "lab/experiment_name.h"

#include <string_view>

#include "initial/presets.h"
#include "lab/lab.h"

namespace lattirune {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Items under a numbered one are drawn as dashes and a short name.
bool isGroupMember(std::string_view item) { return !item.empty() && item.front() == '-'; }

std::string exampleName(int item) {
    const Preset* preset = presetForItem(item);
    if (!preset) return {};
    std::string_view text = preset->item;
    if (!isGroupMember(text)) return std::string(trimmed(text));
    while (!text.empty() && (text.front() == '-' || text.front() == ' ')) text.remove_prefix(1);
    // Walks upwards to the nearest item that has no dash, which heads the group, so "- t1" two
    // places below "3) The small blocks the big" still finds it. If no heading turns up before
    // item 1 is passed, the short name stands alone.
    for (int above = item - 1; above > 0; --above) {
        const Preset* group = presetForItem(above);
        if (group && !isGroupMember(group->item))
            return std::string(trimmed(group->item)) + ": " + std::string(trimmed(text));
    }
    return std::string(trimmed(text));
}

}  // namespace

std::string ExperimentName(const Lab& lab) {
    const LabControls& c = lab.controls();
    if (c.boxBallMode) {
        std::string name = std::string("box-ball ") + (c.periodicRow ? "ring" : "row") + " of " +
                           std::to_string(siteCount(lab.model())) + " boxes";
        if (c.carrierCapacity != kUnboundedCapacity)
            name += ", carrier capacity " + std::to_string(c.carrierCapacity);
        return name;
    }
    return exampleName(c.exampleIndex);
}

}  // namespace lattirune

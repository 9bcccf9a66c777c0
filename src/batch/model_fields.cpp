#include "batch/model_fields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "model/number_text.h"

namespace lattirune::batch {

namespace {

template <typename T>
std::string text(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_floating_point_v<T>) {
        return formatRoundTrip(value);
    } else {
        return std::to_string(static_cast<long long>(value));
    }
}

template <auto Member>
std::string scalar(const ModelState& state) {
    return text(state.*Member);
}

// Live lengths of the arrays, kept within their room even when a count field
// holds something it never should.
int sites(const ModelState& state) { return siteCount(state); }
int sums(const ModelState& state) { return std::clamp<int>(state.sumHistoryCount, 0, kSumHistoryCapacity); }
int sticks(const ModelState&) { return kStickCount; }

template <auto Member, int (*Count)(const ModelState&)>
std::string array(const ModelState& state) {
    const auto& values = state.*Member;
    const int count = std::min<int>(Count(state), static_cast<int>(std::size(values)));
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        out += text(values[i]);
    }
    return out;
}

std::string frameFileName(const ModelState& state) {
    return std::string(state.frameFileName, strnlen(state.frameFileName, sizeof state.frameFileName));
}

using S = ModelState;

constexpr std::array kFields = {
    ModelField{"pointCount", scalar<&S::pointCount>},
    ModelField{"profile", array<&S::profile, sites>},
    ModelField{"nextProfile", array<&S::nextProfile, sites>},
    ModelField{"cells", array<&S::cells, sites>},
    ModelField{"stepsPerTick", scalar<&S::stepsPerTick>},
    ModelField{"tickCount", scalar<&S::tickCount>},
    ModelField{"coefA", scalar<&S::coefA>},
    ModelField{"coefB", scalar<&S::coefB>},
    ModelField{"coefC", scalar<&S::coefC>},
    ModelField{"kExponent", scalar<&S::kExponent>},
    ModelField{"nDivisor", scalar<&S::nDivisor>},
    ModelField{"flowSign", scalar<&S::flowSign>},
    ModelField{"smallCMode", scalar<&S::smallCMode>},
    ModelField{"dropA", scalar<&S::dropA>},
    ModelField{"dropB", scalar<&S::dropB>},
    ModelField{"dropC", scalar<&S::dropC>},
    ModelField{"allowNegative", scalar<&S::allowNegative>},
    ModelField{"discriminant", scalar<&S::discriminant>},
    ModelField{"adjustFactor", scalar<&S::adjustFactor>},
    ModelField{"startKExponent", scalar<&S::startKExponent>},
    ModelField{"verticalScale", scalar<&S::verticalScale>},
    ModelField{"baselineOffset", scalar<&S::baselineOffset>},
    ModelField{"sitePitch", scalar<&S::sitePitch>},
    ModelField{"penWidth", scalar<&S::penWidth>},
    ModelField{"canvasExtent", scalar<&S::canvasExtent>},
    ModelField{"previewPending", scalar<&S::previewPending>},
    ModelField{"stopTick", scalar<&S::stopTick>},
    ModelField{"arrivalWatch", scalar<&S::arrivalWatch>},
    ModelField{"trackInvariants", scalar<&S::trackInvariants>},
    ModelField{"totalSum", scalar<&S::totalSum>},
    ModelField{"sumHistory", array<&S::sumHistory, sums>},
    ModelField{"sumHistoryCount", scalar<&S::sumHistoryCount>},
    ModelField{"siteAvailable", array<&S::siteAvailable, sites>},
    ModelField{"randomCount", scalar<&S::randomCount>},
    ModelField{"randomAmplitude", scalar<&S::randomAmplitude>},
    ModelField{"constLevel", scalar<&S::constLevel>},
    ModelField{"stepLevel", scalar<&S::stepLevel>},
    ModelField{"stickSite", array<&S::stickSite, sticks>},
    ModelField{"stickHeight", array<&S::stickHeight, sticks>},
    ModelField{"recordTick", scalar<&S::recordTick>},
    ModelField{"frameWidth", scalar<&S::frameWidth>},
    ModelField{"frameHeight", scalar<&S::frameHeight>},
    ModelField{"frameFileName", frameFileName},
};

}  // namespace

std::span<const ModelField> modelFields() { return kFields; }

const ModelField* findModelField(std::string_view name) {
    for (const ModelField& field : kFields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

}  // namespace lattirune::batch

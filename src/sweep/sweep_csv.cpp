// A sweep as a CSV file that says how to repeat it.
#include <string>

#include "model/lattice.h"
#include "model/number_text.h"
#include "sweep/sweep_internal.h"

namespace lattirune {

namespace {

// The optional second axis is tested before it is read, so a sweep of one parameter compares with
// the first axis alone.
bool isVaried(const SweepRequest& request, SweepParameter parameter) {
    return request.first.parameter == parameter || (request.second && request.second->parameter == parameter);
}

double parameterValue(const ModelState& m, SweepParameter parameter) {
    switch (parameter) {
        case SweepParameter::Height1:
            return m.stickHeight[0];
        case SweepParameter::Height2:
            return m.stickHeight[1];
        case SweepParameter::CoefA:
            return m.coefA;
        case SweepParameter::CoefB:
            return m.coefB;
        case SweepParameter::CoefC:
            return m.coefC;
        case SweepParameter::KExponent:
            return m.kExponent;
        case SweepParameter::NDivisor:
            return m.nDivisor;
        case SweepParameter::PointCount:
            return m.pointCount;
        case SweepParameter::StepsPerTick:
            // Leaves the switch for the return below it, which gives the function a value on every
            // path.
            break;
    }
    return m.stepsPerTick;
}

std::string valueList(const SweepAxis& axis) {
    std::string text;
    for (const double value : axis.values) {
        if (!text.empty()) text += ' ';
        text += sweepValueText(axis.parameter, value);
    }
    return text;
}

std::string flag(bool on) { return on ? "1" : "0"; }

// The b (linear) or c (constant) the lattice steps with, which in the small-c
// form are 1/n and exp(-k) and not the coefficients listed as fixed: its value
// when every run shares it, else the rule that gives it run by run.
std::string usedCoefficient(const SweepRequest& request, const ModelState& m, bool linear) {
    // A dropped term comes before all else: it reads "off" even when its coefficient is one of the
    // varied parameters.
    if (linear ? m.dropB : m.dropC) return "off";
    const SweepParameter source = m.smallCMode
                                      ? (linear ? SweepParameter::NDivisor : SweepParameter::KExponent)
                                      : (linear ? SweepParameter::CoefB : SweepParameter::CoefC);
    // The source depends on the form. In the small-c form with n varied, the linear term has
    // NDivisor as its source and reads "1/n of each run", while the constant term, with k not
    // varied, still gets a number.
    if (isVaried(request, source)) {
        if (m.smallCMode) return linear ? "1/n of each run" : "exp(-k) of each run";
        return linear ? "b of each run" : "c of each run";
    }
    return formatRoundTrip(linear ? linearCoefficientUsed(m) : constantCoefficientUsed(m));
}

// The settings besides the nine parameters that decide a run.
void writeSettings(std::string& out, const Lab& lab, bool withProfile) {
    const ModelState& m = lab.model();
    // Each setting becomes one line of the same shape as the fixed parameters that sweepCsv
    // writes, for example "# fixed form = small-c".
    auto line = [&out](const std::string& name, const std::string& value) {
        out += "# fixed " + name + " = " + value + "\n";
    };
    line("form", m.smallCMode ? "small-c" : "normal");
    line("dropa", flag(m.dropA));
    line("dropb", flag(m.dropB));
    line("dropc", flag(m.dropC));
    line("flow", std::to_string(m.flowSign));
    line("negative", flag(m.allowNegative));
    line("watch", flag(m.arrivalWatch));
    line("tracking", flag(m.trackInvariants));
    // All sticks share one line as site:height pairs with blanks between them, so neither mark may
    // be used for anything else in it.
    std::string sticks;
    for (int k = 0; k < kStickCount; ++k) {
        if (k > 0) sticks += ' ';
        sticks += std::to_string(m.stickSite[k]) + ':' + std::to_string(m.stickHeight[k]);
    }
    line("sticks", sticks);
    // sweepCsv asks for the profile only with a current base. The other bases are set up again
    // from their kind and item, but a copied laboratory has no such recipe to name.
    if (withProfile) {
        std::string profile;
        // Stops at the model's site count, so entries of the profile beyond the sites in use are
        // not written.
        for (int i = 0; i < siteCount(m); ++i) {
            if (i > 0) profile += ' ';
            profile += formatRoundTrip(m.profile[i]);
        }
        line("profile", profile);
    }
}

}  // namespace

// Builds the whole text in memory: "#" lines that describe the request and its base, one line of
// column names, then a line for each row in the order given. Which optional columns appear depends
// on request and columns, never on the rows, so every line has the same layout.
std::string sweepCsv(const SweepRequest& request, std::span<const SweepRow> rows, SweepCsvColumns columns) {
    std::string out = "# lattirune sweep\n";
    out += "# base = " + sweepBaseWord(request.base) + "\n";
    out += "# vary " + std::string(sweepParameterWord(request.first.parameter)) + " = " +
           valueList(request.first) + "\n";
    // The second axis has a line of its own because its values combine with each value of the
    // first.
    if (request.second) {
        out += "# vary2 " + std::string(sweepParameterWord(request.second->parameter)) + " = " +
               valueList(*request.second) + "\n";
    }
    out += "# limit = " + std::to_string(request.stepLimit) + "\n";
    out += "# site = " + std::to_string(request.watchedSite) + "\n";

    // The base as it is before any value is applied: what the runs share.
    const bool current = request.base.kind == SweepBaseKind::Current;
    // A current base is a pointer that may be null, and setUpBase would read through it. Without a
    // snapshot the fixed and used lines are left out and the rest is still written.
    if (!current || request.base.snapshot) {
        // The empty heights leave the set-up's sticks at their own heights. The laboratory is a
        // separate one, so nothing here changes the one the request names.
        const Lab base = sweep_detail::setUpBase(request, {});
        for (const SweepParameter parameter : sweepParameters()) {
            // A varied parameter already has its values in a vary line; a fixed line would give it
            // a second, contradictory value.
            if (isVaried(request, parameter)) continue;
            out += "# fixed " + std::string(sweepParameterWord(parameter)) + " = " +
                   sweepValueText(parameter, parameterValue(base.model(), parameter)) + "\n";
        }
        writeSettings(out, base, current);
        out += "# used b = " + usedCoefficient(request, base.model(), true) + "\n";
        out += "# used c = " + usedCoefficient(request, base.model(), false) + "\n";
    }
    out += "# soliton tracking = " + std::string(request.trackSpeeds ? "on" : "off") + "\n";

    // Only a cancelled sweep lists fewer rows than its runs; the file says
    // so, or it would pass for the whole sweep.
    const std::size_t runs =
        request.first.values.size() * (request.second ? request.second->values.size() : 1);
    // With 3 first values and 4 second ones there are 12 runs, so 7 rows give "# interrupted after
    // 7 of 12 runs". A complete sweep gets no such line.
    if (rows.size() < runs)
        out +=
            "# interrupted after " + std::to_string(rows.size()) + " of " + std::to_string(runs) + " runs\n";

    const bool measures = columns == SweepCsvColumns::Measures;
    // The names must keep the order and the conditions of the row loop below: value2 depends on
    // the second axis, the measures on columns, and speeds on both measures and trackSpeeds. A
    // change to one side needs the same change on the other.
    out += request.second ? "value,value2,steps,end" : "value,steps,end";
    if (measures) {
        // The six peak names are fixed here, while the loop below writes as many values as
        // row.peaks holds; the two counts have to agree.
        out += ",sum,peak1,peak2,peak3,peak4,peak5,peak6";
        if (request.trackSpeeds) out += ",speeds";
    }
    out += '\n';

    for (const SweepRow& row : rows) {
        out += sweepValueText(request.first.parameter, row.value);
        if (request.second) out += ',' + sweepValueText(request.second->parameter, row.value2);
        out += ',' + std::to_string(row.steps) + ',' + std::string(sweepEndWord(row.end));
        if (measures) {
            out += ',' + formatRoundTrip(row.finalSum);
            // Each value brings its own leading comma, so the line never ends in a stray
            // separator.
            for (const double peak : row.peaks) out += ',' + formatRoundTrip(peak);
            if (request.trackSpeeds) {
                out += ',';
                // The number of speeds can differ from run to run, so they share one column,
                // parted by blanks. A run without tracks leaves the cell empty but keeps its
                // comma.
                for (std::size_t i = 0; i < row.trackSpeeds.size(); ++i) {
                    if (i > 0) out += ' ';
                    out += formatRoundTrip(row.trackSpeeds[i]);
                }
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace lattirune

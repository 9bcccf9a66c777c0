// The lattice's own solitary waves as an experiment: computed for the
// equation the laboratory steps and placed on the ring.
#include <cmath>
#include <string>

#include "lab/lab.h"

namespace lattirune {

// Each refusal returns before the profile, the sum history or the remembered wave is touched, so a
// failed call leaves the running experiment as it was.
Outcome Lab::placeSolitaryWave(double amplitude, double position, double background) {
    Call call(*this);
    const char* caption = "Solitary wave";
    const int n = siteCount(m_model);
    if (m_controls.boxBallMode) {
        refuse(caption, "A solitary wave travels on the lattice; box-ball mode is on.");
        return call.done();
    }
    // NaN makes both range comparisons false, so only the isfinite test stops it. Fractions are
    // allowed: with N = 100, 99.5 passes and 100 is refused.
    if (!std::isfinite(position) || position < 0.0 || position >= double(n)) {
        refuse(caption, "position must be a site from 0 to below N = " + std::to_string(n) + ".");
        return call.done();
    }
    const WaveSolve solve = SolveSolitaryWave(WaveEquationOf(m_model, background), amplitude);
    if (!solve.found) {
        refuse(caption, solve.error + "\nThe profile stays as it was.");
        return call.done();
    }
    const std::vector<double> values = solve.wave.sites(n, position);
    std::copy(values.begin(), values.end(), m_model.profile.data());
    beginExperiment();
    // Must follow beginExperiment(), which resets m_placedWave; set earlier, the record of this
    // wave would be lost.
    m_placedWave = PlacedWave{solve.wave, position};
    makeReady();
    requestPreview();
    return call.done();
}

}  // namespace lattirune

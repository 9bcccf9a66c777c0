"""Solitary waves of the lattice map from Python."""

import math

import numpy as np
import pytest

import lattirune

# "4) Make 6 solitons": b = 1/n with n = 21, c = exp(-k) with k = 20, no a term.
SIX = dict(a=0.0, b=1.0 / 21.0, c=math.exp(-20.0), terms=("b", "c"))


def kvm_speed(z0, b, height):
    """The lattice ODE soliton's speed b z0 sinh(2 kappa) / kappa for its peak height above z0."""
    low, high = 0.0, 50.0
    for _ in range(200):
        kappa = 0.5 * (low + high)
        peak = z0 * (math.cosh(1.5 * kappa) / math.cosh(0.5 * kappa)) ** 2 - z0
        low, high = (kappa, high) if peak < height else (low, kappa)
    return b * z0 * math.sinh(2.0 * kappa) / kappa


def test_a_wave_steps_into_itself_shifted_by_its_speed():
    wave = lattirune.solitary_wave(1.0, **SIX)
    assert wave.amplitude == 1.0
    assert wave.speed > 0.0
    # One lattice step of the sampled wave is the wave moved on by its speed,
    # at every phase of the sampling.
    b, c = SIX["b"], SIX["c"]
    for center in (40.0, 40.3, 40.71):
        y = wave.sample(80, center)
        assert y.shape == (80,)
        assert abs(int(np.argmax(y)) - center) <= 0.5
        stepped = y + (b * y + c) * (np.roll(y, 1) - np.roll(y, -1))
        assert np.max(np.abs(stepped - wave.sample(80, center + wave.speed))) < 1e-6


def test_small_steps_approach_the_ode_soliton():
    # P = eps (y + z0): the speed per unit of eps tends to the ODE soliton's.
    z0 = 0.05
    errors = []
    for eps in (0.04, 0.02):
        wave = lattirune.solitary_wave(1.0, a=0.0, b=eps, c=eps * z0)
        exact = kvm_speed(z0, 1.0, 1.0)
        errors.append(abs(wave.speed / eps - exact) / exact)
    assert errors[1] < 0.6 * errors[0]
    assert errors[1] < 0.02


def test_terms_and_flow_sign_choose_the_equation():
    on = lattirune.solitary_wave(0.5, a=0.0, b=1.0 / 21.0, c=math.exp(-20.0))
    # An a left out of terms is not used, whatever its value.
    off = lattirune.solitary_wave(0.5, a=7.0, b=1.0 / 21.0, c=math.exp(-20.0), terms=("b", "c"))
    assert off.speed == pytest.approx(on.speed, rel=1e-9)
    reversed_flow = lattirune.solitary_wave(0.5, flow_sign=-1, **SIX)
    # The mirror image, up to the solver's accuracy (its grid is not mirrored).
    assert reversed_flow.speed == pytest.approx(-on.speed, rel=1e-7)


def test_a_family_gives_speeds_and_nan_where_there_is_no_wave():
    speeds = lattirune.solitary_wave_family([0.26, 1.0, 2.25], **SIX)
    assert speeds.shape == (3,)
    assert np.all(np.diff(speeds) > 0.0)
    assert speeds[1] == pytest.approx(lattirune.solitary_wave(1.0, **SIX).speed, rel=1e-9)
    # Without the c term the level 0 carries no wave.
    none = lattirune.solitary_wave_family([1.0], a=0.0, b=0.05, c=0.0)
    assert math.isnan(none[0])


@pytest.mark.parametrize(
    "call, named",
    [
        (lambda: lattirune.solitary_wave(0.0, **SIX), "amplitude"),
        (lambda: lattirune.solitary_wave(-1.0, **SIX), "amplitude"),
        (lambda: lattirune.solitary_wave(1.0, flow_sign=2, **SIX), "flow_sign"),
        (lambda: lattirune.solitary_wave(1.0, a=0.0, b=0.05, c=0.0), "P(background)"),
        (lambda: lattirune.solitary_wave(1.0, a=0.0, b=0.05, c=0.01, terms=("b", "x")), "terms"),
        (lambda: lattirune.solitary_wave_family([1.0, -2.0], **SIX), "amplitudes"),
        (lambda: lattirune.solitary_wave(1.0, **SIX).sample(0, 1.0), "points"),
        (lambda: lattirune.Lab().place_solitary_wave(1.0, 1e6), "position"),
    ],
)
def test_wrong_input_raises_naming_the_argument(call, named):
    with pytest.raises(ValueError, match=named.replace("(", r"\(").replace(")", r"\)")):
        call()


def test_a_lab_places_the_wave_of_its_own_equation():
    lab = lattirune.Lab()
    lab.run_example("4) Make 6 solitons")
    wave = lab.place_solitary_wave(1.0, 20.5)
    assert wave.speed == pytest.approx(lattirune.solitary_wave(1.0, **SIX).speed, rel=1e-9)
    assert np.array_equal(lab.profile, wave.sample(len(lab.profile), 20.5))

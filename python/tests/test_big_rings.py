"""Rings of any size: a million sites stepped from Python, on one core and on all."""

import numpy as np
import pytest

import lattirune
from recorded_runs import assert_same_bits

MILLION = 1_000_000


def reference_steps(y, steps, a, b, c, sign, clamp):
    """The lattice equation y(n) += s*P(y(n))*(y(n-1) - y(n+1)) on a ring,
    P(y) = a*y*y + b*y + c, every site from the old row. Each numpy operation
    below is one IEEE operation per site, in this order: ((a*y)*y + b*y) + c,
    times s, times the difference, added to y; then values not >= 0 become 0
    when the clamp is on (a NaN too)."""
    y = np.array(y, dtype=np.float64)
    for _ in range(steps):
        left = np.roll(y, 1)  # y(n-1), site N-1 for site 0
        right = np.roll(y, -1)  # y(n+1), site 0 for site N-1
        factor = sign * (((a * y) * y + b * y) + c)
        y = y + factor * (left - right)
        if clamp:
            y = np.where(y >= 0.0, y, 0.0)
    return y


def prepared(points, profile, steps, threads=0, a=1.001, b=0.01, c=0.612, sign=1, clamp=True):
    lab = lattirune.Lab()
    lab.points = points
    lab.a, lab.b, lab.c = a, b, c
    lab.flow_sign = sign
    lab.clamp = clamp
    lab.stop_tick = 2**31 - 1
    lab.steps_per_tick = steps
    lab.step_threads = threads
    lab.tick()  # the start-up preview
    lab.profile = profile
    lab.go()
    return lab


def random_profile(points, seed):
    """A gas of pulses: one site in two hundred up to 0.9, the rest 0. Its sum
    stays well below 10000, where the blow-up warning would end the run."""
    rng = np.random.default_rng(seed)
    return np.where(rng.random(points) < 0.005, rng.uniform(0.0, 0.9, points), 0.0)


CASES = [
    # points, steps, threads, equation
    (MILLION, 12, 0, dict()),
    (MILLION, 12, 1, dict()),
    (100_003, 9, 3, dict(a=0.7, b=-0.25, c=0.05, sign=-1, clamp=False)),
    (250_001, 5, 7, dict(a=2.5, b=-1.5, c=0.2, clamp=True)),
]


@pytest.mark.parametrize("points, steps, threads, equation", CASES)
def test_a_big_ring_steps_as_the_plain_equation_does(points, steps, threads, equation):
    start = random_profile(points, seed=points + steps)
    lab = prepared(points, start, steps, threads, **equation)
    assert lab.tick(1) == 1
    assert lab.tick_count == steps
    defaults = dict(a=1.001, b=0.01, c=0.612, sign=1, clamp=True)
    defaults.update(equation)
    expected = reference_steps(start, steps, **defaults)
    assert_same_bits(lab.profile, expected)
    if defaults["clamp"]:
        with np.errstate(over="ignore", invalid="ignore"):  # unclamped, negative values may run away
            unclamped = reference_steps(start, steps, **dict(defaults, clamp=False))
        assert (unclamped < 0.0).any()  # the clamp had work to do


def test_one_core_and_every_core_give_the_same_bits():
    start = random_profile(MILLION, seed=4)
    rows = []
    for threads in (1, 0, 2, 5):
        lab = prepared(MILLION, start, 7, threads, c=0.001)  # a small c keeps the sum below 10000
        lab.tick(3)  # three ticks of seven steps
        assert lab.tick_count == 21
        rows.append(lab.profile)
    for row in rows[1:]:
        assert_same_bits(row, rows[0])


def test_a_ring_grows_shrinks_and_keeps_its_sites_within_the_capacity():
    lab = lattirune.Lab()
    lab.points = 1000
    lab.profile = np.arange(1000) * 0.001
    lab.points = 2 * MILLION
    grown = lab.profile
    assert grown.shape == (2 * MILLION,)
    assert_same_bits(grown[:1000], np.arange(1000) * 0.001)
    assert not grown[1000:].any()  # new sites start at 0
    lab.points = 20
    assert_same_bits(lab.profile, np.arange(20) * 0.001)


def test_a_big_ring_is_no_data_cfg_but_an_experiment_file_holds_it(tmp_path):
    points = 150_000
    start = random_profile(points, seed=9)
    lab = prepared(points, start, 3)
    state_file = tmp_path / "data.cfg"
    state_file.write_bytes(b"kept")
    with pytest.raises(ValueError, match="does not fit data.cfg.*experiment"):
        lab.save(state_file)
    assert state_file.read_bytes() == b"kept"

    lab.save_experiment(tmp_path / "big.json", note="a wide ring")
    other = lattirune.Lab()
    assert other.load_experiment(tmp_path / "big.json") == "a wide ring"
    assert other.points == points
    assert_same_bits(other.profile, start)


@pytest.mark.parametrize("points", [0, lattirune.LARGEST_RING + 1])
def test_points_outside_the_largest_ring_are_refused(points):
    lab = lattirune.Lab()
    before = lab.points
    with pytest.raises(ValueError, match=f"1 ... {lattirune.LARGEST_RING}, got {points}"):
        lab.points = points
    assert lab.points == before

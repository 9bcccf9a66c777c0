"""Box-ball rows of any length: lattirune.box_ball_step and lattirune.soliton_content."""

import numpy as np
import pytest

import lattirune


# --- References written from the rules -----------------------------------------


def carrier_lap(row, load, capacity):
    """One pass of the carrier: it picks up a ball when it has room and drops
    one at an empty box when it carries any. Returns the new row and the load
    it leaves with."""
    new = list(row)
    for i, cell in enumerate(row):
        if cell and load < capacity:
            new[i], load = 0, load + 1
        elif not cell and load > 0:
            new[i], load = 1, load - 1
    return new, load


def plain_step(row, capacity=None, periodic=False):
    capacity = len(row) + 1 if capacity is None else capacity
    if not periodic:
        return carrier_lap(row, 0, capacity)[0]
    # The periodic carrier comes back from its lap with the load it set out with.
    load, seen = 0, set()
    while load not in seen:
        seen.add(load)
        _, after = carrier_lap(row, load, capacity)
        if after == load:
            return carrier_lap(row, load, capacity)[0]
        load = after
    raise AssertionError("no periodic carrier")


def classic_step(row):
    """Each ball, leftmost first, moves to the first empty box on its right
    or leaves the row."""
    row = list(row)
    for p in [i for i, cell in enumerate(row) if cell]:
        row[p] = 0
        q = next((q for q in range(p + 1, len(row)) if not row[q]), None)
        if q is not None:
            row[q] = 1
    return row


def eliminated(row):
    """The content by the 10-elimination: each round removes every "10"."""
    word = "".join("1" if cell else "0" for cell in row)
    word += "0" * (word.count("1") + 1)
    removed = []
    while "10" in word:
        removed.append(word.count("10"))
        word = word.replace("10", "")
    lengths = []
    for j, count in enumerate(removed):
        longer = removed[j + 1] if j + 1 < len(removed) else 0
        lengths += [j + 1] * (count - longer)
    return lengths


def runs_of(row):
    runs, kind = [0], 1
    for cell in row:
        if cell != kind:
            runs.append(0)
            kind = cell
        runs[-1] += 1
    return runs


def random_row(rng, boxes):
    longest = int(rng.integers(1, 40))
    cells = []
    while len(cells) < boxes:
        cells += [int(rng.integers(0, 2))] * int(rng.integers(1, longest + 1))
    return np.array(cells[:boxes], dtype=np.uint8)


# --- box_ball_step -----------------------------------------------------------------


def test_steps_agree_with_the_carrier_rule_on_random_rows():
    rng = np.random.default_rng(24)
    for trial in range(300):
        row = random_row(rng, int(rng.integers(1, 300)))
        capacity = [None, 1, 2, 3, 7, 8, 9, 40, 70][trial % 9]
        periodic = trial % 2 == 1
        if periodic:
            while 2 * row.sum() >= len(row):
                row[rng.integers(len(row))] = 0
        steps = int(rng.integers(0, 4))
        expected = list(row)
        for _ in range(steps):
            expected = plain_step(expected, capacity, periodic)
        before = row.copy()
        stepped = lattirune.box_ball_step(row, steps=steps, capacity=capacity, periodic=periodic)
        assert stepped.dtype == np.uint8 and stepped.shape == row.shape
        np.testing.assert_array_equal(stepped, expected, err_msg=f"trial {trial}")
        np.testing.assert_array_equal(row, before)  # a new array; the argument is left alone
        if capacity is None and not periodic and steps == 1:
            np.testing.assert_array_equal(stepped, classic_step(row))


@pytest.mark.parametrize("dtype", [bool, np.int8, np.uint16, np.int32, np.int64, np.float32, np.float64])
def test_any_array_of_zeros_and_ones(dtype):
    row = np.array([1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0])
    expected = plain_step(list(row))
    np.testing.assert_array_equal(lattirune.box_ball_step(row.astype(dtype)), expected)
    # Not contiguous: every other box of a longer row.
    wide = np.zeros(2 * len(row), dtype=dtype)
    wide[::2] = row
    np.testing.assert_array_equal(lattirune.box_ball_step(wide[::2]), expected)
    np.testing.assert_array_equal(lattirune.box_ball_step(list(row)), expected)


def test_a_long_soliton_crosses_a_million_boxes():
    for capacity, periodic in [(None, False), (300, False), (None, True), (300, True)]:
        row = np.zeros(1_000_003, dtype=np.uint8)
        row[1000:6000] = 1
        speed = 5000 if capacity is None else capacity
        steps = 250 if periodic else 150  # round the ring once at speed 5000
        stepped = lattirune.box_ball_step(row, steps=steps, capacity=capacity, periodic=periodic)
        expected = np.zeros_like(row)
        expected[(np.arange(1000, 6000) + speed * steps) % len(row)] = 1
        np.testing.assert_array_equal(stepped, expected, err_msg=f"capacity {capacity}, periodic {periodic}")


def test_balls_past_the_last_box_leave_the_open_row():
    row = np.array([0, 0, 1, 1, 1, 0], dtype=np.uint8)
    np.testing.assert_array_equal(lattirune.box_ball_step(row), [0, 0, 0, 0, 0, 1])
    np.testing.assert_array_equal(lattirune.box_ball_step(row, capacity=2), [0, 0, 0, 0, 1, 1])
    assert lattirune.box_ball_step(row, steps=2).sum() == 0


# --- soliton_content -------------------------------------------------------------


def test_content_agrees_with_the_elimination():
    rng = np.random.default_rng(7)
    for trial in range(400):
        row = random_row(rng, int(rng.integers(0, 250)))
        expected = eliminated(row)
        content = lattirune.soliton_content(row)
        assert content.dtype == np.int64
        assert list(content) == expected, trial
        assert list(lattirune.soliton_content(runs=runs_of(row))) == expected, trial
        assert lattirune.soliton_content(row, sum_of_squares=True) == sum(k * k for k in expected)


def test_content_of_huge_runs():
    # Blocks of k balls followed by at least k empty boxes are solitons of length k.
    lengths = [3, 10**12, 7, 2**40 + 5, 1]
    runs = np.array([x for k in lengths for x in (k, k)], dtype=np.int64)
    assert list(lattirune.soliton_content(runs=runs)) == sorted(lengths)
    # Beyond 64 bits: the sum of squares is a Python int.
    big = 3 * 10**9
    assert lattirune.soliton_content(runs=[big, big, big, big], sum_of_squares=True) == 2 * big * big


# --- Wrong arguments -----------------------------------------------------------------


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: lattirune.box_ball_step(np.array([0, 2, 1])), ValueError, "row[1] is 2"),
        (lambda: lattirune.box_ball_step(np.array([0.5, 1.0])), ValueError, "row[0] is 0.5"),
        (lambda: lattirune.box_ball_step(np.zeros((2, 3))), ValueError, "row must be a 1-D array"),
        (lambda: lattirune.box_ball_step(np.array(["1", "0"])), TypeError, "row must be 0 and 1"),
        (lambda: lattirune.box_ball_step([1, 0, 0], capacity=0), ValueError, "capacity must be at least 1"),
        (lambda: lattirune.box_ball_step([1, 0, 0], capacity=-2**70), ValueError, "capacity must be at least 1"),
        (lambda: lattirune.box_ball_step([1, 0, 0], capacity=2.0), TypeError, "capacity must be an int"),
        (lambda: lattirune.box_ball_step([1, 0, 0], steps=-1), ValueError, "steps must be 0 or more"),
        (lambda: lattirune.box_ball_step([1, 1, 0, 0], periodic=True), ValueError, "row: A ring step needs"),
        (lambda: lattirune.soliton_content(np.array([1, -1])), ValueError, "row[1] is -1"),
        (lambda: lattirune.soliton_content(np.ones((2, 2))), ValueError, "row must be a 1-D array"),
        (lambda: lattirune.soliton_content(runs=[3, -1, 2]), ValueError, "runs[1] is -1"),
        (lambda: lattirune.soliton_content(runs=[1.5, 2]), TypeError, "runs must be integers"),
        (lambda: lattirune.soliton_content(runs=np.ones((2, 2), dtype=int)), ValueError, "runs must be a 1-D"),
        (lambda: lattirune.soliton_content(runs=[2**63 - 1, 1]), ValueError, "runs: the runs add up"),
        (lambda: lattirune.soliton_content(), ValueError, "either row or runs"),
        (lambda: lattirune.soliton_content([1, 0], runs=[1, 1]), ValueError, "either row or runs"),
    ],
)
def test_wrong_arguments_are_named(call, error, words):
    with pytest.raises(error, match=None) as raised:
        call()
    assert words in str(raised.value)


def test_empty_rows():
    assert lattirune.box_ball_step(np.zeros(0, dtype=np.uint8)).shape == (0,)
    assert list(lattirune.soliton_content([])) == []
    assert list(lattirune.soliton_content(runs=[])) == []
    assert lattirune.soliton_content(runs=[], sum_of_squares=True) == 0

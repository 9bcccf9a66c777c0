"""Runs through Python against the runs recorded from the laboratory's window,
the same files the engine's own test compares with, bit for bit."""

import numpy as np
import pytest

import lattirune
from recorded_runs import assert_same_bits, numbers, read_golden

PATTERN_ACTIONS = ["N2X11", "N3X11", "N4X311", "N4X32", "N4X31", "x1", "N4X3X2X11"]


def run_as_recorded(lab):
    """What the recording did after setting up: the preview tick, "Go" if it
    could be pressed, then up to 1000 ticks."""
    lab.tick()
    go_ignored = not lab.go_enabled
    if not go_ignored:
        lab.go()
    lab.tick(1000)
    return go_ignored


def assert_as_recorded(lab, recorded, go_ignored):
    assert go_ignored == recorded["go_ignored"]
    assert lab.tick_count == int(recorded["tickCount"])
    assert lab.points == int(recorded["pointCount"])
    assert_same_bits(lab.profile, numbers(recorded["profile"]))
    np.testing.assert_array_equal(lab.cells, numbers(recorded["cells"]).astype(np.uint8))
    assert lab.sum_history.size == int(recorded["sumHistoryCount"])
    assert_same_bits(lab.sum_history, numbers(recorded["sumHistory"]))
    assert_same_bits([lab.total_sum], [float(recorded["totalSum"])])
    assert lab.shown_steps == int(recorded["Label5"])
    assert (lab.go_enabled, lab.stop_enabled, lab.running) == tuple(
        recorded[name] == "1" for name in ("Button7.enabled", "Button2.enabled", "Timer1.enabled"))


@pytest.mark.parametrize("item", range(1, 17))
def test_every_example_runs_as_in_the_window(item):
    lab = lattirune.Lab()
    lab.select_example(item)
    go_ignored = run_as_recorded(lab)
    assert_as_recorded(lab, read_golden(f"example{item}.txt"), go_ignored)


def test_an_example_chosen_by_name_is_the_one_of_its_number():
    by_number = lattirune.Lab()
    by_number.select_example(6)
    by_name = lattirune.Lab()
    by_name.select_example("4) Make 6 solitons")
    for lab in (by_number, by_name):
        run_as_recorded(lab)
    assert by_name.example == 6
    assert_same_bits(by_name.profile, by_number.profile)


@pytest.mark.parametrize("pattern", range(len(PATTERN_ACTIONS)))
def test_every_box_ball_pattern_runs_as_in_the_window(pattern):
    lab = lattirune.Lab()
    lab.box_ball_mode = True
    lab.tick()
    lab.run_pattern(PATTERN_ACTIONS[pattern])
    go_ignored = run_as_recorded(lab)
    assert_as_recorded(lab, read_golden(f"pattern_{PATTERN_ACTIONS[pattern]}.txt"), go_ignored)


@pytest.mark.parametrize("pair", [False, True], ids=["det time", "det time (2)"])
def test_travel_time_set_ups_arrive_after_4962_steps(pair):
    lab = lattirune.Lab()
    lab.set_up_travel_time(pair=pair)
    assert lab.running
    lab.tick(10_000)
    assert lab.stop_reason == "arrival"
    assert lab.shown_steps == 4962
    # The arriving tick still takes its step.
    assert lab.tick_count == 4963

    assert lattirune.Lab().travel_time(195, 211 if pair else None) == 4962


def test_travel_time_counts_from_its_set_up_on_a_used_laboratory():
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.tick()
    lab.go()
    lab.tick(700)
    assert lab.travel_time() == 4962
    assert lab.travel_time() == 4962


def test_travel_time_of_other_heights_is_what_the_sweep_measures():
    heights = [120, 195, 260]
    measured = [lattirune.Lab().travel_time(height) for height in heights]
    swept = lattirune.sweep("dettime", "height1", heights)
    assert [(height, steps, "arrival") for height, steps in zip(heights, measured)] == swept
    # Taller pulses are faster.
    assert measured[0] > measured[1] > measured[2]


def test_a_pulse_too_low_to_be_seen_never_arrives():
    lab = lattirune.Lab()
    # A height of 0 leaves the ring empty and the arrival threshold at 0,
    # which y(25) never exceeds: the run goes on to the set-up's step limit.
    assert lab.travel_time(0) is None
    assert lab.stop_reason == "step_limit"

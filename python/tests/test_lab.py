"""The Lab object: its arrays, its attributes, its errors and its files."""

import copy
import gc
import inspect
import subprocess
import sys

import numpy as np
import pytest

import lattirune
from recorded_runs import assert_same_bits


def solitons(ticks=300):
    """ "4) Make 6 solitons" (50 sites) after its preview, "Go" and some ticks."""
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.tick()
    lab.go()
    lab.tick(ticks)
    return lab


# --- Arrays ---------------------------------------------------------------------


def test_arrays_outlive_their_laboratory_unchanged():
    lab = solitons()
    expected = solitons()
    arrays = {"profile": lab.profile, "cells": lab.cells, "sum_history": lab.sum_history}
    del lab
    gc.collect()
    # Whatever reuses the memory now must not show through the arrays.
    scribble = [solitons(500) for _ in range(3)]
    for name, array in arrays.items():
        np.testing.assert_array_equal(array, getattr(expected, name), err_msg=name)
    assert arrays["profile"].dtype == np.float64 and arrays["profile"].shape == (50,)
    assert arrays["cells"].dtype == np.uint8 and arrays["cells"].shape == (50,)
    assert arrays["sum_history"].shape == (300,)
    assert scribble


def test_writing_to_an_array_leaves_the_laboratory_alone():
    lab = solitons()
    before = lab.profile
    profile = lab.profile
    profile[:] = 7.0
    lab.sum_history[:] = 7.0
    assert_same_bits(lab.profile, before)
    assert not np.any(lab.sum_history == 7.0)


def test_assigned_profile_and_cells_are_what_the_next_tick_starts_from():
    lab = solitons(0)
    ramp = np.linspace(0.0, 0.49, 50)
    lab.profile = ramp
    assert_same_bits(lab.profile, ramp)
    lab.tick()
    assert lab.sum_history[-1] == ramp.sum()  # the tick's sum is of the assigned profile
    assert not np.array_equal(lab.profile, ramp)  # and the tick stepped from it

    lab.cells = [1, 0] * 25
    np.testing.assert_array_equal(lab.cells, [1, 0] * 25)


def test_a_longer_ring_takes_a_longer_profile():
    lab = lattirune.Lab()
    lab.points = 1024
    assert lab.points == 1024 and lab.profile.shape == (1024,)
    ramp = np.arange(1024) * 1e-3
    lab.profile = ramp
    assert_same_bits(lab.profile, ramp)
    lab.points = 150  # within the typed range
    assert lab.points == 150 and lab.profile.shape == (150,)


# --- Wrong input ------------------------------------------------------------------

WRONG_INPUT = [
    ("points 0", lambda lab: setattr(lab, "points", 0), ValueError, "points must be within 1 ... 67108864, got 0"),
    ("points 2**26 + 1", lambda lab: setattr(lab, "points", 2**26 + 1), ValueError, "got 67108865"),
    ("points beyond 64 bits", lambda lab: setattr(lab, "points", 2**70), TypeError, ""),
    ("points as a fraction", lambda lab: setattr(lab, "points", 30.5), TypeError, ""),
    ("example 17", lambda lab: lab.select_example(17), ValueError, "within 0 ... 16"),
    ("example -1", lambda lab: lab.select_example(-1), ValueError, "got -1"),
    ("example beyond 64 bits", lambda lab: lab.select_example(2**70), ValueError, "example"),
    ("pattern beyond 64 bits", lambda lab: lab.run_pattern(-(2**70)), ValueError, "pattern"),
    ("run example 17", lambda lab: lab.run_example(17), ValueError, "within 0 ... 16"),
    ("unknown example", lambda lab: lab.select_example("9) Nothing"), KeyError, "9) Nothing"),
    ("example as a list", lambda lab: lab.select_example([6]), TypeError, "list"),
    ("unknown pattern", lambda lab: lab.run_pattern("N9X9"), KeyError, "N9X9"),
    ("pattern 7", lambda lab: lab.run_pattern(7), ValueError, "within 0 ... 6"),
    ("profile too short", lambda lab: setattr(lab, "profile", np.zeros(49)), ValueError,
     "shape (50,) for points = 50; got shape (49,)"),
    ("profile of two rows", lambda lab: setattr(lab, "profile", np.zeros((2, 50))), ValueError, "got shape (2, 50)"),
    ("profile of words", lambda lab: setattr(lab, "profile", ["a"] * 50), TypeError, "array of numbers"),
    ("cells not 0 or 1", lambda lab: setattr(lab, "cells", [0.5] * 50), ValueError, "cell 0 is 0.5"),
    ("unknown builder action", lambda lab: lab.build("explode"), KeyError, "'clear'"),
    ("unknown tool", lambda lab: lab.apply_tool("sharpen"), KeyError, "'smooth_100'"),
    ("unknown term", lambda lab: lab.coefficient_button("d", "negate"), KeyError, "'a', 'b' or 'c'"),
    ("unknown coefficient action", lambda lab: lab.coefficient_button("a", "square"), KeyError, "'zero_discriminant'"),
    ("negative tick count", lambda lab: lab.tick(-1), ValueError, "count must be 0 or more"),
    ("flow sign 0", lambda lab: setattr(lab, "flow_sign", 0), ValueError, "1 or -1"),
    ("adjust factor 3", lambda lab: setattr(lab, "adjust_factor", 3.0), ValueError, "1.01, 1.1 or 2"),
    ("a not finite", lambda lab: setattr(lab, "a", float("nan")), ValueError, "finite"),
    ("k beyond 32 bits", lambda lab: setattr(lab, "k", 2**31), ValueError, "32 bits"),
    ("negative steps per tick", lambda lab: setattr(lab, "steps_per_tick", -1), ValueError, "0 or more"),
    ("stick 6", lambda lab: lab.set_stick(6, 0, 100), ValueError, "0 ... 5"),
    ("stick site 1024", lambda lab: lab.set_stick(0, 1024, 100), ValueError, "-1 (no stick)"),
    ("read-only tick count", lambda lab: setattr(lab, "tick_count", 5), AttributeError, ""),
    ("carrier capacity 0", lambda lab: setattr(lab, "carrier_capacity", 0), ValueError, "at least 1 ball, not 0"),
    ("carrier capacity as text", lambda lab: setattr(lab, "carrier_capacity", "3"), TypeError, ""),
    ("a row with a letter", lambda lab: lab.enter_row("10a1"), ValueError, "The character 3 ('a') is not a box"),
    ("an empty row", lambda lab: lab.enter_row(""), ValueError, "The text is empty"),
    ("negative travel-time height", lambda lab: lab.travel_time(-5), ValueError, "height1 must be 0 or more, got -5"),
]


@pytest.mark.parametrize("action, error, words", [row[1:] for row in WRONG_INPUT], ids=[row[0] for row in WRONG_INPUT])
def test_wrong_input_raises_and_changes_nothing(action, error, words):
    lab = solitons(50)
    before = lab.copy()
    with pytest.raises(error) as raised:
        action(lab)
    assert words in str(raised.value)
    assert_same_bits(lab.profile, before.profile)
    assert (lab.points, lab.a, lab.k, lab.tick_count, lab.example) == (
        before.points, before.a, before.k, before.tick_count, before.example)


def test_a_file_that_is_no_state_file_is_refused_and_changes_nothing(tmp_path):
    lab = solitons(50)
    before = lab.profile
    short = tmp_path / "short.cfg"
    short.write_bytes(b"\x1e\x00\x00\x00")
    with pytest.raises(ValueError, match="short.cfg was not loaded"):
        lab.load(short)
    with pytest.raises(OSError, match="could not be loaded"):
        lab.load(tmp_path / "missing.cfg")
    with pytest.raises(OSError, match="could not be saved"):
        lab.save(tmp_path / "no such folder" / "data.cfg")
    assert_same_bits(lab.profile, before)


# --- Attributes and actions -------------------------------------------------------


def test_parameters_read_back_what_was_set():
    lab = lattirune.Lab()
    settings = {"a": 0.5, "b": -0.25, "c": 0.125, "k": 33, "n": 7, "points": 77, "steps_per_tick": 12,
                "stop_tick": 5000, "small_c_mode": True, "drop_b": True, "flow_sign": -1, "clamp": False,
                "adjust_factor": 2.0, "const_level": 0.25, "step_level": 0.5, "random_amplitude": 20.0,
                "random_count": 9}
    for name, value in settings.items():
        setattr(lab, name, value)
    assert {name: getattr(lab, name) for name in settings} == settings
    assert lab.discriminant == pytest.approx(-0.25 * -0.25 - 4 * 0.5 * 0.125, abs=0.001) or lab.discriminant == 0


def test_the_start_up_state_is_the_window_s():
    lab = lattirune.Lab()
    assert (lab.a, lab.k, lab.points, lab.steps_per_tick) == (1.001, 30, 30, 1)
    assert not (lab.go_enabled or lab.stop_enabled or lab.running)
    assert lab.example is None and lab.stop_reason is None
    assert lab.sticks[0] == (10, 50)
    # Nothing is delivered without a run or a preview.
    assert lab.tick(5) == 0


def test_coefficient_buttons_work_on_the_equation():
    lab = lattirune.Lab()
    lab.a, lab.b, lab.c = 1.0, 0.5, 0.1
    lab.coefficient_button("a", "negate")
    assert lab.a == -1.0
    lab.adjust_factor = 2.0
    lab.coefficient_button("b", "multiply")
    assert lab.b == 1.0
    lab.coefficient_button("c", "zero_discriminant")  # c = b*b / 4a
    assert lab.c == -0.25 and lab.discriminant == 0.0


def test_builder_sticks_and_tools_shape_the_profile():
    lab = lattirune.Lab()
    lab.build("clear")
    lab.set_stick(0, 4, 150)
    lab.set_stick(1, 20, 75)
    lab.build("add_sticks")
    expected = np.zeros(30)
    expected[4], expected[20] = 1.5, 0.75
    assert_same_bits(lab.profile, expected)
    assert lab.sticks[:2] == [(4, 150), (20, 75)]
    lab.apply_tool("average")
    assert np.all(lab.profile == lab.profile[0]) and lab.profile[0] == pytest.approx(2.25 / 30)
    assert lab.running  # the tool's preview is pending
    assert lab.tick(10) == 1 and not lab.running


def test_a_run_reports_why_it_ended_and_what_it_said():
    lab = solitons(10)
    assert lab.stop_reason is None and lab.running
    lab.stop()
    assert lab.stop_reason == "stop" and lab.go_enabled and not lab.running

    blow_up = lattirune.Lab()
    blow_up.build("clear")
    blow_up.profile = np.full(30, 400.0)
    blow_up.tick()
    assert blow_up.stop_reason == "blow_up"
    assert blow_up.messages == [("Warning", "SUM > 10000")]


def test_box_ball_mode_steps_the_row():
    lab = lattirune.Lab()
    lab.box_ball_mode = True
    assert lab.points == 50 and lab.cells[:3].tolist() == [0, 1, 1]
    lab.tick()
    lab.go()
    before = lab.cells
    lab.tick()
    assert lab.cells.sum() == before.sum() and not np.array_equal(lab.cells, before)
    lab.click_square(6 * 40)
    assert lab.cells[40] == 1


def one_box_ball_step(row, periodic=False, capacity=None):
    """The row after one box-ball step, with the ring and the carrier as given."""
    lab = lattirune.Lab()
    lab.box_ball_mode = True
    lab.periodic = periodic
    lab.carrier_capacity = capacity
    lab.enter_row(row)
    lab.tick()
    lab.go()
    lab.tick()
    return "".join(str(cell) for cell in lab.cells)


# The carrier picks up every ball it passes while it has room and puts one
# down in every empty box: unbounded, a block of k balls moves k boxes; a
# carrier of one ball moves it by one box; on a ring balls carried past the
# last box come back in the first, on the open row they are gone.
BOX_BALL_STEPS = [
    ("a block moves by its length", "1110000000", False, None, "0001110000"),
    ("a carrier of one ball moves it by one box", "1110000000", False, 1, "0111000000"),
    ("a carrier of two balls", "1110000000", False, 2, "0011100000"),
    ("the open row loses what leaves it", "0000000011", False, None, "0000000000"),
    ("the ring brings it back in front", "0000000011", True, None, "1100000000"),
]


@pytest.mark.parametrize("row, periodic, capacity, after", [c[1:] for c in BOX_BALL_STEPS],
                         ids=[c[0] for c in BOX_BALL_STEPS])
def test_ring_and_carrier_capacity_shape_the_box_ball_step(row, periodic, capacity, after):
    assert one_box_ball_step(row, periodic, capacity) == after


def test_box_ball_settings_rows_and_content_read_back():
    lab = lattirune.Lab()
    assert (lab.periodic, lab.carrier_capacity) == (False, None)
    lab.carrier_capacity = 3
    lab.periodic = True
    assert (lab.periodic, lab.carrier_capacity) == (True, 3)
    lab.carrier_capacity = None
    assert lab.carrier_capacity is None

    lab.periodic = False
    # Blocks far enough apart are solitons of their own lengths, ascending.
    lab.enter_row("..ooo....oo.....o.........")
    assert lab.points == 26 and lab.balls == 6 and lab.solitons == [1, 2, 3]
    lab.enter_row("runs:2,2,2,1,2")
    assert "".join(str(c) for c in lab.cells) == "110011011" and lab.balls == 6
    assert sum(lab.solitons) == 6
    lab.enter_row("0000")
    assert lab.balls == 0 and lab.solitons == []
    # Half the boxes full or more: a ring has no content, and says why.
    lab.enter_row("1101")
    lab.periodic = True
    with pytest.raises(ValueError, match="half"):
        lab.solitons


def test_a_copy_goes_its_own_way():
    lab = solitons(100)
    for snapshot in (lab.copy(), copy.copy(lab), copy.deepcopy(lab)):
        assert_same_bits(snapshot.profile, lab.profile)
    twin = lab.copy()
    lab.tick(100)
    assert twin.tick_count == 500
    twin.tick(100)
    assert_same_bits(twin.profile, lab.profile)


def test_a_saved_laboratory_loads_into_another(tmp_path):
    lab = solitons(250)
    lab.steps_per_tick = 3
    lab.save(tmp_path / "data.cfg")
    other = lattirune.Lab()
    other.load(tmp_path / "data.cfg")
    assert_same_bits(other.profile, lab.profile)
    assert (other.points, other.steps_per_tick, other.k, other.n) == (lab.points, 3, lab.k, lab.n)
    assert other.running  # the loaded state's preview is pending


def test_the_spacetime_history_has_a_row_per_tick_that_stepped():
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.tick()  # the preview steps nothing
    steps, values = lab.spacetime
    assert steps.shape == (0,) and values.shape == (0, 0)
    lab.go()
    lab.tick(40)
    steps, values = lab.spacetime
    assert steps.dtype == np.int64 and values.dtype == np.float64
    assert values.shape == (40, lab.points)
    np.testing.assert_array_equal(steps, np.arange(1, 41) * lab.steps_per_tick)
    assert steps[-1] == lab.tick_count
    assert_same_bits(values[-1], lab.profile)
    assert lab.copy().spacetime[0].shape == (0,)  # a copy starts with no rows

    lab.spacetime_memory_bound = 1  # one chunk of rows at the least
    lab.go()
    lab.tick(3)
    assert lab.spacetime[1].shape == (3, lab.points)
    lab.spacetime_recording = False
    lab.tick(2)
    assert lab.spacetime[1].shape == (3, lab.points)


def test_a_missing_numpy_is_named_with_the_interpreter_to_use():
    code = "import sys\nsys.modules['numpy'] = None\ntry:\n    import lattirune\nexcept ImportError as e:\n    print(e)\n"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert "numpy is missing" in out
    assert "built for Python" in out and sys.executable.split("/")[-1] in out


def test_tracking_follows_the_six_solitons():
    lab = lattirune.Lab()
    lab.tracking = True
    lab.select_example(6)
    lab.tick()
    lab.go()
    lab.tick(3000)
    tracks = lab.tracks
    assert len(tracks) >= 6
    tallest = max(tracks, key=lambda track: track.mean_amplitude)
    assert tallest.mean_amplitude == pytest.approx(2.25, abs=0.1)
    assert tallest.speed > 0
    points = tallest.points
    assert points.dtype.names == ("step", "position", "amplitude")
    assert np.all(np.diff(points["step"]) > 0)
    assert points["position"][-1] > points["position"][0]
    assert lab.tracks_csv().startswith("track,first_step,last_step,amplitude,speed,collisions\n")
    del lab
    gc.collect()
    assert points["step"][-1] == 15000  # five steps a tick; the copy outlives the tracker


def test_box_ball_tracks_count_the_automatons_steps():
    # In box-ball mode the tracker files sightings under the row's own step
    # count (tick_count stays), so blocks get speeds: their lengths.
    lab = lattirune.Lab()
    lab.tracking = True
    lab.box_ball_mode = True
    lab.tick()
    lab.go()
    lab.tick(6)
    tracks = lab.tracks
    assert tracks
    for track in tracks:
        steps = track.points["step"]
        assert steps[0] >= 1 and steps[-1] <= 6
        assert np.all(np.diff(steps) == 1), steps
    # The start-up row: a block of 2 catches up with a single ball and passes it.
    whole = [t for t in tracks if t.first_step == 1 and t.last_step == 6]
    assert len(whole) == 2
    for track in whole:
        assert track.speed == pytest.approx(track.mean_amplitude)
        assert track.speed_error == pytest.approx(0.0, abs=1e-12)


def test_collisions_carry_phase_shifts_with_errors_as_exported():
    lab = solitons(1600)
    lab.tracking = True
    lab.go()
    lab.tick(1600)
    tracks = lab.tracks
    lines = lab.collisions_csv().splitlines()
    assert lines[0] == "track,other_track,step,phase_shift,phase_shift_error"
    rows = [line.split(",") for line in lines[1:]]
    expected = [(t.id, c.other_id, c.step, c.phase_shift, c.phase_shift_error) for t in tracks for c in t.collisions]
    assert len(rows) == len(expected) > 6
    for row, (track, other, step, shift, error) in zip(rows, expected):
        assert (int(row[0]), int(row[1]), int(row[2])) == (track, other, step)
        assert float(row[3]) == shift or (np.isnan(shift) and row[3] == "nan")
        assert float(row[4]) == error or (np.isnan(error) and row[4] == "nan")
    assert any(np.isfinite(c.phase_shift_error) and c.phase_shift_error > 0 for t in tracks for c in t.collisions)
    assert all(np.isfinite(t.speed_error) for t in tracks if t.mean_amplitude > 0.9)


def test_the_noise_rule_is_the_laboratorys():
    lab = lattirune.Lab()
    assert lab.noise_rule == (0.0, 500)
    lab.noise_rule = (2.5, 100)
    assert lab.noise_rule == (2.5, 100)
    with pytest.raises(ValueError):
        lab.noise_rule = (-1.0, 0)
    lab.tracking = True
    lab.select_example(6)
    lab.tick()
    lab.go()
    lab.tick(30)  # 150 steps
    assert len(lab.tracks) == 6
    lab.noise_rule = (0.0, 200)
    assert lab.tracks == []


# --- The manual ---------------------------------------------------------------------


def test_every_public_name_has_its_manual_entry():
    public = [name for name in dir(lattirune.Lab) if not name.startswith("_")]
    undocumented = [name for name in public if not (inspect.getdoc(getattr(lattirune.Lab, name)) or "").strip()]
    assert undocumented == []
    for function in (lattirune.sweep, lattirune.dask_sweep):
        assert "base" in function.__doc__ and "values" in function.__doc__
    assert "select_example" in lattirune.Lab.__doc__


def test_a_lab_made_without_init_is_refused_not_read():
    bare = lattirune.Lab.__new__(lattirune.Lab)
    for use in (lambda: bare.points, lambda: bare.select_example(6), lambda: bare.tick(), lambda: bare.copy()):
        with pytest.raises(TypeError, match="__init__"):
            use()


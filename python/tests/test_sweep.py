"""The sweep on this machine's cores: rows, arrays, the CSV file and refusals."""

import os
import stat
import subprocess
import sys

import numpy as np
import pytest

import lattirune
from recorded_runs import assert_same_bits

HEIGHTS = [150, 195, 250]


def test_rows_do_not_depend_on_the_threads():
    on_one = lattirune.sweep("dettime", "height1", HEIGHTS, jobs=1)
    on_all = lattirune.sweep("dettime", "height1", HEIGHTS)
    assert on_one == on_all
    assert on_all[1] == (195, 4962, "arrival")
    assert all(isinstance(value, int) for value, _, _ in on_all)


def test_a_grid_lists_the_second_parameter_inside_the_first():
    rows = lattirune.sweep("dettime2", "height1", [180, 195], param2="height2", values2=[200, 211])
    assert [row[:2] for row in rows] == [(180, 200), (180, 211), (195, 200), (195, 211)]
    assert rows[3] == (195, 211, 4962, "arrival")


def test_the_array_holds_the_rows_and_their_measures():
    # 1000 steps: tracks are reported once they lived 500 (the default noise rule).
    rows = lattirune.sweep(6, "a", [1.0, 1.5], step_limit=1000)
    array = lattirune.sweep(6, "a", [1.0, 1.5], step_limit=1000, as_array=True, track_speeds=True)
    assert array.dtype.names == ("value", "steps", "end", "sum", "peaks", "speeds")
    assert [(row["value"], row["steps"], row["end"]) for row in array] == rows
    assert array["value"].dtype == np.float64 and array["peaks"].shape == (2, 6)

    # The sum and the largest peak of a run are those of the same run on a Lab.
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.a = 1.5  # the example drops the a term; a value set for it leaves it dropped
    assert lab.drop_a
    lab.tick()
    lab.go()
    lab.tick(200)  # five steps a tick: the step limit of 1000
    assert_same_bits([array["sum"][1]], [sum(lab.profile.tolist())])  # summed in order, as the engine sums
    assert len(array["speeds"][1]) >= 6


def test_a_dropped_term_stays_dropped_in_a_sweep_as_on_a_lab():
    # "4) Make 6 solitons" drops the a term: a swept a changes nothing, as a
    # typed a changes nothing on a Lab, until the term is switched on again.
    array = lattirune.sweep(6, "a", [1.0, 1.5], step_limit=500, as_array=True)
    assert_same_bits(array["sum"][:1], array["sum"][1:])
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.a = 1.5
    lab.tick()
    lab.go()
    lab.tick(100)
    assert lab.drop_a
    assert_same_bits([array["sum"][1]], [sum(lab.profile.tolist())])  # summed in order, as the engine sums


def test_the_csv_file_says_how_to_repeat_the_sweep(tmp_path):
    path = tmp_path / "sweep.csv"
    rows = lattirune.sweep("dettime", "height1", HEIGHTS, csv=path)
    lines = path.read_text().split("\n")
    comments = [line for line in lines if line.startswith("# ")]
    table = [line for line in lines if line and not line.startswith("#")]
    assert any("dettime" in line for line in comments)
    assert any("150 195 250" in line for line in comments)
    assert table == ["value,steps,end"] + [f"{value},{steps},{end}" for value, steps, end in rows]


def test_a_lab_as_base_is_swept_as_it_is_now():
    lab = lattirune.Lab()
    lab.set_up_travel_time()
    rows = lattirune.sweep(lab, "height1", [195])
    assert rows == [(195, 4962, "arrival")]
    assert lab.tick_count == 0 and lab.running  # untouched: every run used a copy


REFUSED = [
    ("unknown base", dict(base="nowhere"), KeyError, "unknown sweep base 'nowhere'"),
    ("example 17", dict(base=17), KeyError, "'17'"),
    ("base 'current' as a word", dict(base="current"), ValueError, "pass the Lab itself"),
    ("base of a wrong kind", dict(base=1.5), TypeError, "float"),
    ("unknown parameter", dict(param="speed"), KeyError, "'steps'"),
    ("no values", dict(values=[]), ValueError, "no values for height1"),
    ("a fraction of a height", dict(values=[195.5]), ValueError, "not a whole number"),
    ("points 0", dict(param="points", values=[0]), ValueError, "points = 0 is outside 1 ... 1024"),
    ("values of two rows", dict(values=[[1], [2]]), ValueError, "one-dimensional"),
    ("values of words", dict(values=["tall"]), TypeError, "sequence of numbers"),
    ("values2 without param2", dict(values2=[1]), ValueError, "needs its param2"),
    ("jobs 0", dict(jobs=0), ValueError, "jobs must be"),
    ("step limit 0", dict(step_limit=0), ValueError, "step_limit"),
    ("watched site 1024", dict(watched_site=1024), ValueError, "watched_site"),
]


@pytest.mark.parametrize("change, error, words", [row[1:] for row in REFUSED], ids=[row[0] for row in REFUSED])
def test_a_wrong_request_is_refused_before_any_run(change, error, words):
    request = dict(base="dettime", param="height1", values=HEIGHTS) | change
    with pytest.raises(error) as raised:
        lattirune.sweep(**request)
    assert words in str(raised.value)


CSV_PROBLEMS = [
    ("a missing folder", "nowhere/sweep.csv", "No such file or directory"),
    ("a folder", ".", "Is a directory"),
]


@pytest.mark.parametrize("what, name, problem", CSV_PROBLEMS, ids=[row[0] for row in CSV_PROBLEMS])
def test_a_csv_path_that_cannot_be_written_is_refused_before_the_first_run(tmp_path, what, name, problem):
    with pytest.raises(OSError, match=f"the sweep's CSV cannot be written to .*: {problem}"):
        lattirune.sweep("dettime", "height1", HEIGHTS, csv=tmp_path / name)
    with pytest.raises(TypeError, match="csv takes a path"):
        lattirune.sweep("dettime", "height1", HEIGHTS, csv=3.5)


def test_a_csv_that_fails_after_the_runs_keeps_the_rows_and_the_old_file(tmp_path):
    # A file size limit stands in for a full disk; it holds only in the child.
    script = f"""
import resource, signal, warnings
import lattirune
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
resource.setrlimit(resource.RLIMIT_FSIZE, (300, 300))
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    rows = lattirune.sweep("dettime", "height1", {HEIGHTS!r}, csv={str(tmp_path / "old.csv")!r})
print(rows)
print([str(w.message) for w in caught if w.category is RuntimeWarning])
"""
    (tmp_path / "old.csv").write_text("an older sweep\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
    rows_line, warnings_line = done.stdout.splitlines()
    assert rows_line == str(lattirune.sweep("dettime", "height1", HEIGHTS))
    assert "File too large" in warnings_line and "its rows are returned only" in warnings_line
    assert (tmp_path / "old.csv").read_text() == "an older sweep\n"
    assert sorted(path.name for path in tmp_path.iterdir()) == ["old.csv"]


def test_a_csv_into_a_pipe_nobody_reads_warns_instead_of_waiting(tmp_path):
    pipe = tmp_path / "pipe"
    os.mkfifo(pipe)
    with pytest.warns(RuntimeWarning, match="No such device or address"):
        rows = lattirune.sweep("dettime", "height1", [195], csv=pipe)
    assert rows == [(195, 4962, "arrival")]
    assert stat.S_ISFIFO(os.lstat(pipe).st_mode)

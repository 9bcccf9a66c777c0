"""What the Python tests share: the runs recorded from the laboratory's window."""

import os
import pathlib

import numpy as np

GOLDEN_DIR = pathlib.Path(
    os.environ.get("LATTIRUNE_GOLDEN_DIR", pathlib.Path(__file__).resolve().parents[2] / "tests" / "lab" / "golden")
)


def read_golden(name):
    """The printed fields of a recorded run: name -> text after " = ", and
    go_ignored: whether "Go" could not be pressed after the preview."""
    lines = (GOLDEN_DIR / name).read_text().splitlines()
    fields = {"go_ignored": lines[0] == "ignored: Button7 is disabled"}
    for line in lines:
        key, separator, value = line.partition(" = ")
        if separator:
            fields[key] = value
    return fields


def numbers(text, dtype=np.float64):
    """A printed row of numbers; the shortest round-trip texts read back to the same doubles."""
    return np.array([float(word) for word in text.split()], dtype=dtype)


def assert_same_bits(actual, expected):
    """Equal to the last bit: -0.0 differs from 0.0 and a NaN only equals the same NaN."""
    actual = np.ascontiguousarray(actual, dtype=np.float64)
    expected = np.ascontiguousarray(expected, dtype=np.float64)
    assert actual.shape == expected.shape
    differing = np.flatnonzero(actual.view(np.uint64) != expected.view(np.uint64))
    assert differing.size == 0, (
        f"{differing.size} values differ, first at {differing[0]}: {actual[differing[0]]!r} != {expected[differing[0]]!r}"
    )

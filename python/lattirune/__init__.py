"""The Lattirune laboratory from Python.

    import lattirune
    lab = lattirune.Lab()
    lab.select_example("4) Make 6 solitons")
    lab.tick()                 # the preview
    lab.go()
    lab.tick(600)
    lab.profile                # numpy array of the N values

    lattirune.sweep("dettime", "height1", range(150, 260, 10))
    lattirune.dask_sweep("dettime", "height1", range(150, 260, 10), client)

    lattirune.box_ball_step(row, steps=100)      # a 0/1 row of any length
    lattirune.soliton_content(runs=[3, 3, 1, 2])  # -> array([1, 3])

See help(lattirune.Lab), help(lattirune.sweep), help(lattirune.dask_sweep),
help(lattirune.box_ball_step) and help(lattirune.soliton_content).
"""

import sys as _sys

from . import _build


def _why_not_loaded(error):
    """What keeps the compiled part from loading here, and how to run it."""
    running = f"{_sys.version_info.major}.{_sys.version_info.minor}"
    if running != _build.PYTHON_VERSION:
        problem = f"this is Python {running} ({_sys.executable})"
    else:
        try:
            import numpy  # noqa: F401  (the module's arrays need it)

            problem = f"it failed to load: {error.__cause__ or error}"
        except ImportError:
            problem = f"numpy is missing for this interpreter ({_sys.executable})"
    return (
        f"lattirune was built for Python {_build.PYTHON_VERSION} ({_build.PYTHON_EXECUTABLE}), "
        f"but {problem}. Run it with that interpreter, for instance "
        f"'{_build.PYTHON_EXECUTABLE} your_script.py', or install numpy for this one "
        "and build lattirune again with it (cmake -DPython3_EXECUTABLE=...)."
    )


try:
    from ._lattirune import (
        BUILDER_ACTIONS,
        COEFFICIENT_ACTIONS,
        EXAMPLES,
        PATTERNS,
        PROFILE_TOOLS,
        LARGEST_RING,
        SITE_CAPACITY,
        SWEEP_PARAMETERS,
        TERMS,
        Collision,
        Lab,
        SolitaryWave,
        Track,
        box_ball_step,
        solitary_wave,
        solitary_wave_family,
        soliton_content,
    )
except ImportError as _error:
    raise ImportError(_why_not_loaded(_error)) from _error

from .sweeps import dask_sweep, sweep

__all__ = [
    "BUILDER_ACTIONS",
    "COEFFICIENT_ACTIONS",
    "EXAMPLES",
    "PATTERNS",
    "PROFILE_TOOLS",
    "LARGEST_RING",
    "SITE_CAPACITY",
    "SWEEP_PARAMETERS",
    "TERMS",
    "Collision",
    "Lab",
    "SolitaryWave",
    "Track",
    "dask_sweep",
    "solitary_wave",
    "solitary_wave_family",
    "sweep",
]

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

See help(lattirune.Lab), help(lattirune.sweep) and help(lattirune.dask_sweep).
"""

from ._lattirune import (
    BUILDER_ACTIONS,
    COEFFICIENT_ACTIONS,
    EXAMPLES,
    PATTERNS,
    PROFILE_TOOLS,
    SITE_CAPACITY,
    SWEEP_PARAMETERS,
    TERMS,
    Collision,
    Lab,
    Track,
)
from .sweeps import dask_sweep, sweep

__all__ = [
    "BUILDER_ACTIONS",
    "COEFFICIENT_ACTIONS",
    "EXAMPLES",
    "PATTERNS",
    "PROFILE_TOOLS",
    "SITE_CAPACITY",
    "SWEEP_PARAMETERS",
    "TERMS",
    "Collision",
    "Lab",
    "Track",
    "dask_sweep",
    "sweep",
]

"""The Lattirune laboratory from Python (see help(lattirune.Lab))."""

from ._lattirune import *  # noqa: F401,F403
from ._lattirune import __doc__  # noqa: F401

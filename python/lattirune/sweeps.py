"""Parameter sweeps: on the cores of this machine, or as Dask tasks.

Both functions run the same engine runs and arrange their rows the same way,
so a sweep gives the same result wherever it ran.
"""

import functools
import os
import warnings

import numpy as np

from . import _lattirune

_SWEEP_ARGUMENTS = """
    base          what every run starts from: 'dettime' (the travel-time
                  set-up "det. time"), 'dettime2' ("det time (2)"), an
                  example 1 ... 16 (number, or its number as text), or a Lab,
                  copied as it is now by every run (sweep() only)
    param         the varied parameter (lattirune.SWEEP_PARAMETERS):
                  'height1', 'height2' (stick heights in hundredths),
                  'a', 'b', 'c', 'k', 'n', 'points', 'steps' (per tick)
    values        the parameter's values, in the order the rows list them
    param2, values2
                  a second parameter: every value of param with every value
                  of param2 (rows then are (value, value2, steps, end))
    step_limit    lattice steps after which a run ends as 'limit'
    watched_site  the site whose arrival ends a travel-time run
    track_speeds  follow the solitons of every tick and report their speeds
                  (as_array's 'speeds' field and the CSV's measures columns)
    as_array      return a numpy structured array with the fields value
                  (value2), steps, end, sum (of the profile at the end),
                  peaks (the six peak sums) and with track_speeds speeds
    csv           a path to write the sweep's CSV to: the file the batch
                  program's "sweep" command writes, which says how to repeat
                  the sweep. Written whole or not at all; a path that cannot
                  be written (no such folder, a folder) raises OSError before
                  the first run, and a write that fails after the runs (a
                  full disk) warns with RuntimeWarning and still returns the
                  rows
"""


class _Request:
    """One sweep as Python describes it; checked by the engine when made."""

    def __init__(self, base, param, values, param2, values2, step_limit, watched_site, track_speeds):
        self.base = base
        self.param = param
        self.values = _numbers(values, "values")
        self.param2 = param2
        self.values2 = None if values2 is None else _numbers(values2, "values2")
        self.step_limit = step_limit
        self.watched_site = watched_site
        self.track_speeds = track_speeds
        _lattirune._check_sweep(**self._engine_arguments())

    def _engine_arguments(self, values=None):
        return dict(
            base=self.base,
            param=self.param,
            values=self.values if values is None else values,
            param2=self.param2,
            values2=self.values2,
            step_limit=self.step_limit,
            watched_site=self.watched_site,
            track_speeds=self.track_speeds,
        )

    def run(self, jobs, values=None):
        """The rows of the engine's runs, on jobs threads (0: every core)."""
        return _lattirune._sweep(jobs=jobs, **self._engine_arguments(values))

    def csv(self, rows):
        return _lattirune._sweep_csv(rows=rows, **self._engine_arguments())

    def arrange(self, rows, as_array, csv):
        """What sweep() and dask_sweep() return, from the engine's rows."""
        if csv is not None:
            problem = _lattirune._write_csv(csv, self.csv(rows))
            if problem is not None:
                # Hours of runs are not thrown away with the file.
                warnings.warn(f"the sweep's CSV was not written ({problem}); its rows are returned only",
                              RuntimeWarning, stacklevel=3)
        if as_array:
            return self._array(rows)
        return [self._tuple(row) for row in rows]

    def _number(self, param, value):
        return int(value) if param in _lattirune._INTEGER_SWEEP_PARAMETERS else value

    def _tuple(self, row):
        value, value2, steps, end = row[:4]
        if self.param2 is None:
            return (self._number(self.param, value), steps, end)
        return (self._number(self.param, value), self._number(self.param2, value2), steps, end)

    def _array(self, rows):
        def kind(param):
            return np.int64 if param in _lattirune._INTEGER_SWEEP_PARAMETERS else np.float64

        fields = [("value", kind(self.param))]
        if self.param2 is not None:
            fields.append(("value2", kind(self.param2)))
        fields += [("steps", np.int64), ("end", "U7"), ("sum", np.float64), ("peaks", np.float64, (6,))]
        if self.track_speeds:
            fields.append(("speeds", object))
        array = np.empty(len(rows), dtype=fields)
        for i, (value, value2, steps, end, total, peaks, speeds) in enumerate(rows):
            record = [value] + ([value2] if self.param2 is not None else []) + [steps, end, total, peaks]
            if self.track_speeds:
                record.append(np.array(speeds, dtype=np.float64))
            array[i] = tuple(record)
        return array


def _csv_path(csv):
    """The CSV's path as text, checked before the first run rather than after the last."""
    if csv is None:
        return None
    try:
        path = os.fsdecode(os.fspath(csv))
    except TypeError:
        raise TypeError(f"csv takes a path, not a {type(csv).__name__}") from None
    _lattirune._check_csv_path(path)
    return path


def _numbers(values, name):
    try:
        array = np.asarray(values, dtype=np.float64)
    except (TypeError, ValueError) as error:
        raise TypeError(f"{name} takes a sequence of numbers ({error})") from None
    if array.ndim != 1:
        raise ValueError(f"{name} takes a one-dimensional sequence of numbers, got shape {array.shape}")
    return array


def _jobs(jobs):
    if jobs is None:
        return 0
    if isinstance(jobs, bool) or not isinstance(jobs, int) or jobs < 1:
        raise ValueError(f"jobs must be a whole number of threads, 1 or more (None: every core), got {jobs!r}")
    return jobs


def sweep(base, param, values, jobs=None, *, param2=None, values2=None, step_limit=1_000_000, watched_site=25,
          track_speeds=False, as_array=False, csv=None):
    """Run one experiment afresh for every value of a parameter, on all cores.

    Every run has a laboratory of its own, set up from base with the value
    applied, and ticks to its end exactly as the window would. Returns a list
    of (value, steps, end) tuples in the order of values: steps is the step
    count at the arrival (4962 for 'dettime' at height1 195) or the steps
    made, end is 'arrival', 'limit', 'blowup' or 'fault'.

        lattirune.sweep("dettime", "height1", [150, 195, 250])
        -> [(150, ..., 'arrival'), (195, 4962, 'arrival'), (250, ..., 'arrival')]
    """
    request = _Request(base, param, values, param2, values2, step_limit, watched_site, track_speeds)
    csv = _csv_path(csv)
    return request.arrange(request.run(_jobs(jobs)), as_array, csv)


sweep.__doc__ += _SWEEP_ARGUMENTS + """    jobs          threads to run on; None: one per core

    Releases the GIL while it runs; Ctrl-C stops it once a run has finished.
    A request the engine refuses (a value out of range, a fraction where a
    whole number belongs, too many runs) raises ValueError, an unknown word
    KeyError.
"""


def _run_chunk(values, request):
    # One Dask task: a slice of the values, one thread of the worker.
    return request.run(1, values)


def dask_sweep(base, param, values, client=None, *, tasks=None, param2=None, values2=None, step_limit=1_000_000,
               watched_site=25, track_speeds=False, as_array=False, csv=None):
    """The sweep of sweep(), split into Dask tasks; the same result.

    With no client the tasks run on a LocalCluster on this machine, made for
    the call and closed after it. Given a dask.distributed Client connected to
    a scheduler, they run on its workers, which must be able to import
    lattirune (the same build, on their PYTHONPATH):

        from dask.distributed import Client
        client = Client("tcp://scheduler:8786")
        rows = lattirune.dask_sweep("dettime", "height1", range(100, 301), client)

    The values are cut into contiguous slices, by default four per worker
    thread (tasks sets their number); each task runs its slice on one thread
    and the rows are put back together in the order of values.
    """
    from dask.distributed import Client, LocalCluster

    if isinstance(base, _lattirune.Lab):
        raise TypeError("dask_sweep cannot send a Lab to its workers; sweep it with lattirune.sweep(), "
                        "or sweep 'dettime', 'dettime2' or an example")
    request = _Request(base, param, values, param2, values2, step_limit, watched_site, track_speeds)
    csv = _csv_path(csv)
    if client is not None:
        if not isinstance(client, Client):
            raise TypeError(f"client must be a dask.distributed Client or None, not {type(client).__name__}")
        if client.status in ("closing", "closed"):
            raise ValueError(f"the dask client {client!r} is closed; pass an open Client or None")

    cluster = None
    if client is None:
        # Threads of this process: the runs let the GIL go, and nothing has to
        # be pickled. No dashboard, and the scheduler's web server on a free
        # port instead of 8787, which another cluster may hold.
        cluster = LocalCluster(n_workers=1, threads_per_worker=os.cpu_count() or 1, processes=False,
                               dashboard_address=None, scheduler_kwargs={"dashboard_address": ":0"})
        client = Client(cluster)
    try:
        if tasks is None:
            tasks = 4 * sum(client.nthreads().values())
        if isinstance(tasks, bool) or not isinstance(tasks, int) or tasks < 1:
            raise ValueError(f"tasks must be a whole number, 1 or more, got {tasks!r}")
        slices = [part.tolist() for part in np.array_split(request.values, min(tasks, len(request.values)))]
        futures = client.map(functools.partial(_run_chunk, request=request), slices, pure=False)
        rows = [row for part in client.gather(futures) for row in part]
    finally:
        if cluster is not None:
            client.close()
            cluster.close()
    return request.arrange(rows, as_array, csv)


dask_sweep.__doc__ += _SWEEP_ARGUMENTS + """    client        a dask.distributed Client; None: a LocalCluster for this call
    tasks         the number of tasks; None: four per worker thread
"""

#!/usr/bin/python3
"""What the space-time history costs a Python tick(k): six pulses spread
round a ring of N sites (small-c mode, the a term off), five lattice steps a
tick, ticks of about 20 million site-steps in one call, with
spacetime_recording off and on. The history's bound is small and filled
before the measurement, so that the figures are the steady cost of a row and
not the kernel's first touch of fresh pages.

    PYTHONPATH=build/python python3 bench/python_spacetime_tick.py

Figures are CPU time of this process per site-step, the best of seven calls.
"""

import time

import numpy as np

import lattirune


def started(n, recording):
    """A laboratory of n sites with six pulses, "Go" pressed."""
    lab = lattirune.Lab()
    lab.spacetime_recording = recording
    # A bound the warm-up fills: the measured ticks reuse the history's
    # memory instead of touching fresh pages.
    lab.spacetime_memory_bound = 8 << 20
    lab.points = n
    lab.small_c_mode = True
    lab.drop_a = True
    y = np.zeros(n)
    for k, h in enumerate([2.25, 2.0, 1.5, 1.0, 0.5, 0.26]):
        y[(10 + k * n // 6) % n] = h
    lab.profile = y
    lab.steps_per_tick = 5
    lab.stop_tick = 2_000_000_000
    lab.go()
    return lab


def main():
    for n in (50, 199, 1024, 100_000):
        ticks = max(1, 20_000_000 // (5 * n))
        for recording in (False, True):
            best = 1e9
            lab = started(n, recording)
            lab.tick(max(ticks, 4096))
            for _ in range(7):
                t = time.process_time()
                lab.tick(ticks)
                best = min(best, time.process_time() - t)
            assert lab.running, lab.stop_reason
            per = best / (ticks * 5 * n) * 1e9
            print(f"N={n:7d} history={int(recording)}: {per:.3f} ns per site-step ({ticks} ticks)")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""What a tick of a big ring costs from Python: a ring of a million sites, a
gas of pulses in small-c mode, one tick of 1000 steps on one core and on all.

    PYTHONPATH=build/python python3 bench/python_big_ring.py [--points N] [--repeat R]

Figures are CPU time of this process per site-step (all threads' CPU, so
the figure on all cores is the work, not the wait), and wall time per
site-step; the best of --repeat runs.
"""

import argparse
import time

import numpy as np

import lattirune


def started(points, threads):
    lab = lattirune.Lab()
    lab.points = points
    lab.small_c_mode = True
    lab.drop_a = True
    lab.k = 20
    lab.n = 21
    lab.stop_tick = 2**31 - 1
    lab.steps_per_tick = 1000
    lab.step_threads = threads
    lab.tick()
    rng = np.random.default_rng(5)
    lab.profile = np.where(rng.random(points) < 0.005, rng.uniform(0.2, 2.0, points), 0.0)
    lab.go()
    return lab


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    for threads in (1, 0):
        best_cpu = best_wall = float("inf")
        for _ in range(args.repeat):
            lab = started(args.points, threads)
            cpu, wall = time.process_time(), time.perf_counter()
            assert lab.tick(1) == 1 and lab.tick_count == 1000, lab.messages
            best_cpu = min(best_cpu, time.process_time() - cpu)
            best_wall = min(best_wall, time.perf_counter() - wall)
        per = 1e9 / (1000.0 * args.points)
        print(f"threads={threads or 'all'}: {best_cpu * per:.3f} ns CPU, {best_wall * per:.3f} ns wall per site-step")


if __name__ == "__main__":
    main()

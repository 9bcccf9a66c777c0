#!/usr/bin/python3
"""Box-ball rows of 10^7 boxes from Python: lattirune.box_ball_step on the
open row and the ring (45 % of the boxes full, at random places), with no
bound and with carriers of capacity 3 and 20, and lattirune.soliton_content
of 10^7 runs (about 3 * 10^8 boxes) and of 10^5 boxes with one block of a
third of the row.

    PYTHONPATH=build/python python3 bench/python_big_rows.py [--steps 100] [--repeat 3]

Figures are CPU time of this process, the best of --repeat calls; a call
packs the row, steps it and unpacks it, so more steps per call come closer
to the step alone (bench/big_rows_bench.cpp measures that).
"""

import argparse
import time

import numpy as np

import lattirune


def best_cpu_time(call, repeat):
    times = []
    for _ in range(repeat):
        start = time.process_time()
        call()
        times.append(time.process_time() - start)
    return min(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--steps", type=int, default=100)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    rng = np.random.default_rng(1)
    boxes = 10_000_000
    row = np.zeros(boxes, dtype=np.uint8)
    row[: int(boxes * 0.45)] = 1
    rng.shuffle(row)
    for periodic in (False, True):
        for capacity in (None, 3, 20):
            seconds = best_cpu_time(
                lambda: lattirune.box_ball_step(row, steps=args.steps, capacity=capacity, periodic=periodic),
                args.repeat,
            )
            kind = "ring" if periodic else "open row"
            print(f"box_ball_step {kind}, capacity {capacity}: {boxes * args.steps / seconds / 1e9:.2f} G box-steps/s")

    runs = rng.integers(1, 60, 10_000_000)
    seconds = best_cpu_time(lambda: lattirune.soliton_content(runs=runs), args.repeat)
    print(f"soliton_content of 10^7 runs ({runs.sum():,} boxes): {seconds:.3f} s")

    block = (rng.random(100_000) < 0.5).astype(np.uint8)
    block[: len(block) // 3] = 1
    seconds = best_cpu_time(lambda: lattirune.soliton_content(block), args.repeat)
    print(f"soliton_content of 10^5 boxes, a third one block: {seconds * 1e3:.2f} ms")


if __name__ == "__main__":
    main()

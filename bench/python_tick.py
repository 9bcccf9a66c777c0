#!/usr/bin/python3
"""What a tick costs from Python: 10,000 calls of tick(1) against one call of
tick(10_000), on "4) Make 6 solitons" as the engine's benchmark
BM_LabMakeSixSolitons10000Ticks runs it (preview tick, "Go", 10,000 ticks of
five lattice steps each), and that benchmark's own figure when its program
is given.

    PYTHONPATH=build/python python3 bench/python_tick.py [--cpp build-bench/bench/lattirune_bench]

Figures are CPU time of this process (the C++ one: the benchmark's CPU
time), the best of --repeat runs: on a machine shared with other work the
wall time says more about the others than about the tick.
"""

import argparse
import json
import subprocess
import time

import lattirune

TICKS = 10_000


def started():
    lab = lattirune.Lab()
    lab.select_example(6)
    lab.tick()
    lab.go()
    return lab


def best_of(repeat, run):
    """The least CPU time of repeat runs of run(lab) on a freshly started lab, in seconds."""
    timings = []
    for _ in range(repeat):
        lab = started()
        began = time.process_time()
        run(lab)
        timings.append(time.process_time() - began)
    return min(timings)


def loop_of_single_ticks(lab):
    for _ in range(TICKS):
        lab.tick(1)


def one_call(lab):
    lab.tick(TICKS)


def empty_calls(lab):
    # tick(0) crosses into the engine and back without ticking: the call alone.
    for _ in range(TICKS):
        lab.tick(0)


def engine_figure(program):
    """The C++ benchmark's CPU time for 10,000 ticks (median of five), in seconds."""
    output = subprocess.run(
        [program, "--benchmark_filter=BM_LabMakeSixSolitons10000Ticks", "--benchmark_format=json",
         "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    for run in json.loads(output)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            return run["cpu_time"] * {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[run["time_unit"]]
    raise RuntimeError("the benchmark printed no median")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cpp", help="the lattirune_bench program, for the engine's own figure")
    parser.add_argument("--repeat", type=int, default=7, help="runs of each measurement (default 7)")
    arguments = parser.parse_args()

    loop = best_of(arguments.repeat, loop_of_single_ticks)
    single = best_of(arguments.repeat, one_call)
    empty = best_of(arguments.repeat, empty_calls)
    microseconds = 1e6 / TICKS
    print(f'"4) Make 6 solitons", {TICKS} ticks of 5 lattice steps on 50 sites, best of {arguments.repeat}:')
    print(f"  Python loop of tick(1):   {loop * 1e3:8.2f} ms  {loop * microseconds:6.2f} us per tick")
    print(f"  one tick({TICKS}):         {single * 1e3:8.2f} ms  {single * microseconds:6.2f} us per tick")
    print(f"  overhead of a call:       {(loop - single) * microseconds:17.2f} us per tick(1) call")
    print(f"  tick(0), the call alone:  {empty * microseconds:17.2f} us per call")
    if arguments.cpp:
        engine = engine_figure(arguments.cpp)
        print(f"  C++ benchmark (median):   {engine * 1e3:8.2f} ms  {engine * microseconds:6.2f} us per tick")
        print(f"  one tick({TICKS}) against C++: {single / engine:.2f}x")


if __name__ == "__main__":
    main()

"""Laboratories on Python threads: long calls let the GIL go, so two labs run
at once; one lab is never used by two threads at once."""

import _thread
import threading
import time

import pytest

import lattirune
from recorded_runs import assert_same_bits

TICKS = 100_000


def started(item=6):
    lab = lattirune.Lab()
    lab.select_example(item)
    lab.tick()
    lab.go()
    return lab


def run(lab, ticks=TICKS):
    lab.tick(ticks)
    return lab


def test_two_labs_on_two_threads_give_what_each_gives_alone(capsys):
    began = time.perf_counter()
    alone = [run(started(6)), run(started(1))]
    one_after_the_other = time.perf_counter() - began

    together = [started(6), started(1)]
    threads = [threading.Thread(target=run, args=(lab,)) for lab in together]
    began, cpu_began = time.perf_counter(), time.process_time()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    side_by_side = time.perf_counter() - began
    cpu = time.process_time() - cpu_began

    for lab, reference in zip(together, alone):
        assert_same_bits(lab.profile, reference.profile)
        assert lab.tick_count == reference.tick_count
    # Measured, not asserted: the machine may be busy with other work.
    with capsys.disabled():
        # CPU time beyond the wall time is time both threads ran at once.
        print(f"\n{TICKS} ticks of examples 6 and 1: one after the other {one_after_the_other:.3f} s, "
              f"on two threads {side_by_side:.3f} s ({one_after_the_other / side_by_side:.2f}x), "
              f"CPU time of the threads {cpu:.3f} s ({cpu / side_by_side:.2f} cores busy)")


def test_a_long_tick_lets_other_python_threads_run():
    lab = started()
    # Within the step limit of a million steps: five steps a tick.
    worker = threading.Thread(target=run, args=(lab, 150_000))
    worker.start()
    seen_busy = False
    other_lab_ticked = 0
    while worker.is_alive():
        # With the GIL held through the call, this thread could only ever see
        # the lab before or after it.
        if lab.busy:
            seen_busy = True
            with pytest.raises(RuntimeError, match="busy with a long call"):
                lab.profile
            with pytest.raises(RuntimeError, match="busy"):
                lab.go()
            other = started(1)
            other_lab_ticked = other.tick(100)
            break
        time.sleep(0.001)
    worker.join()
    assert seen_busy
    assert other_lab_ticked == 100
    assert not lab.busy and lab.tick_count == 5 * 150_000


def test_a_sweep_of_a_lab_keeps_it_from_other_threads_until_done():
    lab = started()
    lab.tick(10)
    rows = []
    worker = threading.Thread(target=lambda: rows.extend(lattirune.sweep(lab, "steps", [5] * 64, step_limit=20_000)))
    worker.start()
    seen_busy = False
    while worker.is_alive():
        if lab.busy:
            seen_busy = True
            with pytest.raises(RuntimeError):
                lab.tick()
        time.sleep(0.001)
    worker.join()
    assert seen_busy
    assert len(set(rows)) == 1 and len(rows) == 64
    assert lab.tick_count == 50  # the sweep ran on copies


def ctrl_c_once_busy(lab):
    """A thread that presses Ctrl-C as soon as lab's long call has begun."""

    def press():
        while not lab.busy:
            time.sleep(0.001)
        _thread.interrupt_main()

    presser = threading.Thread(target=press)
    presser.start()
    return presser


def test_ctrl_c_stops_a_long_tick_between_two_blocks_of_ticks():
    lab = started()

    presser = ctrl_c_once_busy(lab)
    with pytest.raises(KeyboardInterrupt):
        lab.tick(150_000)
    presser.join()
    assert not lab.busy
    # Stopped early, after whole ticks: the laboratory goes on from there.
    assert 0 < lab.tick_count < 5 * 150_000 and lab.tick_count % 5 == 0
    assert lab.tick(10) == 10


def test_ctrl_c_lands_inside_a_tick_of_a_million_steps():
    # Twenty ticks of a million steps each: looked for only between ticks,
    # Ctrl-C would wait for all of them.
    lab = started()
    lab.steps_per_tick = 1_000_000
    lab.go()

    presser = ctrl_c_once_busy(lab)
    with pytest.raises(KeyboardInterrupt):
        lab.tick(20)
    presser.join()
    assert not lab.busy
    assert 0 < lab.tick_count < 20 * 1_000_000
    # The tick it landed in ended at the step it reached: the next one is whole.
    before = lab.tick_count
    lab.steps_per_tick = 5
    assert lab.tick(2) == 2 and lab.tick_count == before + 10

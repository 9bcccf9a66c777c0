"""The sweep as Dask tasks gives what the sweep on this machine gives."""

import numpy as np
import pytest
from dask.distributed import Client, LocalCluster

import lattirune

HEIGHTS = list(range(150, 261, 10))


@pytest.fixture(scope="module")
def client():
    # Worker processes, as on a cluster: requests and rows travel pickled.
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      scheduler_kwargs={"dashboard_address": ":0"}) as cluster:
        with Client(cluster) as connected:
            yield connected


def test_dask_sweep_on_a_cluster_equals_the_local_sweep(client):
    local = lattirune.sweep("dettime", "height1", HEIGHTS)
    assert lattirune.dask_sweep("dettime", "height1", HEIGHTS, client) == local
    # However the values are cut into tasks.
    assert lattirune.dask_sweep("dettime", "height1", HEIGHTS, client, tasks=5) == local
    assert lattirune.dask_sweep("dettime", "height1", HEIGHTS, client, tasks=100) == local


def test_dask_sweep_of_a_grid_with_measures_equals_the_local_sweep(client, tmp_path):
    request = dict(base=6, param="a", values=[0.5, 1.0, 2.0], param2="steps", values2=[1, 5],
                   step_limit=400, track_speeds=True, as_array=True)
    local = lattirune.sweep(**request, csv=tmp_path / "local.csv")
    remote = lattirune.dask_sweep(**request, client=client, csv=tmp_path / "dask.csv")
    assert remote.dtype == local.dtype
    for field in local.dtype.names:
        if field == "speeds":
            for got, expected in zip(remote[field], local[field]):
                np.testing.assert_array_equal(got, expected)
        else:
            np.testing.assert_array_equal(remote[field], local[field], err_msg=field)
    assert (tmp_path / "dask.csv").read_bytes() == (tmp_path / "local.csv").read_bytes()


def test_dask_sweep_without_a_client_runs_on_a_cluster_of_its_own():
    assert lattirune.dask_sweep("dettime2", "height2", [200, 211]) == lattirune.sweep("dettime2", "height2", [200, 211])


def test_dask_sweep_refuses_what_cannot_reach_the_workers_before_starting(client):
    with pytest.raises(TypeError, match="cannot send a Lab"):
        lattirune.dask_sweep(lattirune.Lab(), "height1", [195], client)
    with pytest.raises(ValueError, match="not a whole number"):
        lattirune.dask_sweep("dettime", "height1", [195.5], client)
    with pytest.raises(ValueError, match="tasks must be"):
        lattirune.dask_sweep("dettime", "height1", [195], client, tasks=0)


def test_dask_sweep_names_a_client_it_cannot_use():
    with pytest.raises(TypeError, match="client must be a dask.distributed Client or None, not str"):
        lattirune.dask_sweep("dettime", "height1", [195], "tcp://scheduler:8786")
    with LocalCluster(n_workers=1, threads_per_worker=1, processes=False, dashboard_address=None,
                      scheduler_kwargs={"dashboard_address": ":0"}) as cluster:
        closed = Client(cluster)
        closed.close()
        with pytest.raises(ValueError, match="is closed"):
            lattirune.dask_sweep("dettime", "height1", [195], closed)

"""The README's example runs as printed, without a display."""

import os
import pathlib
import re

import matplotlib

matplotlib.use("Agg")

import lattirune  # noqa: E402

README = pathlib.Path(os.environ.get("LATTIRUNE_README", pathlib.Path(__file__).resolve().parents[2] / "README.md"))


def test_the_readme_example_draws_the_picture_and_prints_the_sweep(tmp_path, monkeypatch, capsys):
    section = README.read_text().split("## From Python", 1)[1]
    example = re.search(r"```python\n(.*?)```", section, re.DOTALL).group(1)
    monkeypatch.chdir(tmp_path)
    exec(compile(example, "README.md", "exec"), {})
    assert (tmp_path / "spacetime.png").stat().st_size > 0
    printed = capsys.readouterr().out
    assert printed.startswith("[(150, 6298, 'arrival'), ")
    assert printed.strip() == str(lattirune.sweep("dettime", "height1", range(150, 260, 10)))

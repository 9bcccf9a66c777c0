"""The page in a real browser: its engine against the desktop's batch
program, its links, its files and its drawing."""

import json
import math
import pathlib
import random
import re
import struct

import pytest

EXAMPLE_COUNT = 16
TICKS = 1000

# Every double as a text that keeps it exactly, the sign of zero included.
JS_TEXTS = "window.lattirune.profile().map((x) => Object.is(x, -0) ? '-0' : String(x))"


def bits(text):
    """The IEEE bits of a shortest round-trip text, as C++ or JavaScript writes it."""
    return struct.pack("<d", float(text))


def batch_fields(output):
    fields = {}
    for line in output.splitlines():
        name, sep, value = line.partition(" = ")
        if sep:
            fields[name] = value
    return fields


@pytest.mark.parametrize("item", range(1, EXAMPLE_COUNT + 1))
def test_example_runs_bit_for_bit_as_on_the_desktop(item, open_page, batch):
    # The choice is shown by one tick (the preview), then the run goes.
    desktop = batch_fields(batch(f"select Examples {item}\ntick\nclick Go\ntick {TICKS}\nprint tickCount profile\n"))
    page = open_page()
    # One script, so that no animation frame of the page ticks in between.
    web_ticks, web_profile = page.driver.execute_script(
        f"const l = window.lattirune; l.selectExample({item}); l.tick(1); l.go(); l.tick({TICKS});"
        f"return [l.tickCount(), {JS_TEXTS}];")
    desktop_profile = desktop["profile"].split(" ")

    assert str(int(web_ticks)) == desktop["tickCount"]
    assert int(desktop["tickCount"]) > 0, "the example made no step: nothing was compared"
    assert len(web_profile) == len(desktop_profile)
    differing = [(i, w, d) for i, (w, d) in enumerate(zip(web_profile, desktop_profile)) if bits(w) != bits(d)]
    assert not differing, f"sites (site, page, desktop) differ: {differing[:5]}"


PATTERN_COUNT = 7
BOX_BALL_STEPS = 15


@pytest.mark.parametrize("pattern", range(PATTERN_COUNT))
def test_box_ball_pattern_runs_as_on_the_desktop(pattern, open_page, batch):
    page = open_page()
    action = page.driver.execute_script(f"return window.lattirune.engine.patternActions()[{pattern}];")
    web_steps, web_cells = page.driver.execute_script(
        f"const l = window.lattirune; l.runPattern({pattern}); l.tick(1); l.go(); l.tick({BOX_BALL_STEPS});"
        "return [l.state().boxBallSteps, l.cells().join(' ')];")
    desktop = batch_fields(batch(f"click BoxBall\nclick {action}\ntick\nclick Go\ntick {BOX_BALL_STEPS}\nprint cells\n"))
    assert web_steps > 0 and "1" in web_cells, "the balls left the row: nothing was compared"
    assert web_cells == desktop["cells"]


def number_texts():
    """Typed numbers whose reading and shortest text are easy to get wrong:
    the ends of the double range, subnormals, whole numbers past 2**53, ties
    of the fixed and scientific layouts, and doubles from random bits."""
    texts = ["0.1", "0.30000000000000004", "1e-7", "1e-05", "0.0001", "1.5", "100000", "1e15", "1e16",
             "1e20", "1e21", "1e22", "123456789012345678901", "9007199254740993", "1234567.125",
             "4.35", "-0", "-2.5e-3", "5e-324", "2.2250738585072014e-308", "2.225073858507201e-308",
             "1.7976931348623157e308", "1e400", "-1e400", "1e-400", "2.5e", "7.e3", ".5", "inf", "-nan",
             "12abc", "0x1p3", "1e+2", "3.0000000000000004e-300"]
    rng = random.Random(27)
    while len(texts) < 300:
        (x,) = struct.unpack("<d", rng.getrandbits(64).to_bytes(8, "little"))
        if math.isfinite(x):
            texts.append(repr(x))
    return texts


def test_numbers_read_and_written_as_on_the_desktop(open_page, batch):
    texts = number_texts()
    script = "".join(f"type Baseline \"{t}\"\nprint baselineOffset\n" for t in texts)
    desktop = [line.partition(" = ")[2] for line in batch(script).splitlines() if line.startswith("baselineOffset")]
    page = open_page()
    web = page.driver.execute_script(
        "const e = window.lattirune.engine; return arguments[0].map((t) => e.writeReal(e.readReal(t)));", texts)
    assert len(desktop) == len(texts)
    differing = [(t, w, d) for t, w, d in zip(texts, web, desktop) if w != d]
    assert not differing, f"(typed, page, desktop) differ: {differing[:5]}"


def experiment_of(page):
    return page.call("experimentText()")


def profile_bits(page):
    return [bits(t) for t in page.driver.execute_script("return " + JS_TEXTS)]


@pytest.mark.parametrize("points", [None, 1024])
def test_shared_link_restores_the_experiment_exactly(points, open_page):
    page = open_page()
    page.call("selectExample(6)")
    if points:
        page.driver.execute_script(f"window.lattirune.lab.setPoints({points});")
    # Values no example sets, whose texts need all seventeen digits.
    page.driver.execute_script(
        "const l = window.lattirune; l.lab.setCoefficient(l.engine.Term.A, 1/3);"
        "l.lab.setCoefficient(l.engine.Term.B, -0.1 - 0.2); l.lab.setTermDropped(l.engine.Term.C, true);")
    page.driver.execute_script("const l = window.lattirune; l.tick(1); l.go(); l.tick(137); l.stop();")
    assert page.call("tickCount()") == 137 * 5
    original = experiment_of(page)
    original_profile = profile_bits(page)
    link = page.call("share()")
    assert link and "#experiment=" in link

    restored = open_page(link[link.index("#"):])
    assert restored.call("message()") == ""
    assert experiment_of(restored) == original
    assert profile_bits(restored) == original_profile
    state = restored.call("state()")
    assert (state["coefA"], state["coefB"], state["dropC"]) == (1 / 3, -0.1 - 0.2, True)
    assert state["pointCount"] == (points or 50)


@pytest.mark.parametrize("hash_part", [
    "#experiment=%7Bnot%20json",
    "#experiment=%E0%A4%A",  # broken percent-encoding
    "#something-else",
    "#experiment=" + json.dumps({"format": "lattirune experiment", "version": 99}),
])
def test_malformed_link_shows_a_message_and_the_default_experiment(hash_part, open_page):
    default = open_page()
    default_experiment = experiment_of(default)
    default_profile = profile_bits(default)

    page = open_page(hash_part)
    assert page.call("message()") != ""
    assert experiment_of(page) == default_experiment
    assert profile_bits(page) == default_profile


def test_a_truncated_link_is_refused_as_a_whole(open_page):
    page = open_page()
    page.call("selectExample(4)")
    link = page.call("share()")
    cut = link[link.index("#"):len(link) - 40]
    default_experiment = experiment_of(open_page())

    broken = open_page(cut)
    assert broken.call("message()") != ""
    assert experiment_of(broken) == default_experiment


def test_dropped_experiment_file_opens(open_page):
    source = open_page()
    source.call("selectExample(11)")
    source.driver.execute_script("const l = window.lattirune; l.lab.setCoefficient(l.engine.Term.A, 0.75);")
    text = experiment_of(source)

    page = open_page()
    page.driver.execute_script(
        "const data = new DataTransfer();"
        "data.items.add(new File([arguments[0]], 'kdv.json', {type: 'application/json'}));"
        "document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));",
        text)
    page.driver.implicitly_wait(0)
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(page.driver, 10).until(lambda d: d.execute_script("return window.lattirune.state().coefA") == 0.75)
    assert experiment_of(page) == text

    # A file that is no experiment leaves the laboratory as it was and says why.
    page.driver.execute_script(
        "const data = new DataTransfer();"
        "data.items.add(new File(['{\"format\": \"something else\"}'], 'other.json'));"
        "document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));")
    WebDriverWait(page.driver, 10).until(lambda d: d.execute_script("return window.lattirune.message()") != "")
    assert "other.json" in page.call("message()")
    assert experiment_of(page) == text


def test_slider_changes_the_running_experiment_at_once(open_page):
    page = open_page()
    # One script: an animation frame's tick in between could not end the run.
    page.driver.execute_script("const l = window.lattirune; l.selectExample(6); l.tick(1); l.go(); l.tick(5);")
    position = page.driver.execute_script(
        "const s = document.querySelector('.coef[data-term=A] .slider');"
        "s.value = String(Math.log10(2)); s.dispatchEvent(new Event('input')); return Number(s.value);")
    state = page.call("state()")
    assert state["running"]
    # The slider moves in steps of 0.001 of a decade.
    assert abs(position - 0.30103) < 0.001
    assert state["coefA"] == pytest.approx(10 ** position, rel=1e-12)
    before = page.call("tickCount()")
    page.call("tick(3)")
    assert page.call("tickCount()") > before


def test_six_solitons_screenshot_shows_the_run(open_page, shots):
    page = open_page()
    page.driver.execute_script("const l = window.lattirune; l.selectExample(6); l.tick(1); l.go(); l.tick(400);")
    # Two animation frames: the page draws what the ticks left.
    page.driver.execute_async_script(
        "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")
    path = shots / "six_solitons.png"
    page.driver.save_screenshot(str(path))
    assert path.stat().st_size > 10000

    # The diagram's map (left of its colour scale) holds many colours of the
    # scale, and the table one row per track the engine's tracker reports.
    colours = page.driver.execute_script(
        "const c = document.getElementById('spacetime');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width - 60, c.height).data;"
        "const seen = new Set(); for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i+1] << 8) | d[i+2]);"
        "return seen.size;")
    assert colours > 20
    tracks = page.call("tracks()")
    assert len(tracks) > 0
    rows = page.driver.execute_script("return document.querySelectorAll('#solitons tbody tr').length")
    assert rows == len(tracks)


def desktop_heat_table():
    """The desktop's colour scale, worked out here from its own coefficients:
    a polynomial in t = i / 255 per channel, rounded half away from zero."""
    source = (pathlib.Path(__file__).resolve().parents[2] / "src/display/spacetime_record.cpp").read_text()
    block = source[source.index("c[7][3]"):source.index("HeatTable out")]
    numbers = [float(x) for x in re.findall(r"-?\d+\.\d+(?:e-?\d+)?", block)]
    assert len(numbers) == 21
    fit = [numbers[3 * p:3 * p + 3] for p in range(7)]
    table = []
    for i in range(256):
        t = i / 255.0
        colour = []
        for k in range(3):
            v = 0.0
            for p in range(6, -1, -1):
                v = v * t + fit[p][k]
            scaled = v * 255.0
            rounded = math.copysign(math.floor(abs(scaled) + 0.5), scaled)
            colour.append(int(min(255, max(0, rounded))))
        table.append(colour)
    return table


def test_colour_scale_is_the_desktops_and_ranges_end_on_nice_numbers(open_page):
    page = open_page()
    assert page.driver.execute_script("return Heat.rgb;") == desktop_heat_table()
    # The smallest of 1, 2, 2.5 and 5 times a power of ten at or above the value.
    cases = [(0.3, 0.5), (2.271, 2.5), (7, 10), (1, 1), (0.011, 0.02), (1.9, 2), (3e-9, 5e-9), (250, 250)]
    got = page.driver.execute_script("return arguments[0].map((v) => Heat.niceCeiling(v));", [v for v, _ in cases])
    assert got == pytest.approx([nice for _, nice in cases], rel=1e-12)

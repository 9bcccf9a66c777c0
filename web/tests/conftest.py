"""Fixtures of the browser tests: the built page served on 127.0.0.1, one
headless Chromium driving it, and the desktop's batch program to compare with.

    python3 -m pytest web/tests --site build-web --batch build/app/lattirune-batch
"""

import functools
import http.server
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


def pytest_addoption(parser):
    parser.addoption("--site", default="build-web", help="folder of the built page")
    parser.addoption("--batch", default="build/app/lattirune-batch", help="the desktop's batch program")
    parser.addoption("--shots", default=None, help="folder for screenshots (default: the site folder)")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@pytest.fixture(scope="session")
def site(request):
    folder = pathlib.Path(request.config.getoption("--site")).resolve()
    if not (folder / "index.html").exists() or not (folder / "engine.wasm").exists():
        pytest.fail(f"no built page in {folder}: run make web first")
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    yield f"http://127.0.0.1:{server.server_address[1]}/"
    server.shutdown()
    server.server_close()


@pytest.fixture(scope="session")
def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1400,900",
                 "--disable-gpu"):
        options.add_argument(flag)
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.set_script_timeout(120)
    yield driver
    driver.quit()


class Page:
    """The page freshly loaded, with the engine ready."""

    def __init__(self, driver, url):
        self.driver = driver
        # A different hash alone would not load the page again.
        driver.get("about:blank")
        driver.get(url)
        WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready === '1'"))

    def call(self, expression, *args):
        return self.driver.execute_script(f"return window.lattirune.{expression};", *args)


@pytest.fixture
def open_page(browser, site):
    return lambda hash_part="": Page(browser, site + "index.html" + hash_part)


@pytest.fixture(scope="session")
def batch(request):
    program = pathlib.Path(request.config.getoption("--batch")).resolve()
    if not program.exists():
        pytest.fail(f"no batch program at {program}: run make build first")

    def run(script):
        with tempfile.TemporaryDirectory() as folder:
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            done = subprocess.run([str(program), "-"], input=script, cwd=folder, env=env,
                                  capture_output=True, text=True, timeout=300)
        assert done.returncode == 0, done.stderr + done.stdout
        return done.stdout

    return run


@pytest.fixture(scope="session")
def shots(request):
    folder = pathlib.Path(request.config.getoption("--shots") or request.config.getoption("--site")).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    return folder

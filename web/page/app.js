// The page: forwards every control to the engine's laboratory and draws
// what it holds, once per animation frame.
"use strict";

(async () => {
  const engine = await createEngine();
  const lab = new engine.Lab();
  const $ = (id) => document.getElementById(id);
  const HASH_KEY = "experiment=";
  // A link longer than this is refused by some mail and chat programs.
  const LONGEST_LINK = 64000;
  // Rows of the space-time picture, as on the desktop.
  const SPACETIME_ROWS = 600;

  const view = {
    ticksPerFrame: 3,
    dirty: true,
    record: new Heat.Record(SPACETIME_ROWS),
    generation: -1,
    seenRows: 0,
    tracksShownAt: 0,
    stickTop: 0,  // the largest |y| drawn since the experiment began: the sticks' scale
  };

  // --- Messages ---------------------------------------------------------------
  function showMessage(text) {
    const box = $("message");
    box.textContent = text;
    box.hidden = !text;
  }
  function showEngineMessages() {
    const messages = lab.takeMessages();
    if (messages.length) showMessage(messages.join("\n"));
  }
  // Runs a laboratory action, then shows its messages and redraws.
  function act(action) {
    const result = action();
    showEngineMessages();
    view.dirty = true;
    // What an action did shows in the Solitons table at the next frame, not
    // only at the table's next turn while a run goes.
    view.tracksShownAt = -Infinity;
    refreshControls();
    return result;
  }

  // --- Controls ---------------------------------------------------------------
  const exampleNames = engine.exampleNames();
  const patternNames = engine.patternNames();
  function fillSelect(select, first, items) {
    select.append(new Option(first, 0));
    items.forEach((name, i) => select.append(new Option(name, i + 1)));
  }
  fillSelect($("examples"), "No", exampleNames);
  fillSelect($("patterns"), "—", patternNames);

  $("examples").addEventListener("change", (e) => {
    const item = Number(e.target.value);
    act(() => lab.selectExample(item));
    view.stickTop = 0;
  });
  // The patterns belong to the automaton, as on the desktop's menu: choosing
  // one switches to it first.
  function runPattern(index) {
    return act(() => (lab.state().boxBallMode || lab.setBoxBallMode(true)) && lab.runPattern(index));
  }
  $("patterns").addEventListener("change", (e) => {
    const item = Number(e.target.value);
    if (item > 0) runPattern(item - 1);
    e.target.value = 0;
  });
  $("boxBall").addEventListener("change", (e) => act(() => lab.setBoxBallMode(e.target.checked)));
  $("go").addEventListener("click", () => act(() => lab.go()));
  $("stop").addEventListener("click", () => act(() => lab.stop()));
  $("step").addEventListener("click", () => act(() => lab.step()));

  // a, b and c: the slider moves the magnitude on a log scale and keeps the
  // sign; the box beside it shows and takes the exact value.
  const terms = {};
  for (const box of document.querySelectorAll(".coef")) {
    const term = engine.Term[box.dataset.term];
    const key = "coef" + box.dataset.term;
    const slider = box.querySelector(".slider");
    const text = box.querySelector(".value");
    terms[box.dataset.term] = { box, slider, text, key };
    slider.addEventListener("input", () => {
      const current = lab.state()[key];
      const sign = current < 0 ? -1 : 1;
      const value = sign * Math.pow(10, Number(slider.value));
      act(() => lab.setCoefficient(term, value));
    });
    text.addEventListener("change", () => {
      const value = Number(text.value);
      if (text.value.trim() === "" || !Number.isFinite(value)) {
        showMessage(`${box.dataset.term.toLowerCase()} takes a finite number, not "${text.value}"`);
        refreshControls();
        return;
      }
      act(() => lab.setCoefficient(term, value));
    });
    box.querySelector(".on").addEventListener("change", (e) => act(() => lab.setTermDropped(term, !e.target.checked)));
  }
  $("tracking").addEventListener("change", (e) => {
    lab.setTracking(e.target.checked);
    view.dirty = true;
  });
  $("smallC").addEventListener("change", (e) => act(() => lab.setSmallCMode(e.target.checked)));
  $("nDivisor").addEventListener("change", (e) => act(() => lab.typeInput(engine.Input.NDivisor, e.target.value)));
  $("kExponent").addEventListener("change", (e) => act(() => lab.typeInput(engine.Input.KExponent, e.target.value)));
  $("points").addEventListener("change", (e) => act(() => lab.setPoints(Math.trunc(Number(e.target.value)))));
  // Steps per tick on a log scale: 1 ... 1000, and 0 at the far left.
  $("steps").addEventListener("input", (e) => {
    const v = Number(e.target.value);
    const steps = v <= 0.001 ? 0 : Math.max(1, Math.round(Math.pow(10, v)));
    act(() => lab.typeInput(engine.Input.StepsPerTick, String(steps)));
  });
  $("rate").addEventListener("input", (e) => {
    view.ticksPerFrame = Number(e.target.value);
    $("rateOut").textContent = view.ticksPerFrame;
  });

  function setIfIdle(input, value) {
    if (document.activeElement !== input) input.value = value;
  }
  function refreshControls(s = lab.state()) {
    for (const [name, t] of Object.entries(terms)) {
      const value = s[t.key];
      setIfIdle(t.text, String(value));
      if (value !== 0 && Number.isFinite(value)) setIfIdle(t.slider, Math.log10(Math.abs(value)));
      t.box.querySelector(".on").checked = !s["drop" + name];
      t.slider.disabled = t.text.disabled = s.smallCMode && name !== "A";
    }
    $("smallC").checked = s.smallCMode;
    setIfIdle($("nDivisor"), s.nDivisor);
    setIfIdle($("kExponent"), s.kExponent);
    setIfIdle($("points"), s.pointCount);
    setIfIdle($("steps"), s.stepsPerTick > 0 ? Math.log10(s.stepsPerTick) : 0);
    $("stepsOut").textContent = s.stepsPerTick;
    $("rateOut").textContent = view.ticksPerFrame;
    $("boxBall").checked = s.boxBallMode;
    $("go").disabled = !s.goEnabled;
    $("stop").disabled = !s.stopEnabled;
    const name = lab.experimentName();
    const title = name ? `Lattirune — ${name}` : "Lattirune";
    if (document.title !== title) document.title = title;
    const item = s.exampleIndex > 0 ? s.exampleIndex : 0;
    if ($("examples").value !== String(item)) $("examples").value = item;
  }

  // --- Experiments: files and links --------------------------------------------
  function loadExperiment(text, source) {
    const error = lab.loadExperimentText(text);
    showEngineMessages();
    if (error) {
      showMessage(`${source} holds no experiment this laboratory can open: ${error}`);
      return false;
    }
    view.stickTop = 0;
    view.dirty = true;
    refreshControls();
    return true;
  }

  function shareLink() {
    // Commas and colons may stand in an address's fragment as they are.
    const text = encodeURIComponent(lab.compactExperimentText()).replace(/%2C/g, ",").replace(/%3A/g, ":");
    const hash = "#" + HASH_KEY + text;
    if (hash.length > LONGEST_LINK) {
      showMessage("This experiment is too long for a link: save it as a file instead.");
      return null;
    }
    history.replaceState(null, "", hash);
    showMessage("");
    return location.href;
  }
  $("share").addEventListener("click", async () => {
    const link = shareLink();
    if (!link) return;
    try {
      await navigator.clipboard.writeText(link);
      showMessage("The link to this experiment is in the address bar and on the clipboard.");
    } catch (_) {
      showMessage("The link to this experiment is in the address bar.");
    }
  });

  // The experiment of the address, if it names one; a link that holds none
  // leaves the default experiment and says why.
  function openLink() {
    const hash = location.hash.slice(1);
    if (!hash) return;
    let text = null;
    if (hash.startsWith(HASH_KEY)) {
      try {
        text = decodeURIComponent(hash.slice(HASH_KEY.length));
      } catch (_) {
        text = null;
      }
    }
    if (text === null) {
      showMessage("This link holds no experiment; the default experiment is shown.");
      return;
    }
    const probe = new engine.Lab();
    const error = probe.loadExperimentText(text);
    probe.delete();
    if (error) {
      showMessage(`This link holds no experiment this laboratory can open (${error}); the default experiment is shown.`);
      return;
    }
    loadExperiment(text, "The link");
  }

  $("save").addEventListener("click", () => {
    const blob = new Blob([lab.experimentText()], { type: "application/json" });
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = "experiment.json";
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  });
  async function openFile(file) {
    if (file) loadExperiment(await file.text(), `"${file.name}"`);
  }
  $("open").addEventListener("change", (e) => openFile(e.target.files[0]));
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dropping");
    openFile(e.dataTransfer.files[0]);
  });

  // --- Drawing ------------------------------------------------------------------
  // Canvases follow their boxes' size in device pixels.
  function fit(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    return canvas.getContext("2d");
  }
  new ResizeObserver(() => { view.dirty = true; }).observe($("views"));

  function profileCopy() { return Array.from(lab.profileView()); }
  function cellsCopy() { return Array.from(lab.cellsView()); }

  function drawRing(s) {
    const canvas = $("ring");
    const g = fit(canvas);
    const w = canvas.width, h = canvas.height;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, w, h);
    const n = s.pointCount;
    if (n <= 0) return;
    const pad = 12 * (window.devicePixelRatio || 1);
    const pitch = (w - 2 * pad) / n;
    if (s.boxBallMode) {
      const cells = lab.cellsView();
      const size = Math.min(pitch, h / 4);
      const y = (h - size) / 2;
      g.strokeStyle = "#999";
      g.fillStyle = "#c22";
      for (let i = 0; i < n; ++i) {
        const x = pad + i * pitch;
        if (pitch >= 4) g.strokeRect(x + 0.5, y, Math.max(1, pitch - 1), size);
        if (cells[i]) g.fillRect(x + 1, y + 1, Math.max(1, pitch - 2), size - 2);
      }
      return;
    }
    const values = lab.profileView();
    let top = view.stickTop;
    for (let i = 0; i < n; ++i) {
      const a = Math.abs(values[i]);
      if (Number.isFinite(a) && a > top) top = a;
    }
    view.stickTop = top;
    const scale = top > 0 ? (h - 2 * pad) * 0.9 / top : 1;
    const anyNegative = Array.prototype.some.call(values, (v) => v < 0);
    const base = anyNegative ? h / 2 : h - pad;
    g.strokeStyle = "#bbb";
    g.beginPath();
    g.moveTo(pad, base);
    g.lineTo(w - pad, base);
    g.stroke();
    g.strokeStyle = "#1a4fa0";
    g.lineWidth = Math.max(1, Math.min(pitch * 0.6, 4));
    g.beginPath();
    for (let i = 0; i < n; ++i) {
      const v = values[i];
      if (!Number.isFinite(v)) continue;
      const x = pad + (i + 0.5) * pitch;
      g.moveTo(x, base);
      g.lineTo(x, base - v * scale * (anyNegative ? 0.5 : 1));
    }
    g.stroke();
    g.fillStyle = "#555";
    g.font = `${11 * (window.devicePixelRatio || 1)}px sans-serif`;
    g.fillText(`N = ${n}   y max ${top.toPrecision(4)}`, pad, pad + 4);
  }

  // New rows of the engine's space-time history into the picture.
  function followSpaceTime() {
    const generation = lab.spaceTimeGeneration();
    if (generation !== view.generation) {
      view.generation = generation;
      view.seenRows = 0;
      view.record.reset(1);
    }
    const added = lab.spaceTimeAdded();
    const size = lab.spaceTimeSize();
    const fresh = Math.min(added - view.seenRows, size, SPACETIME_ROWS);
    view.seenRows = added;
    if (fresh <= 0) return;
    const rows = [];
    for (let k = fresh; k >= 1; --k) rows.push(Float64Array.from(lab.spaceTimeRow(size - k)));
    if (rows[0].length !== view.record.sites) view.record.reset(rows[0].length);
    view.record.add(rows);
  }

  const ringRows = document.createElement("canvas");
  function drawSpaceTime() {
    const canvas = $("spacetime");
    const g = fit(canvas);
    const w = canvas.width, h = canvas.height;
    const rec = view.record;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, w, h);
    const ratio = window.devicePixelRatio || 1;
    const left = 8 * ratio, top = 8 * ratio, right = 48 * ratio, bottom = 8 * ratio;
    const mw = w - left - right, mh = h - top - bottom;
    g.imageSmoothingEnabled = false;
    rec.draw(g, ringRows, left, top, mw, mh);
    // The colour scale with its ends.
    const sx = w - right + 8 * ratio, sw = 10 * ratio;
    for (let i = 0; i < 256; ++i) {
      const [r, gr, b] = Heat.rgb[i];
      g.fillStyle = `rgb(${r},${gr},${b})`;
      g.fillRect(sx, top + mh * (1 - (i + 1) / 256), sw, mh / 256 + 1);
    }
    g.fillStyle = "#333";
    g.font = `${10 * ratio}px sans-serif`;
    g.fillText(String(rec.high), sx, top + 10 * ratio);
    g.fillText(String(rec.low), sx, top + mh);
  }

  function drawTracks() {
    const tracks = lab.tracks();
    const body = $("solitons").tBodies[0];
    const fmt = (v, d) => (Number.isFinite(v) ? v.toFixed(d) : "—");
    body.replaceChildren(...tracks.map((t) => {
      const tr = document.createElement("tr");
      for (const text of [t.id, t.firstStep, t.lastStep, fmt(t.amplitude, 4), fmt(t.speed, 5), fmt(t.speedError, 5), t.collisions]) {
        const td = document.createElement("td");
        td.textContent = text;
        tr.append(td);
      }
      return tr;
    }));
    drawSpeedPlot(tracks);
  }

  function drawSpeedPlot(tracks) {
    const canvas = $("speedPlot");
    const g = fit(canvas);
    const w = canvas.width, h = canvas.height;
    const ratio = window.devicePixelRatio || 1;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, w, h);
    const points = tracks.filter((t) => Number.isFinite(t.speed) && Number.isFinite(t.amplitude));
    const left = 56 * ratio, bottom = 32 * ratio, top = 12 * ratio, right = 12 * ratio;
    const maxA = Heat.niceCeiling(Math.max(1e-9, ...points.map((t) => t.amplitude)));
    const speeds = points.map((t) => Math.abs(t.speed));
    const maxV = Heat.niceCeiling(Math.max(1e-9, ...speeds));
    const minV = points.some((t) => t.speed < 0) ? -maxV : 0;
    const px = (a) => left + (a / maxA) * (w - left - right);
    const py = (v) => h - bottom - ((v - minV) / (maxV - minV)) * (h - top - bottom);
    g.strokeStyle = "#444";
    g.beginPath();
    g.moveTo(left, top);
    g.lineTo(left, h - bottom);
    g.lineTo(w - right, h - bottom);
    g.stroke();
    g.fillStyle = "#333";
    g.font = `${10 * ratio}px sans-serif`;
    g.fillText("amplitude", w - right - 60 * ratio, h - 8 * ratio);
    g.fillText(String(maxA), px(maxA) - 20 * ratio, h - bottom + 14 * ratio);
    g.fillText("0", left - 3 * ratio, h - bottom + 14 * ratio);
    g.fillText("speed", left + 6 * ratio, top + 4 * ratio);
    g.textAlign = "right";
    g.fillText(String(maxV), left - 4 * ratio, py(maxV) + 4 * ratio);
    g.fillText(String(minV), left - 4 * ratio, py(minV));
    g.textAlign = "left";
    g.fillStyle = "#c22";
    for (const t of points) {
      g.beginPath();
      g.arc(px(t.amplitude), py(t.speed), 3.5 * ratio, 0, 2 * Math.PI);
      g.fill();
    }
  }

  function drawReadout(s) {
    $("nsteps").textContent = s.shownSteps;
    $("sum").textContent = s.shownSum.toPrecision(6);
    $("ticks").textContent = s.boxBallMode ? s.boxBallSteps : s.tickCount;
  }

  function draw() {
    const s = lab.state();
    followSpaceTime();
    drawRing(s);
    drawSpaceTime();
    drawReadout(s);
    refreshControls(s);
    const now = performance.now();
    if (now - view.tracksShownAt > 250 || !s.running) {
      view.tracksShownAt = now;
      drawTracks();
    }
  }

  // --- The run: several ticks a frame -----------------------------------------
  // What the frames cost, for a script that measures the page.
  const frameStats = { frames: 0, workMs: 0, longestMs: 0 };
  function frame() {
    const started = performance.now();
    frameWork();
    const spent = performance.now() - started;
    frameStats.frames += 1;
    frameStats.workMs += spent;
    frameStats.longestMs = Math.max(frameStats.longestMs, spent);
    requestAnimationFrame(frame);
  }
  // A frame's ticks stop early once they took this long, so that a run of
  // many steps per tick still leaves the page free to answer the user.
  const TICK_BUDGET_MS = 40;
  function frameWork() {
    if (lab.running()) {
      const started = performance.now();
      for (let made = 0; made < view.ticksPerFrame && lab.running(); ++made) {
        lab.tick(1);
        if (performance.now() - started > TICK_BUDGET_MS) break;
      }
      showEngineMessages();
      view.dirty = true;
    }
    if (view.dirty) {
      view.dirty = false;
      draw();
    }
  }

  // --- For scripts and the console ----------------------------------------------
  window.lattirune = {
    engine,
    lab,
    examples: exampleNames,
    patterns: patternNames,
    selectExample: (i) => act(() => lab.selectExample(i)),
    runPattern,
    // As the buttons: a disabled one does nothing.
    go: () => lab.state().goEnabled && act(() => lab.go()),
    stop: () => lab.state().stopEnabled && act(() => lab.stop()),
    step: () => act(() => lab.step()),
    tick: (count = 1) => act(() => lab.tick(count)),
    profile: profileCopy,
    cells: cellsCopy,
    tickCount: () => lab.tickCount(),
    state: () => lab.state(),
    tracks: () => lab.tracks(),
    experimentText: () => lab.experimentText(),
    loadExperimentText: (text) => loadExperiment(text, "The text"),
    share: shareLink,
    setTicksPerFrame: (n) => { view.ticksPerFrame = n; $("rate").value = n; },
    message: () => ($("message").hidden ? "" : $("message").textContent),
    // Frames drawn, milliseconds of work in them and the longest, since the last call.
    frameStats: () => {
      const out = { ...frameStats };
      frameStats.frames = frameStats.workMs = frameStats.longestMs = 0;
      return out;
    },
  };

  openLink();
  window.addEventListener("hashchange", () => { if (location.hash.length > 1) openLink(); });
  refreshControls();
  $("loading").remove();
  document.body.dataset.ready = "1";
  performance.mark("lattirune-ready");
  requestAnimationFrame(frame);
})();

// The page around the game: checks what the browser can do, turns the address's options into the
// game's command line, loads the files with a progress bar, keeps the saves (storage.js), starts the
// sound on the first touch, turns the back button into the game's back key, and shows why when
// something stops the game.
"use strict";
(() => {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const actions = document.getElementById("actions");
  const canvas = document.getElementById("canvas");
  let stopped = false;

  // The address's items the page owns: files live in the page, not on a command line.
  const pageOwned = new Set(["data-dir", "headless", "window", "screenshot", "print-layout",
                             "host-inject", "help"]);
  const flags = new Set(["bot", "reckless"]);
  const replayFile = "/tmp/tarvik.replay";
  // ?replay=NAME plays the recording NAME of this site (a file beside the page) back, headless, in a
  // data folder of its own: the saves in /data are not touched.
  const givenReplay = "/tmp/given.replay";

  function show(text, problem) {
    cover.classList.remove("hidden");
    document.getElementById("bar").style.display = "none";
    message.textContent = text;
    message.classList.toggle("problem", !!problem);
  }

  function addAction(element) {
    actions.appendChild(element);
    return element;
  }

  function reloadButton(label) {
    const button = document.createElement("button");
    button.textContent = label;
    button.onclick = () => location.reload();
    return addAction(button);
  }

  // Stops the page with one clear line; nothing of the game runs after it.
  function fail(text) {
    if (stopped) return;
    stopped = true;
    console.error("Tarvik: " + text);
    show(text, true);
    window.tarvikProblem = text;
    if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop(); // a trapped frame would trap again
  }

  // A trap in the game's code (a wasm RuntimeError) escapes from whatever frame or handler ran it.
  const stoppedText = (what) => TarvikTexts.get("page.stopped", what);
  window.addEventListener("error", (event) => {
    if (event.error instanceof WebAssembly.RuntimeError) fail(stoppedText(event.error.message));
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (event.reason instanceof WebAssembly.RuntimeError) fail(stoppedText(event.reason.message));
  });

  // A module that makes a tail call: the game's routines need them (Chrome 112, Firefox 121, Safari 18.2).
  const tailCallModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                         10, 6, 1, 4, 0, 18, 0, 11]);

  // A first WebGL context costs a long task on a slow phone: the probe asks for one in a worker,
  // off the page's thread, where the browser can (OffscreenCanvas); elsewhere on the page.
  function webgl2InWorker() {
    return new Promise((resolve) => {
      try {
        const code = "postMessage(typeof OffscreenCanvas === 'function' ? !!new OffscreenCanvas(1, 1).getContext('webgl2') : null)";
        const worker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
        const answer = (value) => {
          worker.terminate();
          resolve(value);
        };
        worker.onmessage = (event) => answer(event.data);
        worker.onerror = () => answer(null);
      } catch (error) {
        resolve(null);
      }
    });
  }

  async function browserProblem() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
      return TarvikTexts.get("page.no_wasm");
    if (!WebAssembly.validate(tailCallModule))
      return TarvikTexts.get("page.old_wasm");
    const inWorker = window.WebGL2RenderingContext ? await webgl2InWorker() : false;
    if (!window.WebGL2RenderingContext || !(inWorker === true || document.createElement("canvas").getContext("webgl2")))
      return TarvikTexts.get("page.no_webgl");
    return null;
  }

  // The address's items as the command line's options: ?level=5&bot=1 is --level 5 --bot. The game's
  // own option code checks them; the page refuses only what is not for a page.
  function commandLine() {
    const items = new URLSearchParams(location.search);
    if (items.has("replay")) {
      const name = items.get("replay");
      if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name)) return { problem: "replay: expected the name of a file of this site" };
      if ([...items.keys()].length !== 1) return { problem: "replay: the recording brings its own options" };
      return { args: ["--data-dir", "/tmp/replay-data", "--replay", givenReplay], replay: name };
    }
    const args = ["--data-dir", "/data"];
    for (const [key, value] of items) {
      if (key === "record" || key === "host-log" || key === "analytics") {
        // Files of the desktop: the recording is offered for download, the logs go to the console.
        if (value !== "1" && value !== "0") return { problem: `${key}: expected 1 or 0` };
        if (value === "1") args.push("--" + key, key === "record" ? replayFile : "/dev/stdout");
      } else if (pageOwned.has(key)) {
        return { problem: `${key}: not an option of the page` };
      } else if (flags.has(key)) {
        if (value !== "1" && value !== "0") return { problem: `--${key}: expected 1 or 0` };
        if (value === "1") args.push("--" + key);
      } else {
        args.push("--" + key, value);
      }
    }
    // The page's language is the game's (web/texts.js chose it), unless the address names one.
    if (!args.includes("--lang")) args.push("--lang", TarvikTexts.language());
    return { args };
  }

  // Phones start Web Audio only from a gesture, and a touchstart does not count as one: every
  // touchend, click or key resumes the game's audio contexts until they run.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Counted = class extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Counted;
    if (window.webkitAudioContext) window.webkitAudioContext = Counted;
  }
  function resumeAudio() {
    if (!TarvikPortal.audioAllowed()) return; // the host muted or paused the game
    let waiting = false;
    for (const context of audioContexts) {
      if (context.state !== "running") {
        waiting = true;
        context.resume().catch(() => {});
      }
    }
    if (!waiting && audioContexts.length > 0)
      for (const kind of ["touchend", "click", "keydown"]) window.removeEventListener(kind, resumeAudio, true);
  }
  for (const kind of ["touchend", "click", "keydown"]) window.addEventListener(kind, resumeAudio, true);
  window.tarvikAudioStates = () => audioContexts.map((context) => context.state);
  window.tarvikAudioContexts = () => audioContexts.slice();
  // Vibration and persistent storage wait for the player's first touch: browsers refuse (and log) a
  // navigator.vibrate before it, and some ask the player about persist().
  function firstTouch() {
    for (const kind of ["touchend", "click", "keydown"]) window.removeEventListener(kind, firstTouch, true);
    window.tarvikTouched = true;
    askToKeepSaves();
  }
  for (const kind of ["touchend", "click", "keydown"]) window.addEventListener(kind, firstTouch, true);

  // Saves are on storage a browser may evict (Safari after seven days without a visit): ask for it to
  // be kept. Where the browser says no, the saves stay as before, best effort.
  function askToKeepSaves() {
    if (!navigator.storage || typeof navigator.storage.persist !== "function") return;
    navigator.storage.persist().then((kept) => { window.tarvikPersisted = kept; }, () => {});
  }


  window.tarvikProbe = () => (window.Module && Module._tarvik_probe ? JSON.parse(Module.UTF8ToString(Module._tarvik_probe())) : null);

  // The saves: the data folder is kept by storage.js (one sync at a time; a save during one asks for
  // another when it ends).
  const sync = () => window.TarvikStorage.sync();

  // Shows the download when a recorded run has ended.
  function offerReplay() {
    let bytes;
    try {
      bytes = Module.FS.readFile(replayFile);
    } catch (e) {
      return;
    }
    const link = document.createElement("a");
    link.id = "replay";
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/x-ndjson" }));
    link.download = "tarvik.replay";
    link.textContent = TarvikTexts.get("page.replay");
    addAction(link);
  }

  // The loading bar: the download fills most of it, the game's start-up (tarvikProgress) the rest.
  const downloadShare = 80;
  async function fetchAll(urls) {
    const totals = urls.map(() => 0), loaded = urls.map(() => 0);
    const progress = () => {
      const total = totals.reduce((a, b) => a + b, 0);
      const done = loaded.reduce((a, b) => a + b, 0);
      const fraction = total > 0 ? Math.min(1, done / total) : 0;
      fill.style.width = downloadShare * fraction + "%";
      TarvikPortal.loading(0.8 * fraction); // the rest is the wasm's start and the first level
    };
    return Promise.all(urls.map(async (url, i) => {
      const response = await fetch(url, { cache: "no-cache" }); // asks the server, never a guessed-fresh copy
      if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
      totals[i] = Number(response.headers.get("Content-Length")) || 0;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        loaded[i] = Math.min(totals[i], loaded[i] + value.length);
        progress();
      }
      const size = chunks.reduce((n, c) => n + c.length, 0);
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes.buffer;
    }));
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = url;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${url}: could not be loaded`));
      document.body.appendChild(script);
    });
  }

  // The back button: one history entry stays pushed; going back from it is the game's back key.
  function catchBackButton() {
    history.pushState({ tarvik: true }, "");
    window.addEventListener("popstate", () => {
      if (stopped) return;
      history.pushState({ tarvik: true }, "");
      if (Module._tarvik_back) Module._tarvik_back();
    });
  }

  function watchVisibility() {
    document.addEventListener("visibilitychange", () => {
      if (!Module._tarvik_page_hidden || TarvikPortal.handlesVisibility()) return;
      Module._tarvik_page_hidden(document.visibilityState === "hidden" ? 1 : 0);
      sync();
    });
    window.addEventListener("pagehide", () => {
      if (Module._tarvik_page_leaving) Module._tarvik_page_leaving();
      sync();
    });
  }

  // A lost WebGL context (phones drop it under memory pressure or after a long time in the
  // background): the game pauses and saves, and once the browser gives the context back the page
  // reloads, the saves synced, rather than draw with resources the context no longer has.
  function watchContextLoss() {
    canvas.addEventListener("webglcontextlost", (event) => {
      event.preventDefault(); // the browser may give it back
      window.tarvikContextLost = (window.tarvikContextLost || 0) + 1;
      if (Module._tarvik_page_hidden) Module._tarvik_page_hidden(1);
      sync();
    });
    canvas.addEventListener("webglcontextrestored", () => {
      const reloadWhenSynced = () => (window.TarvikStorage.busy() ? setTimeout(reloadWhenSynced, 50) : location.reload());
      reloadWhenSynced();
    });
  }

  // Growth of the wasm memory failed: a phone's ceiling, said as such.
  const outOfMemory = () => fail(TarvikTexts.get("page.out_of_memory"));
  const aboutMemory = (what) => /memory|OOM|bad_alloc/i.test(String(what));

  async function start() {
    const problem = await browserProblem();
    if (problem) return fail(problem);
    const line = commandLine();
    if (line.problem) return fail(line.problem);
    let wasm, data, replay;
    try {
      [wasm, data, replay] = await fetchAll(["tarvik.wasm", "tarvik.data"].concat(line.replay ? [line.replay] : []));
    } catch (error) {
      return fail(TarvikTexts.get("page.load_failed", error.message));
    }
    const errors = [];
    window.Module = {
      arguments: line.args,
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => {
        errors.push(text);
        if (text.startsWith("[error]")) console.error(text);
        else console.log(text);
      },
      instantiateWasm: (imports, receive) => {
        sameBuild({ "tarvik.wasm": wasm, "tarvik.data": data })
          .then(() => WebAssembly.instantiate(wasm, imports))
          .then((result) => receive(result.instance, result.module),
                (error) => (aboutMemory(error) ? outOfMemory() : fail("WebAssembly: " + error)));
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => {
        if (replay) Module.FS.writeFile(givenReplay, new Uint8Array(replay));
        Module.FS.mkdir("/data");
        Module.addRunDependency("tarvik-data");
        window.TarvikStorage.load(Module.FS, "/data")
          .catch((error) => console.error("Tarvik: the saves were not loaded: " + error))
          .then(() => Module.removeRunDependency("tarvik-data"));
      }],
      onAbort: (what) => (aboutMemory(what) ? outOfMemory() : fail(stoppedText(what))),
      tarvikOutOfMemory: outOfMemory,
      tarvikReady: () => TarvikPortal.ready(),
      tarvikGameplay: (playing) => TarvikPortal.gameplay(playing),
      tarvikHeld: (held) => TarvikPortal.held(held),
      tarvikSync: sync,
      tarvikProgress: (fraction) => {
        fill.style.width = downloadShare + (100 - downloadShare) * Math.min(1, fraction) + "%";
        TarvikPortal.loading(0.8 + 0.1 * Math.min(1, fraction)); // the start-up's steps, before the wasm's own 0.9
      },
      // The options were refused: the option code's own line says why.
      tarvikRefused: () => fail(errors.find((text) => text.trim() !== "" && !text.startsWith("[info]")) ||
                                "the game could not start"),
      tarvikStarted: () => {
        cover.classList.add("hidden");
        canvas.focus();
        TarvikPortal.started(Module);
        requestAnimationFrame(() => {
          window.tarvikFirstFrame = performance.now();
        });
      },
      tarvikFinished: (status, summary) => {
        stopped = true;
        window.tarvikResult = { status, summary: summary ? JSON.parse(summary) : null };
        show(TarvikTexts.get(status === 0 ? "page.ended" : "page.ended_unsaved"), status !== 0);
        offerReplay();
        reloadButton(TarvikTexts.get("page.restart"));
      },
    };
    catchBackButton();
    watchVisibility();
    watchContextLoss();
    TarvikPortal.attach(() => audioContexts);
    try {
      await loadScript("tarvik.js");
    } catch (error) {
      fail(TarvikTexts.get("page.script_failed", error.message));
    }
  }

  // The script was built with the wasm and the data the page fetched, or the game does not start. A
  // mix comes from a cache that kept one old file: the files are fetched once more past every cache
  // and the page reloads once; a mix that stays is said.
  async function sameBuild(files) {
    const wrong = await window.TarvikSameBuild.mismatches(Module.tarvikFiles, files);
    const mark = (set) => {
      try {
        const before = sessionStorage.getItem("tarvik-mixed");
        if (set) sessionStorage.setItem("tarvik-mixed", "1");
        else sessionStorage.removeItem("tarvik-mixed");
        return before === null;
      } catch (e) {
        return false; // no session storage (a sandboxed frame): no reload, as it could not be counted
      }
    };
    if (wrong.length === 0) return mark(false);
    console.error("Tarvik: " + wrong.join(", ") + " not of the build of tarvik.js");
    await Promise.all(["tarvik.js", "tarvik.wasm", "tarvik.data"].map((url) => fetch(url, { cache: "reload" }).catch(() => {})));
    if (mark(true)) {
      location.reload();
      return new Promise(() => {});
    }
    fail(TarvikTexts.get("page.mixed_build", wrong.join(", ")));
    reloadButton(TarvikTexts.get("page.reload"));
    throw new Error("files of different builds");
  }

  // One tab plays at a time: two would each keep a copy of the saves and the last to sync would undo
  // the other's progress. The lock goes with the tab: a Web Lock where the browser has them, the
  // saves' lease (tab-lock.js) where not.
  function anotherTab() {
    show(TarvikTexts.get("page.other_tab"), true);
    window.tarvikProblem = "another tab";
    reloadButton(TarvikTexts.get("page.play_here"));
  }
  function displaced() {
    if (stopped) return;
    stopped = true;
    if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
    anotherTab();
  }
  function playAlone() {
    if (!navigator.locks) {
      window.TarvikStorage.onAnotherTab(displaced);
      window.TarvikTabLock.acquire(displaced).then((who) => (who === "mine" ? start() : anotherTab()));
      return;
    }
    navigator.locks.request("tarvik-game", { ifAvailable: true }, (lock) => {
      if (!lock) return anotherTab();
      start();
      return new Promise(() => {}); // held until the tab goes
    });
  }

  // The offline copy, asked at every start whether a new build is out (the browser alone checks
  // seldom); a new one is used from the next visit.
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").then(
      (registration) => registration.update().catch((error) => console.log("Tarvik: no update check: " + error)),
      (error) => console.log("Tarvik: no offline copy: " + error));
  playAlone();
})();

// The page around the game: checks what the browser can do, turns the address's options into the
// game's command line, loads the files with a progress bar, keeps the saves in IndexedDB, starts the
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
  const pageOwned = new Set(["data-dir", "headless", "window", "screenshot", "print-layout", "replay",
                             "host-inject", "help"]);
  const flags = new Set(["bot", "reckless"]);
  const replayFile = "/tmp/tarvik.replay";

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
  }

  // A module that makes a tail call: the game's routines need them (Chrome 112, Firefox 121, Safari 18.2).
  const tailCallModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                         10, 6, 1, 4, 0, 18, 0, 11]);

  function browserProblem() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
      return "此浏览器不支持 WebAssembly，无法运行游戏。\n(WebAssembly is not available in this browser.)";
    if (!WebAssembly.validate(tailCallModule))
      return "此浏览器的 WebAssembly 版本过旧，请更新浏览器。\n(This browser's WebAssembly has no tail calls: please update it.)";
    const probe = document.createElement("canvas");
    if (!window.WebGL2RenderingContext || !probe.getContext("webgl2"))
      return "此浏览器不支持 WebGL 2，无法运行游戏。\n(WebGL 2 is not available in this browser.)";
    return null;
  }

  // The address's items as the command line's options: ?level=5&bot=1 is --level 5 --bot. The game's
  // own option code checks them; the page refuses only what is not for a page.
  function commandLine() {
    const args = ["--data-dir", "/data"];
    for (const [key, value] of new URLSearchParams(location.search)) {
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

  // The page's language for its own messages: ?lang=, the host's wish, the browser's, else Chinese.
  function pageLanguage() {
    const asked = new URLSearchParams(location.search).get("lang") || window.TarvikHost?.language;
    if (asked) return String(asked).toLowerCase().startsWith("en") ? "en" : "zh";
    for (const language of navigator.languages || []) {
      if (language.toLowerCase().startsWith("zh")) return "zh";
      if (language.toLowerCase().startsWith("en")) return "en";
    }
    return "zh";
  }
  const phoneTexts = {
    outOfMemory: {
      zh: "内存不足，游戏无法继续。请关闭其他应用或标签页后重新加载。",
      en: "Out of memory: the game cannot go on. Close other apps or tabs, then reload.",
    },
  };
  const phoneText = (key) => phoneTexts[key][pageLanguage()];

  window.tarvikProbe = () => (window.Module && Module._tarvik_probe ? JSON.parse(Module.UTF8ToString(Module._tarvik_probe())) : null);

  // The saves: the data folder lives on IndexedDB. One sync at a time; a save during one asks for
  // another when it ends.
  let syncing = false, syncAgain = false;
  function sync() {
    if (!window.Module || !Module.FS) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      window.tarvikSyncs = (window.tarvikSyncs || 0) + 1;
      if (error) console.error("Tarvik: the save could not reach IndexedDB: " + error);
      if (syncAgain) {
        syncAgain = false;
        sync();
      }
    });
  }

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
    link.textContent = "下载录像 (replay)";
    addAction(link);
  }

  async function fetchAll(urls) {
    const totals = urls.map(() => 0), loaded = urls.map(() => 0);
    const progress = () => {
      const total = totals.reduce((a, b) => a + b, 0);
      const done = loaded.reduce((a, b) => a + b, 0);
      const fraction = total > 0 ? Math.min(1, done / total) : 0;
      fill.style.width = 100 * fraction + "%";
      TarvikPortal.loading(0.8 * fraction); // the rest is the wasm's start and the first level
    };
    return Promise.all(urls.map(async (url, i) => {
      const response = await fetch(url);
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
      const reloadWhenSynced = () => (syncing ? setTimeout(reloadWhenSynced, 50) : location.reload());
      reloadWhenSynced();
    });
  }

  // Growth of the wasm memory failed: a phone's ceiling, said as such.
  const outOfMemory = () => fail(phoneText("outOfMemory"));
  const aboutMemory = (what) => /memory|OOM|bad_alloc/i.test(String(what));

  async function start() {
    const problem = browserProblem();
    if (problem) return fail(problem);
    const line = commandLine();
    if (line.problem) return fail(line.problem);
    let wasm, data;
    try {
      [wasm, data] = await fetchAll(["tarvik.wasm", "tarvik.data"]);
    } catch (error) {
      return fail("游戏文件加载失败，请检查网络后重试。\n(The game's files could not be loaded: " + error.message + ")");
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
        WebAssembly.instantiate(wasm, imports).then((result) => receive(result.instance, result.module),
                                                     (error) => (aboutMemory(error) ? outOfMemory() : fail("WebAssembly: " + error)));
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => {
        Module.FS.mkdir("/data");
        Module.FS.mount(Module.IDBFS, {}, "/data");
        Module.addRunDependency("tarvik-data");
        Module.FS.syncfs(true, (error) => {
          if (error) console.error("Tarvik: the saved data could not be read from IndexedDB: " + error);
          Module.removeRunDependency("tarvik-data");
        });
      }],
      onAbort: (what) => (aboutMemory(what) ? outOfMemory() : fail("游戏意外停止。\n(The game stopped: " + what + ")")),
      tarvikOutOfMemory: outOfMemory,
      tarvikReady: () => TarvikPortal.ready(),
      tarvikGameplay: (playing) => TarvikPortal.gameplay(playing),
      tarvikHeld: (held) => TarvikPortal.held(held),
      tarvikSync: sync,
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
        show(status === 0 ? "游戏已结束" : "游戏已结束，但最后一次保存失败", status !== 0);
        offerReplay();
        reloadButton("重新开始");
      },
    };
    catchBackButton();
    watchVisibility();
    watchContextLoss();
    TarvikPortal.attach(() => audioContexts);
    try {
      await loadScript("tarvik.js");
    } catch (error) {
      fail("游戏文件加载失败，请检查网络后重试。\n(" + error.message + ")");
    }
  }

  // One tab plays at a time: two would each keep a copy of the saves and the last to sync would undo
  // the other's progress. The lock goes with the tab.
  function playAlone() {
    if (!navigator.locks) return start();
    navigator.locks.request("tarvik-game", { ifAvailable: true }, (lock) => {
      if (!lock) {
        show("游戏已在另一个标签页中运行。\n(The game is already open in another tab.)", true);
        window.tarvikProblem = "another tab";
        reloadButton("在此处玩");
        return undefined;
      }
      start();
      return new Promise(() => {}); // held until the tab goes
    });
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((error) => console.log("Tarvik: no offline copy: " + error));
  playAlone();
})();

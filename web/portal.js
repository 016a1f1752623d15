// What a portal's page asks of the game and hears from it, on window.TarvikHost. Every piece is
// optional: a page without them plays as a page of its own.
//   the game calls   TarvikHost.lifecycle(name, detail): "loading" (0-1), "ready", "gameplayStart",
//                    "gameplayStop"
//   the host calls   TarvikHost.pause(), resume(), setAudio(enabled) (added here, beside deliver)
//   the host says    TarvikHost.handlesVisibility = true: it pauses the game itself when hidden
// While the game waits for an ad it asked for, it is held and silent as under pause().
"use strict";
window.TarvikPortal = (() => {
  const host = () => (typeof window.TarvikHost === "object" && window.TarvikHost !== null ? window.TarvikHost : null);
  let contexts = () => [];
  let game = null; // the wasm module, once it runs
  let hostPaused = false, held = false, hostAudio = true, loaded = -1;

  function lifecycle(name, detail) {
    const target = host();
    if (!target || typeof target.lifecycle !== "function") return;
    try {
      if (detail === undefined) target.lifecycle(name);
      else target.lifecycle(name, detail);
    } catch (error) {
      console.error(`TarvikHost.lifecycle("${name}") failed: ${error}`);
    }
  }

  // The fraction loaded, in hundredths, each time it grows.
  function loading(fraction) {
    const rounded = Math.round(Math.min(1, Math.max(0, fraction)) * 100) / 100;
    if (rounded <= loaded) return;
    loaded = rounded;
    lifecycle("loading", rounded);
  }

  // The host's mute and the held game silence the audio contexts; the game's own sound switch is
  // the game's and stays as the player set it.
  const audioAllowed = () => hostAudio && !held && !hostPaused;
  function applyAudio() {
    for (const context of contexts()) {
      if (!audioAllowed() && context.state === "running") context.suspend().catch(() => {});
      else if (audioAllowed() && context.state === "suspended") context.resume().catch(() => {});
    }
  }

  function setPaused(paused) {
    hostPaused = paused;
    if (game && game._tarvik_host_pause) game._tarvik_host_pause(paused ? 1 : 0);
    applyAudio();
  }

  // Adds the host's controls to its object before the game loads: a pause that comes early holds
  // the game from its first frame.
  function attach(audioContexts) {
    contexts = audioContexts;
    const target = host();
    if (!target) return;
    try {
      target.pause = () => setPaused(true);
      target.resume = () => setPaused(false);
      target.setAudio = (enabled) => {
        hostAudio = enabled !== false;
        applyAudio();
      };
    } catch (error) {
      // A frozen or read-only host object: it cannot steer the game, which plays on by itself (the
      // bridge says its own error once when deliver cannot be added either).
      console.warn("TarvikHost cannot take pause, resume and setAudio: " + error);
    }
  }

  return {
    attach,
    loading,
    audioAllowed,
    handlesVisibility: () => host()?.handlesVisibility === true,
    // The game runs: a pause the host asked for before now takes hold.
    started(module) {
      game = module;
      if (hostPaused) setPaused(true);
      loading(0.9);
    },
    ready() {
      loading(1);
      lifecycle("ready");
    },
    gameplay: (playing) => lifecycle(playing ? "gameplayStart" : "gameplayStop"),
    held(value) {
      held = value;
      applyAudio();
    },
  };
})();

// The page's own messages in Chinese and English, and which of the two this start shows. The game's
// texts are in the game; these are shown before it has loaded or after it has stopped. The language:
// ?lang=zh|en, else the embedding host's TarvikHost.language (a host that sets it is never asked
// past: the browser's languages are not read then), else the browser's first language; zh* is Chinese,
// another named language English, none Chinese. The page hands its choice to the game as --lang.
"use strict";
window.TarvikTexts = (() => {
  // One entry a line, [Chinese, English]: web/tools/PlayerTexts.py reads them for the font cut.
  const table = {
    "page.loading": ["加载中…", "Loading…"],
    "page.no_wasm": ["此浏览器不支持 WebAssembly，无法运行游戏。\n(WebAssembly is not available in this browser.)", "This browser can't run the game: it has no WebAssembly."],
    "page.old_wasm": ["此浏览器的 WebAssembly 版本过旧，请更新浏览器。\n(This browser's WebAssembly has no tail calls: please update it.)", "This browser is too old to run the game. Please update it."],
    "page.no_webgl": ["此浏览器不支持 WebGL 2，无法运行游戏。\n(WebGL 2 is not available in this browser.)", "This browser can't run the game: it has no WebGL 2."],
    "page.replay": ["下载录像 (replay)", "Download the replay"],
    "page.load_failed": ["游戏文件加载失败，请检查网络后重试。\n(The game's files could not be loaded: {detail})", "The game's files could not be loaded. Check your connection and try again.\n({detail})"],
    "page.script_failed": ["游戏文件加载失败，请检查网络后重试。\n({detail})", "The game's files could not be loaded. Check your connection and try again.\n({detail})"],
    "page.stopped": ["游戏意外停止。\n(The game stopped: {detail})", "The game stopped unexpectedly.\n({detail})"],
    "page.ended": ["游戏已结束", "The game has ended"],
    "page.ended_unsaved": ["游戏已结束，但最后一次保存失败", "The game has ended, but the last save failed"],
    "page.restart": ["重新开始", "Play again"],
    "page.other_tab": ["游戏已在另一个标签页中运行。\n(The game is already open in another tab.)", "The game is already open in another tab."],
    "page.play_here": ["在此处玩", "Play here"],
    "page.mixed_build": ["游戏文件来自不同的版本，请重新加载。\n(The game's files are of different versions: {detail})", "The game's files are of different versions: {detail}. Please reload."],
    "page.reload": ["重新加载", "Reload"],
    "page.out_of_memory": ["内存不足，游戏无法继续。请关闭其他应用或标签页后重新加载。", "Out of memory: the game cannot go on. Close other apps or tabs, then reload."],
    "page.storage_unavailable": ["此浏览器无法保存进度，进度只留在此页面中", "This browser cannot save progress: it stays in this page only"],
    "page.storage_full": ["存储空间已满，进度暂时无法保存", "Storage is full: progress cannot be saved for now"],
    "page.storage_failing": ["进度暂时无法保存，正在重试…", "Progress cannot be saved right now; retrying…"],
    "page.storage_newer": ["另一个标签页保存了更新的进度，此页的进度不再保存", "Another tab saved newer progress: this tab no longer saves"],
    "page.storage_unread": ["已保存的进度无法读取，此页的进度不会保存", "Saved progress could not be read: this tab does not save"],
  };

  // "zh" or "en" for a language tag ("zh-TW", "en-US", "fr"); null when it names no language.
  function fromTag(tag) {
    const language = String(tag || "").split(/[-_.@]/)[0];
    if (language === "" || language === "C" || language === "POSIX") return null;
    return language.toLowerCase().startsWith("zh") ? "zh" : "en";
  }

  function choose() {
    const option = new URLSearchParams(location.search).get("lang");
    if (option === "zh" || option === "en") return option;
    const host = window.TarvikHost && typeof window.TarvikHost.language === "string" ? window.TarvikHost.language : "";
    if (host) return fromTag(host) || "zh";
    const device = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return fromTag(device) || "zh";
  }

  let chosen = null;
  const language = () => (chosen = chosen || choose());
  // The key's text with {detail} filled in.
  const get = (key, detail) => table[key][language() === "en" ? 1 : 0].replace("{detail}", detail || "");

  const message = document.getElementById("message");
  if (message) message.textContent = get("page.loading");
  document.documentElement.lang = language() === "en" ? "en" : "zh-CN";
  return { table, fromTag, language, get };
})();

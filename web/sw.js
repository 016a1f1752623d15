// Keeps the game's files so that after one visit it starts with no network. The cache is named after
// the build's files: a new build installs a new cache and drops the old ones. An install is whole or
// nothing: every file is fetched past the HTTP cache (which may hold an older build's file as fresh:
// a server that sends only Last-Modified lets it guess so) and checked against the SHA-256 the build
// wrote here; one failure and the install fails, the old cache stays, and the next check tries again.
"use strict";
const cacheName = "@CACHE_NAME@";
const files = ["@FILES@"]; // [url, sha256] pairs

const hex = (buffer) => [...new Uint8Array(buffer)].map((x) => x.toString(16).padStart(2, "0")).join("");

async function download([url, sha256]) {
  const response = await fetch(url, { cache: "reload" });
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  const hash = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (hash !== sha256) throw new Error(`${url}: not this build's file (SHA-256 ${hash})`);
  return [url, response];
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const downloaded = await Promise.all(files.map(download));
    const cache = await caches.open(cacheName);
    try {
      await Promise.all(downloaded.map(([url, response]) => cache.put(url, response)));
    } catch (error) {
      await caches.delete(cacheName);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("tarvik-") && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cached copy first (the address's options do not change the files), the network for the rest.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});

// Velmora's service worker: after one visit the game starts and plays with
// no network. Every file of a build is asked for by an address naming its
// content, so a cached one is never stale; the page itself is asked of the
// network first (a new build shows as soon as it is there) and served from
// the cache when the network is gone. A new build's worker fills its own
// cache and the old one is dropped once it takes over.
const BUILD = @VELMORA_BUILD@;
const FILES = @VELMORA_FILES@;
const CACHE = "velmora-" + BUILD;

self.addEventListener("install", (event) => {
    // The small files at once; the big ones (the program and its asset
    // packages) are kept as the page fetches them, or when the page asks
    // (see "message").
    event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.filter((f) => !/\.(data|wasm)\?/.test(f))))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith("velmora-") && k !== CACHE).map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

// Keeps what the cache lacks, fetched from the browser's own cache where it
// has it; answers once all of it is kept.
async function keepAll() {
    const cache = await caches.open(CACHE);
    let all = true;
    for (const f of FILES) {
        const url = new URL(f, self.registration.scope).href;
        try {
            if (await cache.match(url)) continue;
            const reply = await fetch(url, { cache: f.includes("?v=") ? "force-cache" : "no-cache" });
            if (reply.ok) await cache.put(url, reply);
            else all = false;
        } catch (e) {
            all = false;  // this one later; the others still
        }
    }
    if (!all) throw new Error("not every file was kept");
}

// Keeping a copy never holds up nor breaks the answer itself.
function keepCopy(event, cache, key, reply) {
    event.waitUntil(cache.put(key, reply).catch(() => {}));
}

self.addEventListener("message", (event) => {
    if (event.data === "keep") {
        event.waitUntil(keepAll().then(() => event.source && event.source.postMessage("kept"),
                                       () => event.source && event.source.postMessage("not kept")));
    }
});

self.addEventListener("fetch", (event) => {
    const req = event.request;
    if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
    if (req.mode === "navigate") {
        // Only the game's own page; other pages of the site are not ours.
        const scope = new URL(self.registration.scope).pathname;
        const at = new URL(req.url).pathname;
        if (at !== scope && at !== scope + "index.html") return;
        event.respondWith((async () => {
            const cache = await caches.open(CACHE);
            try {
                const reply = await fetch(req);
                if (reply.ok) keepCopy(event, cache, new URL("./", self.registration.scope).href, reply.clone());
                return reply;
            } catch (e) {
                const kept = await cache.match(new URL("./", self.registration.scope).href);
                if (kept) return kept;
                throw e;
            }
        })());
        return;
    }
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const kept = await cache.match(req);
        if (kept) return kept;
        const reply = await fetch(req);
        if (reply.ok && new URL(req.url).searchParams.has("v")) keepCopy(event, cache, req, reply.clone());
        return reply;
    })());
});

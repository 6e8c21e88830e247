// Measures the web build: download sizes (raw and gzipped), the time to the
// first drawn frame in headless Chromium, and the frame rate on the pet
// screen, beside an anchor page that only counts animation frames.
//   node scripts/web/measure.mjs [SITE]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import * as h from "../../tests/web/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, "..", "..", "build-web", "site"));
const mb = (n) => (n / 1048576).toFixed(2) + " MB";

// What goes over the wire: the program as the server sends it (its .gz
// copy), the packages as they are (their pictures and sounds do not shrink).
console.log("download:");
const sent = (f) => {
    const p = path.join(site, f);
    return fs.existsSync(p + ".gz") ? fs.statSync(p + ".gz").size : fs.statSync(p).size;
};
const packages = JSON.parse(fs.readFileSync(path.join(site, "velmora-packages.json"), "utf8"));
const firstFiles = ["index.html", "velmora.js", "velmora.wasm", "favicon.png", packages[0].file];
let first = 0;
for (const f of firstFiles) {
    first += sent(f);
    console.log(`  ${f.padEnd(20)} ${mb(sent(f)).padStart(10)}   (${mb(fs.statSync(path.join(site, f)).size)} as stored)`);
}
console.log(`  before the first frame ${mb(first)} (${first} bytes)`);
let all = first;
for (const p of packages.slice(1)) {
    all += sent(p.file);
    console.log(`  ${p.file.padEnd(20)} ${mb(sent(p.file)).padStart(10)}   after the first frame (${p.files} files)`);
}
console.log(`  in all (every screen) ${mb(all)} (${all} bytes)`);

const { server, url: base } = await h.serve(site);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Animation frames per second of a page that does nothing else: what the
// browser offers on this machine at this moment.
async function anchorFps(ctx) {
    const page = await ctx.newPage();
    await page.goto(base + "favicon.png");
    const fps = await page.evaluate(() => new Promise((done) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => { n++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else done(n / ((performance.now() - t0) / 1000)); };
        requestAnimationFrame(tick);
    }));
    await page.close();
    return fps;
}

// A fresh browser on a throttled line (Chromium's own network emulation):
// the first drawn frame, and when the last package is in.
async function throttled(mbit) {
    const ctx = await h.launch(h.newProfile(), { workers: false });
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 20, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8 });
    await page.goto(base);
    await h.firstFrame(page, 180000);
    const frame = await page.evaluate(() => window.velmoraFirstFrameMs);
    await page.waitForFunction(() => ["pet", "intro", "more"].every((n) => Module.velmoraPackage(n).done), null,
                               { timeout: 300000, polling: 100 });
    const done = await page.evaluate(() => performance.now());
    await ctx.close();
    return { frame, done };
}
for (const mbit of [25, 100]) {
    const t = await throttled(mbit);
    console.log(`${mbit} Mbit/s, 20 ms latency: first menu frame ${(t.frame / 1000).toFixed(2)} s, every package in ${(t.done / 1000).toFixed(2)} s`);
}

const firsts = [];
for (let i = 0; i < 3; i++) {
    const ctx = await h.launch(h.newProfile());
    const page = await h.open(ctx, "", { base });
    firsts.push(await page.evaluate(() => window.velmoraFirstFrameMs));
    await ctx.close();
}
console.log(`first drawn frame after navigation: ${firsts.map((t) => (t / 1000).toFixed(2)).join(", ")} s (median ${(median(firsts) / 1000).toFixed(2)} s)`);

const ctx = await h.launch(h.newProfile());
const page = await h.open(ctx, "", { base });
await h.adoptPuppy(page, "Бобик");
await page.waitForTimeout(2000);
const before = await h.status(page);
const rafs = await page.evaluate(() => new Promise((done) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => { n++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else done([n, performance.now() - t0]); };
    requestAnimationFrame(tick);
}));
const after = await h.status(page);
const secs = rafs[1] / 1000;
const steps = (after.frames_presented + after.frames_unchanged) - (before.frames_presented + before.frames_unchanged);
const drawn = after.frames_presented - before.frames_presented;
console.log(`pet screen (${after.renderer}): ${(rafs[0] / secs).toFixed(1)} animation frames/s, ${(steps / secs).toFixed(1)} game frames/s, ${(drawn / secs).toFixed(1)} of them drawn`);
await page.screenshot({ path: path.join(process.env.VELMORA_SHOTS ?? "/tmp", "velmora-web-pet.png") });
console.log(`anchor page (nothing but counting): ${(await anchorFps(ctx)).toFixed(1)} animation frames/s`);
await ctx.close();
server.close();

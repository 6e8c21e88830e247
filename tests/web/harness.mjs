// What the browser tests share: the site served on 127.0.0.1, headless
// Chromium through playwright-core, the game's page bridge (Module.velmora:
// the UI tree and the services' state), real pointer and keyboard input,
// the browser's stored files and its audio output.
import { chromium } from "playwright-core";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startServer } from "../../scripts/web/serve.mjs";

export const CHROMIUM = process.env.VELMORA_CHROMIUM || "/usr/bin/chromium";
export const DATA_DIR = "/velmora_data";  // as in src/platform/web_storage.h
export const DESKTOP_UA =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36";
export const PHONE_UA =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";

// Every console error, page error and failed request of every page opened
// through open(), with the test that saw it.
export const problems = [];
let currentTest = "";
export function setCurrentTest(name) { currentTest = name; }
// Addresses off this machine that a test expects the page to visit (the
// quit page, answered by the test itself).
const foreignAllowed = [];
export function allowForeign(prefix) { foreignAllowed.push(prefix); }

export async function serve(site, { delay = null } = {}) {
    if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no web build in ${site}`);
    return startServer({ root: site, port: 0, delay });
}

function launchArgs() {
    const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--autoplay-policy=no-user-gesture-required", "--use-gl=angle",
                  "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    return args;
}

// A browser with a profile folder of its own: the same folder opened again
// is the same browser profile, its IndexedDB included. Each one (with its
// cached copy of the whole game) is removed when the process ends.
const profiles = [];
process.on("exit", () => {
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
});
export function newProfile() {
    const p = fs.mkdtempSync(path.join(os.tmpdir(), "velmora-web-profile-"));
    profiles.push(p);
    return p;
}

// touch: a phone's screen (touch events, mobile viewport); workers: false
// keeps the site's service worker away (the pages a test routes itself would
// otherwise be asked of the worker, which the test's routes do not see).
export async function launch(profile, { userAgent = DESKTOP_UA, width = 1280, height = 720, touch = false,
                                        workers = true } = {}) {
    return chromium.launchPersistentContext(profile, {
        executablePath: CHROMIUM,
        headless: true,
        args: launchArgs(),
        // Playwright mutes the browser by default; the sound test listens.
        ignoreDefaultArgs: ["--mute-audio"],
        userAgent,
        viewport: { width, height },
        deviceScaleFactor: 1,
        hasTouch: touch,
        isMobile: touch,
        serviceWorkers: workers ? "allow" : "block",
    });
}

// Taps the audio output of every AudioContext: whatever reaches the
// speakers goes through an analyser first, so a test can tell sound from
// silence.
const AUDIO_TAP = () => {
    const connect = AudioNode.prototype.connect;
    const taps = new Map();
    AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
            let tap = taps.get(target.context);
            if (!tap) {
                tap = target.context.createAnalyser();
                tap.fftSize = 2048;
                connect.call(tap, target);
                taps.set(target.context, tap);
            }
            return connect.call(this, tap, ...rest);
        }
        return connect.call(this, target, ...rest);
    };
    window.__velmoraAudioLevel = () => {
        let peak = 0;
        const buf = new Float32Array(2048);
        for (const tap of taps.values()) {
            tap.getFloatTimeDomainData(buf);
            for (const v of buf) peak = Math.max(peak, Math.abs(v));
        }
        return peak;
    };
    window.__velmoraAudioContexts = () => [...taps.keys()].map((c) => c.state);
};

// Opens the game (path "" or "?lang=en") in a new page of `context`, waits
// for its first drawn frame and returns the page. `init` is a script run in
// the page before any of its own.
export async function open(context, query = "", { base, waitFirstFrame = true, init = null } = {}) {
    const page = await context.newPage();
    await page.addInitScript(AUDIO_TAP);
    if (init) await page.addInitScript(init);
    const test = currentTest;
    page.on("console", (m) => { if (m.type() === "error") problems.push(`${test}: console error: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`${test}: page error: ${e.message}`));
    page.on("request", (r) => {
        const u = r.url();
        if (u.startsWith(base) || u.startsWith("data:") || u.startsWith("blob:")) return;
        if (!foreignAllowed.some((p) => u.startsWith(p))) problems.push(`${test}: fetched from elsewhere: ${u}`);
    });
    page.on("requestfailed", (r) => {
        if (!r.url().startsWith(base)) return;  // the quit test's foreign pages
        // A package still on its way when the test reloads or closes the page.
        if (/\.data\?v=/.test(r.url()) && r.failure()?.errorText === "net::ERR_ABORTED") return;
        problems.push(`${test}: request failed: ${r.url()} ${r.failure()?.errorText}`);
    });
    page.on("response", (r) => {
        if (r.url().startsWith(base) && r.status() >= 400) problems.push(`${test}: ${r.status()} for ${r.url()}`);
    });
    await page.goto(base + query);
    if (waitFirstFrame) await firstFrame(page);
    return page;
}

export async function firstFrame(page, timeout = 90000) {
    await page.waitForFunction(() => window.velmoraFirstFrameMs > 0 && window.Module && Module.velmora, null,
                               { timeout, polling: 100 });
}

// The text of a page element that the player sees ("" when it is hidden).
export const shownText = (page, selector) => page.evaluate((sel) => {
    const e = document.querySelector(sel);
    return e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden" ? e.innerText.trim() : "";
}, selector);

export const status = (page) => page.evaluate(() => Module.velmora.status());
export const tree = (page) => page.evaluate(() => Module.velmora.tree());

// The topmost visible node matching: {name} or {text}.
export function pick(nodes, sel) {
    const hits = nodes.filter((n) => n.visible !== false &&
        (sel.name === undefined || n.name === sel.name) && (sel.text === undefined || n.text === sel.text));
    return hits.length ? hits[hits.length - 1] : null;
}

export async function waitFor(page, sel, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
        const n = pick(await tree(page), sel);
        if (n) return n;
        if (Date.now() > end) throw new Error(`nothing shows ${JSON.stringify(sel)}`);
        await page.waitForTimeout(100);
    }
}

// The centre of a node in the page's CSS pixels.
export async function centre(page, node) {
    const s = await status(page);
    const dpr = await page.evaluate(() => window.devicePixelRatio || 1);
    const [x, y, w, h] = node.rect;
    const k = s.view_scale / dpr;
    return { x: (x + w / 2) * k, y: (y + h / 2) * k };
}

// A touch tap on the node that `sel` picks (waiting for it).
export async function tap(page, sel) {
    const node = await waitFor(page, sel);
    const p = await centre(page, node);
    await page.touchscreen.tap(p.x, p.y);
    return node;
}

// A real pointer click on the node that `sel` picks (waiting for it).
export async function click(page, sel) {
    const node = await waitFor(page, sel);
    const p = await centre(page, node);
    await page.mouse.click(p.x, p.y);
    return node;
}

// Clicks the node `sel` picks until `then` shows (a click that lands while
// the loading overlay still fades in or out is taken by the overlay); once
// `sel` is gone, only waits.
export async function clickUntil(page, sel, then, timeout = 45000) {
    const end = Date.now() + timeout;
    for (;;) {
        const nodes = await tree(page);
        const done = pick(nodes, then);
        if (done) return done;
        const target = pick(nodes, sel);
        if (target) {
            const p = await centre(page, target);
            await page.mouse.click(p.x, p.y);
            const deadline = Date.now() + 3000;
            while (Date.now() < deadline) {
                const n = pick(await tree(page), then);
                if (n) return n;
                await page.waitForTimeout(100);
            }
        } else {
            await page.waitForTimeout(100);
        }
        if (Date.now() > end) throw new Error(`clicking ${JSON.stringify(sel)} never showed ${JSON.stringify(then)}`);
    }
}

// From the main menu through the intro and the breed choice to the name
// step of onboarding.
export async function toNameStep(page) {
    await clickUntil(page, { name: "menu_btn_play" }, { name: "intro_skip" });
    await clickUntil(page, { name: "intro_skip" }, { name: "breed_card_beagle" });
    await clickUntil(page, { name: "breed_card_beagle" }, { name: "onboarding_next" });
    await clickUntil(page, { name: "onboarding_next" }, { name: "name_input" });
}

// A first start from the main menu to the pet screen of a beagle called
// `name` (typed on a Russian keyboard); returns the pet screen's name node.
export async function adoptPuppy(page, name) {
    await toNameStep(page);
    await typeRussian(page, name);
    return clickUntil(page, { text: "Начать дрессировку" }, { name: "pet_name" });
}

// Keys of a Russian (ЙЦУКЕН) keyboard as the browser receives them from
// the system: key, the physical key's code, its virtual key code.
const RU_KEYS = {
    "а": ["KeyF", 70], "б": ["Comma", 188], "в": ["KeyD", 68], "г": ["KeyU", 85], "д": ["KeyL", 76],
    "е": ["KeyT", 84], "ж": ["Semicolon", 186], "з": ["KeyP", 80], "и": ["KeyB", 66], "й": ["KeyQ", 81],
    "к": ["KeyR", 82], "л": ["KeyK", 75], "м": ["KeyV", 86], "н": ["KeyY", 89], "о": ["KeyJ", 74],
    "п": ["KeyG", 71], "р": ["KeyH", 72], "с": ["KeyC", 67], "т": ["KeyN", 78], "у": ["KeyE", 69],
    "ф": ["KeyA", 65], "х": ["BracketLeft", 219], "ц": ["KeyW", 87], "ч": ["KeyX", 88], "ш": ["KeyI", 73],
    "щ": ["KeyO", 79], "ъ": ["BracketRight", 221], "ы": ["KeyS", 83], "ь": ["KeyM", 77], "э": ["Quote", 222],
    "ю": ["Period", 190], "я": ["KeyZ", 90], "ё": ["Backquote", 192],
};

// Types Cyrillic text key by key through the browser's own keyboard events
// (keydown with its character, then keyup), Shift held for capitals.
// Playwright's own typing inserts such characters without key events.
export async function typeRussian(page, text) {
    const cdp = await page.context().newCDPSession(page);
    for (const ch of text) {
        const lower = ch.toLowerCase();
        const entry = RU_KEYS[lower];
        if (!entry) throw new Error(`no Russian key for ${ch}`);
        const [code, vk] = entry;
        const shift = ch !== lower;
        if (shift) await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Shift", code: "ShiftLeft", windowsVirtualKeyCode: 16, modifiers: 8 });
        const mods = shift ? 8 : 0;
        await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: ch, code, windowsVirtualKeyCode: vk, text: ch, unmodifiedText: lower, modifiers: mods });
        await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: ch, code, windowsVirtualKeyCode: vk, modifiers: mods });
        if (shift) await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Shift", code: "ShiftLeft", windowsVirtualKeyCode: 16 });
    }
    await cdp.detach();
}

// A file of the game's per-user folder as the browser stored it in
// IndexedDB (null when it is not there): what a reload will read back.
export async function storedFile(page, name) {
    return page.evaluate(async ({ dir, name }) => {
        if (Module.velmoraStored) await Module.velmoraStored();
        const db = await new Promise((ok, bad) => {
            const r = indexedDB.open(dir);
            r.onsuccess = () => ok(r.result);
            r.onerror = () => bad(r.error);
            r.onupgradeneeded = () => {};
        });
        if (!db.objectStoreNames.contains("FILE_DATA")) return null;
        const entry = await new Promise((ok, bad) => {
            const r = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(dir + "/" + name);
            r.onsuccess = () => ok(r.result);
            r.onerror = () => bad(r.error);
        });
        db.close();
        if (!entry || !entry.contents) return null;
        return new TextDecoder().decode(new Uint8Array(entry.contents));
    }, { dir: DATA_DIR, name });
}

// The page going out of sight and back (a tab switch). Headless Chromium
// keeps every page visible, so the browser's event is played: the state
// the page reports and the event it sends.
export async function setHidden(page, hidden) {
    await page.evaluate((hidden) => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
        Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
}

// The loudest sample heard within `ms` milliseconds.
export async function loudest(page, ms) {
    let peak = 0;
    const end = Date.now() + ms;
    while (Date.now() < end) {
        peak = Math.max(peak, await page.evaluate(() => window.__velmoraAudioLevel()));
        await page.waitForTimeout(50);
    }
    return peak;
}

// One run of named tests: test(name, fn) runs fn and prints "ok - NAME"
// with its seconds or "not ok - NAME: why"; finish() prints "N passed, N
// failed" and ends the process, with status 1 when any failed.
// VELMORA_WEB_ONLY=WORD runs only the tests whose name holds WORD.
export function testRun() {
    const results = [];
    const only = process.env.VELMORA_WEB_ONLY || "";
    async function test(name, fn) {
        if (only && !name.includes(only)) return;
        setCurrentTest(name);
        const t0 = Date.now();
        try {
            await fn();
            results.push(true);
            console.log(`ok - ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
        } catch (e) {
            results.push(false);
            console.log(`not ok - ${name}: ${e.message.split("\n")[0]}`);
        }
    }
    function finish() {
        const passed = results.filter(Boolean).length;
        console.log(`${passed} passed, ${results.length - passed} failed`);
        process.exit(passed === results.length ? 0 : 1);
    }
    return { test, finish };
}

export function assert(cond, message) { if (!cond) throw new Error(message); }
export function assertEqual(actual, expected, what) {
    if (actual !== expected) throw new Error(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

// The asset packages of a built site (scripts/web/pack.mjs): each one's
// name, file and index (files as [path, offset, size], links as [copy,
// original]).
export function sitePackages(site) {
    const list = JSON.parse(fs.readFileSync(path.join(site, "velmora-packages.json"), "utf8"));
    return list.map((p) => {
        const bytes = fs.readFileSync(path.join(site, p.file));
        const n = bytes.readUInt32LE(4);
        return { ...p, magic: bytes.subarray(0, 4).toString(), index: JSON.parse(bytes.subarray(8, 8 + n).toString()) };
    });
}

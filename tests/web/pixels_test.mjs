// What the browser shows against the game's own full frame of the same
// moment, at device pixel ratios 1, 2 and 3, with the software renderer
// (a browser whose WebGL runs on the CPU) and with WebGL (the page is told
// its WebGL is a graphics processor's), on a desktop and on a phone driven
// by touch. The frame loop is held while the page's pixels (a screenshot at
// device pixels) and the game's full frame are taken.
//   node tests/web/pixels_test.mjs [SITE]     (SITE: build-web/site)
// Ends with the line "N passed, N failed"; on a difference the screenshot,
// the full frame and a picture of the differing pixels stay in
// build-web/pixels-work.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import * as h from "./harness.mjs";
import { describe, difference, diffPicture, rawOf, savePng } from "../support/pixel_compare.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, "..", "..", "build-web", "site"));
const work = path.join(site, "..", "pixels-work");
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
const { server, url: base } = await h.serve(site);

// The software renderer's canvas is the game's surface itself; WebGL
// filters pictures and blends edges its own way.
const TOLERANCE = {
    software: { channel: 3, tile_pixels: 2, tile_share: 0 },
    webgl: { channel: 40, tile_pixels: 2, tile_share: 0.25 },
};

// The page is told that its WebGL draws on a graphics processor, so the
// game takes its WebGL renderer (here on the CPU's SwiftShader).
const CLAIM_GPU = () => {
    const UNMASKED_RENDERER = 0x9246;
    for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
        if (!C) continue;
        const get = C.prototype.getParameter;
        C.prototype.getParameter = function (p) {
            if (p === UNMASKED_RENDERER || p === 0x1F01) return "Velmora test GPU";
            return get.call(this, p);
        };
    }
};

// A desktop's window at ratios 1 and 2 (1280 × 720 and 1920 × 1080 device
// pixels) and a phone held sideways, 844 × 390 CSS pixels at ratio 3 (held
// upright the page asks to turn it).
const cases = [
    { name: "desktop, ratio 1, software", width: 1280, height: 720, ratio: 1, gl: false },
    { name: "desktop, ratio 1, WebGL", width: 1280, height: 720, ratio: 1, gl: true },
    { name: "desktop, ratio 2, software", width: 960, height: 540, ratio: 2, gl: false },
    { name: "desktop, ratio 2, WebGL", width: 960, height: 540, ratio: 2, gl: true },
    { name: "phone, ratio 3, touch, software", width: 844, height: 390, ratio: 3, gl: false, phone: true },
    { name: "phone, ratio 3, touch, WebGL", width: 844, height: 390, ratio: 3, gl: true, phone: true },
];

const { test, finish } = h.testRun();

async function launch(c) {
    const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
    return chromium.launchPersistentContext(h.newProfile(), {
        executablePath: h.CHROMIUM,
        headless: true,
        args,
        userAgent: c.phone ? h.PHONE_UA : h.DESKTOP_UA,
        viewport: { width: c.width, height: c.height },
        deviceScaleFactor: c.ratio,
        hasTouch: !!c.phone,
        isMobile: !!c.phone,
    });
}

// A press where the node shows: a tap on the phone, a click elsewhere;
// repeated until `then` shows (a press that lands while the loading
// overlay fades is taken by the overlay).
async function pressUntil(page, c, sel, then, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
        const nodes = await h.tree(page);
        const done = h.pick(nodes, then);
        if (done) return done;
        const target = h.pick(nodes, sel);
        if (target) {
            const p = await h.centre(page, target);
            if (c.phone) await page.touchscreen.tap(p.x, p.y);
            else await page.mouse.click(p.x, p.y);
            const deadline = Date.now() + 3000;
            while (Date.now() < deadline) {
                const n = h.pick(await h.tree(page), then);
                if (n) return n;
                await page.waitForTimeout(100);
            }
        } else {
            await page.waitForTimeout(100);
        }
        if (Date.now() > end) throw new Error(`pressing ${JSON.stringify(sel)} never showed ${JSON.stringify(then)}`);
    }
}

// Waits until the game stops presenting new frames (its fades are over) or
// a second and a half passes (the puppy keeps moving on the pet screen).
// The comparison holds at any frame; this only keeps it off the fades.
async function settle(page) {
    let last = -1, still = 0;
    const end = Date.now() + 1500;
    while (Date.now() < end && still < 4) {
        const n = (await h.status(page)).frames_presented;
        still = n === last ? still + 1 : 0;
        last = n;
        await page.waitForTimeout(100);
    }
}

// Waits until the game ran n more frames (drawn or not).
async function framesPass(page, n) {
    const count = async () => { const s = await h.status(page); return s.frames_presented + s.frames_unchanged; };
    const until = (await count()) + n;
    const end = Date.now() + 10000;
    while ((await count()) < until) {
        if (Date.now() > end) throw new Error("the game stopped running frames");
        await page.waitForTimeout(30);
    }
}

// Holds the frame loop, takes the page's pixels and the game's full frame of
// that moment, lets the loop go on, and compares: null when they agree,
// else what differs.
async function compareFrame(page, c, label) {
    await settle(page);
    await page.evaluate(() => Module.velmora.hold(true));
    let shot, frame;
    try {
        shot = await page.screenshot({ type: "png", scale: "device", caret: "initial" });
        frame = await page.evaluate(() => Module.velmora.fullFrame());
    } finally {
        await page.evaluate(() => Module.velmora.hold(false));
    }
    h.assert(frame, `${label}: no full frame`);
    const w = Math.round(c.width * c.ratio), hgt = Math.round(c.height * c.ratio);
    const stem = path.join(work, `${c.name.replace(/[^a-z0-9]+/gi, "_")}_${label}`);
    const ref = Buffer.from(frame.pixels, "base64");
    const grab = rawOf(shot, "rgba");
    if (frame.width !== w || frame.height !== hgt) {
        fs.writeFileSync(`${stem}_page.png`, shot);
        savePng(ref, frame.width, frame.height, `${stem}_frame.png`, "rgba");
        return `${label}: the game draws ${frame.width}x${frame.height} pixels on a page of ${w}x${hgt} device pixels`;
    }
    const tol = c.gl ? TOLERANCE.webgl : TOLERANCE.software;
    const d = difference(grab, ref, w, hgt, tol, { channels: 4 });
    if (d.wrong) {
        fs.writeFileSync(`${stem}_page.png`, shot);
        savePng(ref, w, hgt, `${stem}_frame.png`, "rgba");
        savePng(diffPicture(grab, ref, w, hgt, tol, { channels: 4 }), w, hgt, `${stem}_diff.png`);
        return `${label}: ${describe(d)}`;
    }
    return null;
}

for (const c of cases) {
    await test(`canvas pixels: ${c.name}`, async () => {
        const ctx = await launch(c);
        try {
            if (c.gl) await ctx.addInitScript(CLAIM_GPU);
            const page = await h.open(ctx, "", { base });
            const s = await h.status(page);
            const wantRenderer = c.gl ? "opengles2" : "software";
            h.assertEqual(s.renderer, wantRenderer, "the renderer");
            h.assertEqual(s.is_mobile_web, !!c.phone, "the phone flag");
            // The canvas's backing store holds a pixel for each device pixel.
            const canvas = await page.evaluate(() => {
                const el = document.getElementById("canvas");
                return [el.width, el.height, innerWidth, innerHeight, devicePixelRatio];
            });
            h.assertEqual(canvas[4], c.ratio, "the page's device pixel ratio");
            h.assertEqual(`${canvas[0]}x${canvas[1]}`, `${Math.round(canvas[2] * c.ratio)}x${Math.round(canvas[3] * c.ratio)}`,
                          "the canvas's backing store");
            // Pressed where they show: the positions map by the same ratio.
            await pressUntil(page, c, { name: "menu_btn_play" }, { name: "intro_skip" });
            await pressUntil(page, c, { name: "intro_skip" }, { name: "breed_card_beagle" });
            await pressUntil(page, c, { name: "breed_card_beagle" }, { name: "onboarding_next" });
            if (!c.phone) await page.mouse.move(1, 1);
            const differences = [await compareFrame(page, c, "breed_chosen")];
            const field = await pressUntil(page, c, { name: "onboarding_next" }, { name: "name_input" });
            // A phone's player taps the field first (its keyboard comes up)
            // and types once the game took the tap.
            if (c.phone) {
                const p = await h.centre(page, field);
                await page.touchscreen.tap(p.x, p.y);
                await framesPass(page, 3);
            }
            await h.typeRussian(page, "Рекс");
            await h.waitFor(page, { name: "name_input", text: "Рекс" }, 10000);
            await page.keyboard.press("Enter");
            await h.waitFor(page, { name: "skip_welcome_ok" }, 20000);
            differences.push(await compareFrame(page, c, "pet_under_popup"));
            const found = differences.filter(Boolean);
            h.assert(found.length === 0, found.join("; "));
        } finally {
            await ctx.close();
        }
    });
}

await test("no error in the console, no failed request, nothing fetched from elsewhere", async () => {
    h.assert(h.problems.length === 0, h.problems.join("; "));
});

server.close();
finish();

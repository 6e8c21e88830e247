// The game in headless Chromium, driven by playwright-core: the whole web
// build served on 127.0.0.1, real pointer clicks and key events, the
// browser's own storage and audio output.
//   node tests/web/browser_test.mjs [SITE]     (SITE: build-web/site)
// Ends with the line "N passed, N failed"; exit status 1 when any failed.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as h from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, "..", "..", "build-web", "site"));
const { server, url: base } = await h.serve(site);

// VELMORA_WEB_ONLY=WORD runs the tests whose name holds WORD (while working
// on one; the later tests build on the earlier ones' profile).
const { test, finish } = h.testRun();

const open = (ctx, query = "", opts = {}) => h.open(ctx, query, { base, ...opts });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One profile carries a pet from the first start on through the reload and
// language tests.
const profile = h.newProfile();
const PET = "Бобик";

// From the main menu of a profile with a pet: play leads to the pet screen.
async function toPetScreen(page) {
    return h.clickUntil(page, { name: "menu_btn_play" }, { name: "pet_name" });
}

await test("first start: play, skip the intro, name the puppy in Cyrillic, the pet screen and its save", async () => {
    const ctx = await h.launch(profile);
    try {
        const page = await open(ctx);
        const s = await h.status(page);
        h.assertEqual(s.platform, "web", "platform");
        h.assertEqual(s.lang, "ru", "language of a first start");
        h.assert(s.lightweight_assets, "a web build uses the lightweight assets");
        await h.toNameStep(page);
        await h.typeRussian(page, PET);
        // The keys are handled by the game's next frames.
        const field = await h.waitFor(page, { name: "name_input", text: PET }, 10000)
            .catch(async () => h.waitFor(page, { name: "name_input" }));
        h.assertEqual(field.text, PET, "the name field after typing");
        const name = await h.clickUntil(page, { text: "Начать дрессировку" }, { name: "pet_name" });
        h.assertEqual(name.text, PET, "the pet screen's name");
        const save = JSON.parse(await h.storedFile(page, "save_velmora.json") ?? "null");
        h.assert(save, "the save is in the browser's storage");
        h.assertEqual(save.pet_name, PET, "the stored name");
        h.assertEqual(save.lang, "ru", "the stored language");
        h.assertEqual(await h.storedFile(page, "intro_seen.flag"), "1", "the stored intro marker");
    } finally {
        await ctx.close();
    }
});

await test("a reload and a new browser on the same profile keep the puppy", async () => {
    let ctx = await h.launch(profile);
    try {
        const page = await open(ctx);
        await page.reload();
        await h.firstFrame(page);
        // The intro marker survived too: play goes straight to the pet.
        const name = await toPetScreen(page);
        h.assertEqual(name.text, PET, "the name after a reload");
    } finally {
        await ctx.close();
    }
    ctx = await h.launch(profile);
    try {
        const page = await open(ctx);
        const name = await toPetScreen(page);
        h.assertEqual(name.text, PET, "the name in a new browser");
    } finally {
        await ctx.close();
    }
});

await test("?lang=en wins over the saved Russian and is written back; the RU button holds until the next such address", async () => {
    const ctx = await h.launch(profile);
    try {
        let page = await open(ctx, "?lang=en");
        let s = await h.status(page);
        h.assertEqual(s.lang, "en", "language with ?lang=en");
        h.assertEqual(s.url_lang_override, "en", "the address's override");
        await toPetScreen(page);
        await h.waitFor(page, { name: "day_line", text: "Days in-game: 1" });
        // The next save (here: the page going out of sight) carries the
        // language the address forced.
        h.assertEqual(JSON.parse(await h.storedFile(page, "save_velmora.json")).lang, "ru", "the stored language before");
        await h.setHidden(page, true);
        await h.setHidden(page, false);
        h.assertEqual(JSON.parse(await h.storedFile(page, "save_velmora.json")).lang, "en",
                      "the stored language after ?lang=en");
        // The player's own choice is saved at once...
        await h.clickUntil(page, { name: "top_right_gear" }, { name: "lang_ru" });
        await h.clickUntil(page, { name: "lang_ru" }, { name: "day_line", text: "Дней в игре: 1" });
        h.assertEqual(JSON.parse(await h.storedFile(page, "save_velmora.json")).lang, "ru", "the stored choice");
        await page.close();
        // ...without the parameter the stored Russian holds, and anything but
        // exactly "ru" or "en" is no override...
        for (const query of ["", "?lang=EN", "?lang=fr", "?lang="]) {
            page = await open(ctx, query);
            s = await h.status(page);
            h.assertEqual(s.url_lang_override, "", `override from "${query}"`);
            h.assertEqual(s.lang, "ru", `language from "${query}"`);
            await page.close();
        }
        // ...while the same address forces English again (and leaving the
        // page, which saves, writes it back once more).
        page = await open(ctx, "?lang=en");
        h.assertEqual((await h.status(page)).lang, "en", "language with ?lang=en again");
    } finally {
        await ctx.close();
    }
});

await test("music only after the first click; pointer motion does not release it", async () => {
    const ctx = await h.launch(h.newProfile());
    try {
        const page = await open(ctx);
        let s = await h.status(page);
        h.assertEqual(s.audio_unlocked, false, "audio before any input");
        const states = await page.evaluate(() => window.__velmoraAudioContexts());
        h.assert(states.length > 0, "the game opened its audio output");
        await page.mouse.move(200, 200);
        await page.mouse.move(600, 400, { steps: 8 });
        await page.mouse.wheel(0, 120);
        await sleep(300);
        s = await h.status(page);
        h.assertEqual(s.audio_unlocked, false, "audio after pointer motion and the wheel");
        const quiet = await h.loudest(page, 800);
        h.assert(quiet < 0.001, `silence before the first click (peak ${quiet})`);
        // Play, then Skip: the game world starts the gameplay music.
        await h.clickUntil(page, { name: "menu_btn_play" }, { name: "intro_skip" });
        await h.clickUntil(page, { name: "intro_skip" }, { name: "breed_card_beagle" });
        s = await h.status(page);
        h.assertEqual(s.audio_unlocked, true, "audio after the click");
        h.assert(s.music.endsWith("music_gameplay_cozy_training_loop.mp3") && s.music_playing,
                 `the gameplay music plays (${s.music}, ${s.music_playing})`);
        const heard = await h.loudest(page, 2500);
        h.assert(heard > 0.01, `the music is heard (peak ${heard})`);
    } finally {
        await ctx.close();
    }
});

await test("a phone's user agent gives mobile scaling; a desktop's does not", async () => {
    const sizes = {};
    for (const [kind, ua] of [["desktop", h.DESKTOP_UA], ["phone", h.PHONE_UA]]) {
        const ctx = await h.launch(h.newProfile(), { userAgent: ua, width: 1280, height: 720 });
        try {
            const page = await open(ctx);
            const s = await h.status(page);
            h.assertEqual(s.is_mobile_web, kind === "phone", `${kind}: phone flag`);
            const gear = await h.waitFor(page, { name: "top_right_gear" });
            sizes[kind] = gear.rect[2];
        } finally {
            await ctx.close();
        }
    }
    h.assertEqual(sizes.desktop, 40, "the gear's size on a desktop");
    h.assert(Math.abs(sizes.phone - 57.6) < 0.01, `the gear's size on a phone: ${sizes.phone}`);
});

await test("F9 opens and closes the debug panel; Ctrl+Shift+D does nothing in the browser", async () => {
    const ctx = await h.launch(h.newProfile());
    try {
        const page = await open(ctx);
        const logs = [];
        page.on("console", (m) => logs.push(m.text()));
        await page.keyboard.press("Control+Shift+KeyD");
        await sleep(300);
        h.assert(!h.pick(await h.tree(page), { name: "debug_title" }), "Ctrl+Shift+D opened the panel");
        await page.keyboard.press("F9");
        const title = await h.waitFor(page, { name: "debug_title" });
        h.assertEqual(title.text, "DEBUG (F9)", "the panel's title");
        await page.keyboard.press("F9");
        await sleep(300);
        h.assert(!h.pick(await h.tree(page), { name: "debug_title" }), "the second F9 closed it");
        h.assert(logs.includes("[DebugPanel] toggled, now open") && logs.includes("[DebugPanel] toggled, now closed"),
                 `the toggle lines: ${JSON.stringify(logs)}`);
    } finally {
        await ctx.close();
    }
});

await test("quitting leads the top page to the quit address, or the game's frame when it may not", async () => {
    const ini = fs.readFileSync(path.join(site, "..", "stage", "velmora.ini"), "utf8");
    const quitUrl = /^\s*quit_url\s*=\s*(\S+)/m.exec(ini)[1];
    // The hosting page is routed by the test, out of the worker's sight.
    const ctx = await h.launch(h.newProfile(), { workers: false });
    try {
        // Nothing leaves this machine: the quit page is answered here.
        h.allowForeign(quitUrl);
        await ctx.route(quitUrl + "**", (r) => r.fulfill({ contentType: "text/html", body: "<title>quit page</title>" }));
        const page = await open(ctx);
        await page.evaluate(() => Module.velmora.quit());
        await page.waitForURL(quitUrl + "**", { timeout: 10000 });

        // Inside a sandboxed frame that may not navigate its parent.
        const host = await ctx.newPage();
        await host.route(base + "host.html", (r) => r.fulfill({
            contentType: "text/html",
            body: `<iframe id="g" sandbox="allow-scripts allow-same-origin" src="${base}" width="1280" height="720"></iframe>`,
        }));
        await host.goto(base + "host.html");
        const frame = host.frames().find((f) => f !== host.mainFrame());
        await frame.waitForFunction(() => window.velmoraFirstFrameMs > 0 && window.Module && Module.velmora, null,
                                    { timeout: 90000, polling: 100 });
        await frame.evaluate(() => Module.velmora.quit());
        const end = Date.now() + 10000;
        while (!host.frames().some((f) => f !== host.mainFrame() && f.url().startsWith(quitUrl))) {
            if (Date.now() > end) throw new Error(`the frame stayed at ${frame.url()}`);
            await sleep(100);
        }
        h.assertEqual(host.url(), base + "host.html", "the hosting page stayed");
    } finally {
        await ctx.close();
    }
});

await test("the packages hold the lightweight frame folders only, each picture once, pictures as WebP under their own names", async () => {
    const packages = h.sitePackages(site);
    h.assertEqual(packages.map((p) => p.name).join(" "), "first pet intro more", "the packages in order");
    const paths = packages.flatMap((p) => [...p.index.files.map((f) => f[0]), ...p.index.links.map((l) => l[0])]);
    h.assertEqual(new Set(paths).size, paths.length, "every path once");
    for (const light of ["intro_web", "character_clips_web", "walk_web", "bath_web", "book_web"]) {
        h.assert(paths.some((p) => p.startsWith(`assets/sprites/${light}/`)), `${light} is packed`);
        const heavy = light.replace(/_web$/, "");
        h.assert(!paths.some((p) => p.startsWith(`assets/sprites/${heavy}/`)), `${heavy} is packed too`);
    }
    h.assert(packages[0].index.files.some((f) => f[0] === "velmora.ini"), "the settings file is in the first package");
    // The intro's frames for both languages are one set of pictures.
    const intro = packages.find((p) => p.name === "intro").index;
    h.assert(intro.links.some(([copy]) => copy.startsWith("assets/sprites/intro_web/ru_")), "the Russian frames link the English ones");
    // Which package: the menu's pictures first, the room's and the puppy's
    // next, then the intro, then the walk and the grown dog.
    const where = (file) => packages.find((p) => p.index.files.some((f) => f[0] === file))?.name;
    for (const [file, name] of [["assets/ui/wordmark_title.png", "first"], ["assets/fonts/fredoka.ttf", "first"],
                                ["assets/textures/backgrounds/pet_room.png", "pet"],
                                ["assets/sprites/character_clips_web/beagle_puppy_walk/f_001.png", "pet"],
                                ["assets/audio/music/music_gameplay_cozy_training_loop.mp3", "pet"],
                                ["assets/sprites/intro_web/en_1/f_001.png", "intro"],
                                ["assets/sprites/walk_web/scene1/f_001.png", "more"],
                                ["assets/sprites/character_clips_web/beagle_walk/f_001.png", "more"]]) {
        h.assertEqual(where(file), name, `the package of ${file}`);
    }
    // A frame stored lossy and a still stored losslessly, both WebP.
    const data = (name) => fs.readFileSync(path.join(site, packages.find((p) => p.name === name).file));
    const head = (name, file) => {
        const p = packages.find((q) => q.name === name);
        const f = p.index.files.find((e) => e[0] === file);
        const n = data(name).readUInt32LE(4);
        return data(name).subarray(8 + n + f[1], 8 + n + f[1] + 16).toString("latin1");
    };
    h.assertEqual(head("intro", "assets/sprites/intro_web/en_1/f_001.png").slice(8, 16), "WEBPVP8 ", "an intro frame: lossy WebP");
    h.assertEqual(head("pet", "assets/textures/backgrounds/pet_room.png").slice(8, 16), "WEBPVP8L", "the room: lossless WebP");
});

// The page's input that mirrors the game's focused field.
const typingInput = (page) => page.evaluate(() => {
    const e = document.getElementById("velmora-text");
    return e ? { focused: document.activeElement === e, value: e.value } : null;
});
const nameField = async (page) => (await h.waitFor(page, { name: "name_input" })).text;
async function waitName(page, text, what) {
    const end = Date.now() + 10000;
    let now;
    while ((now = await nameField(page)) !== text && Date.now() < end) await sleep(100);
    h.assertEqual(now, text, what);
}
async function toNaming(page, press) {
    await press(page, { name: "menu_btn_play" }, { name: "intro_skip" });
    await press(page, { name: "intro_skip" }, { name: "breed_card_beagle" });
    await press(page, { name: "breed_card_beagle" }, { name: "onboarding_next" });
    await press(page, { name: "onboarding_next" }, { name: "name_input" });
}
// Taps (or clicks) `sel` until `then` shows, as clickUntil does.
const tapUntil = async (page, sel, then) => {
    const end = Date.now() + 45000;
    for (;;) {
        const done = h.pick(await h.tree(page), then);
        if (done) return done;
        if (h.pick(await h.tree(page), sel)) await h.tap(page, sel).catch(() => {});
        await sleep(600);
        if (Date.now() > end) throw new Error(`tapping ${JSON.stringify(sel)} never showed ${JSON.stringify(then)}`);
    }
};

await test("naming on a phone: the field waits for a tap, which raises the keyboard's input; composed and pasted text, cut to 16; Done acts as Next", async () => {
    const ctx = await h.launch(h.newProfile(), { userAgent: h.PHONE_UA, width: 844, height: 390, touch: true });
    try {
        await ctx.grantPermissions(["clipboard-read", "clipboard-write"]);
        const page = await open(ctx);
        await toNaming(page, tapUntil);
        await sleep(500);
        h.assertEqual((await typingInput(page)).focused, false, "the input's focus before any tap on the field");
        // A phone opens its keyboard only for a focus given inside the tap
        // itself: what has the focus when the tap's touchend is handled.
        await page.evaluate(() => Module.canvas.addEventListener("touchend", () => {
            window.focusInTap = document.activeElement && document.activeElement.id;
        }));
        await h.tap(page, { name: "name_input" });
        h.assertEqual(await page.evaluate(() => window.focusInTap), "velmora-text", "the focus inside the tap");
        h.assertEqual((await typingInput(page)).focused, true, "the input's focus after a tap on the field");
        const cdp = await ctx.newCDPSession(page);
        // An on-screen keyboard's word in the making, then committed.
        await cdp.send("Input.imeSetComposition", { text: "Бо", selectionStart: 2, selectionEnd: 2 });
        await waitName(page, "Бо", "the field while composing");
        await cdp.send("Input.insertText", { text: "Бобик" });
        await waitName(page, "Бобик", "the field after the composition");
        // A paste that would run past 16 characters.
        await page.evaluate(() => navigator.clipboard.writeText("Младший-Второй-Третий\n"));
        await page.keyboard.press("Control+V");
        await waitName(page, "БобикМладший-Вто", "the field after a long paste");
        h.assertEqual((await typingInput(page)).value, "БобикМладший-Вто", "the input after the cut");
        await cdp.detach();
        await page.screenshot({ path: path.join(process.env.VELMORA_SHOTS ?? "/tmp", "velmora-web-phone-naming.png") });
        // Done on the on-screen keyboard: Enter in the input.
        await page.keyboard.press("Enter");
        const name = await h.waitFor(page, { name: "pet_name" });
        h.assertEqual(name.text, "БобикМладший-Вто", "the puppy's name");
        h.assertEqual((await typingInput(page)).focused, false, "the input's focus once the field is gone");
    } finally {
        await ctx.close();
    }
});

await test("naming on a desktop browser: the field takes the focus at once; composed and pasted text reach it", async () => {
    const ctx = await h.launch(h.newProfile());
    try {
        await ctx.grantPermissions(["clipboard-read", "clipboard-write"]);
        const page = await open(ctx, "?lang=en");
        await toNaming(page, h.clickUntil);
        await sleep(300);
        h.assertEqual((await typingInput(page)).focused, true, "the input's focus with the field shown");
        await page.keyboard.type("Rex");
        await waitName(page, "Rex", "typed keys");
        const cdp = await ctx.newCDPSession(page);
        await cdp.send("Input.imeSetComposition", { text: "ぽ", selectionStart: 1, selectionEnd: 1 });
        await waitName(page, "Rexぽ", "the field while composing");
        await cdp.send("Input.insertText", { text: "ポチ" });
        await waitName(page, "Rexポチ", "the committed composition");
        await cdp.detach();
        await page.keyboard.press("Backspace");
        await page.evaluate(() => navigator.clipboard.writeText("Jr"));
        await page.keyboard.press("Control+V");
        await waitName(page, "RexポJr", "after Backspace and a paste");
        // A click on the field keeps the typing there.
        await h.click(page, { name: "name_input" });
        await page.keyboard.type("!");
        await waitName(page, "RexポJr!", "typing after a click on the field");
    } finally {
        await ctx.close();
    }
});

await test("a phone held upright: a prompt to turn it, in the page's language, the game held until it is turned", async () => {
    const frames = async (page) => { const s = await h.status(page); return s.frames_presented + s.frames_unchanged; };
    for (const [query, title] of [["", "Поверните телефон"], ["?lang=en", "Turn your phone"]]) {
        const ctx = await h.launch(h.newProfile(), { userAgent: h.PHONE_UA, width: 390, height: 844, touch: true });
        try {
            const page = await open(ctx, query);
            h.assert((await h.shownText(page, "#turn")).startsWith(title), `the prompt for "${query}": ${await h.shownText(page, "#turn")}`);
            if (!query) await page.screenshot({ path: path.join(process.env.VELMORA_SHOTS ?? "/tmp", "velmora-web-phone-portrait.png") });
            const before = await frames(page);
            await sleep(1000);
            h.assertEqual(await frames(page), before, "frames while held");
            await page.setViewportSize({ width: 844, height: 390 });
            await sleep(500);
            h.assertEqual(await h.shownText(page, "#turn"), "", "the prompt once turned");
            const after = await frames(page);
            await sleep(1000);
            h.assert(await frames(page) > after, "the game goes on once turned");
            if (!query) await page.screenshot({ path: path.join(process.env.VELMORA_SHOTS ?? "/tmp", "velmora-web-phone-landscape.png") });
            await page.setViewportSize({ width: 390, height: 844 });
            await sleep(300);
            h.assert((await h.shownText(page, "#turn")).startsWith(title), "the prompt when held upright again");
        } finally {
            await ctx.close();
        }
    }
    // A desktop window taller than wide is no phone.
    const ctx = await h.launch(h.newProfile(), { width: 600, height: 900 });
    try {
        const page = await open(ctx);
        h.assertEqual(await h.shownText(page, "#turn"), "", "the prompt in a tall desktop window");
    } finally {
        await ctx.close();
    }
});

await test("a second tab of the same browser waits and says so, never touching the first tab's save; it plays once the first is closed", async () => {
    const ctx = await h.launch(profile);
    try {
        const first = await open(ctx);
        await toPetScreen(first);
        const second = await open(ctx, "", { waitFirstFrame: false });
        await second.waitForFunction(() => document.getElementById("loader").classList.contains("elsewhere"), null,
                                     { timeout: 30000 });
        const said = await h.shownText(second, "#elsewhere");
        h.assert(said.includes("Velmora уже открыта в другой вкладке") && said.includes("Velmora is open in another tab"),
                 `the second tab's words: ${said}`);
        // The first tab goes on: a care action changes its save, and what the
        // browser keeps is the first tab's file, byte for byte.
        await h.click(first, { name: "care_feed" });
        await sleep(1500);
        const mine = await first.evaluate(() => new TextDecoder().decode(FS.readFile("/velmora_data/save_velmora.json")));
        h.assertEqual(await h.storedFile(first, "save_velmora.json"), mine, "the stored save is the first tab's");
        h.assert(!(await second.evaluate(() => window.velmoraFirstFrameMs)), "the second tab started a game");
        h.assert(await second.evaluate(() => !window.Module || !Module.calledRun), "the second tab ran the game's main");
        h.assertEqual(await h.storedFile(second, "save_velmora.json"), mine, "the stored save, read from the second tab");
        // The first tab closed: the second one starts the same puppy.
        await first.close();
        await h.firstFrame(second);
        h.assertEqual((await toPetScreen(second)).text, PET, "the second tab's puppy after the first closed");
        h.assertEqual(await h.shownText(second, "#elsewhere"), "", "the second tab's notice once it plays");
    } finally {
        await ctx.close();
    }
});

// The site's storage refused as a browser with blocked site data does: its
// IndexedDB throws on every open.
const BLOCK_STORAGE = () => {
    const refuse = () => { throw new DOMException("The user denied permission to access the database.", "SecurityError"); };
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => ({ open: refuse, deleteDatabase: refuse }) });
};

await test("blocked storage: the game runs and says that progress will not be kept, in the page's language", async () => {
    for (const [query, words, ok] of [
        ["", "Браузер не даёт игре хранить данные: прогресс не сохранится после закрытия страницы.", "Понятно"],
        ["?lang=en", "This browser does not let the game store data: progress will not be kept once the page is closed.", "OK"],
    ]) {
        const ctx = await h.launch(h.newProfile());
        try {
            const page = await open(ctx, query, { init: BLOCK_STORAGE });
            h.assertEqual(await h.shownText(page, "#storage-text"), words, `the notice for "${query}"`);
            h.assertEqual(await h.shownText(page, "#storage-close"), ok, `its button for "${query}"`);
            // The game itself goes on.
            await h.clickUntil(page, { name: "menu_btn_play" }, { name: "intro_skip" });
            await page.click("#storage-close");
            h.assertEqual(await h.shownText(page, "#storage-text"), "", "the notice after its button");
        } finally {
            await ctx.close();
        }
    }
    // Storage that works says nothing.
    const ctx = await h.launch(h.newProfile());
    try {
        const page = await open(ctx);
        await sleep(500);
        h.assertEqual(await h.shownText(page, "#storage-text"), "", "the notice with working storage");
    } finally {
        await ctx.close();
    }
});

// The content-named addresses the page loads its files by.
const pageFiles = (html) => JSON.parse(/var files = (\{[^;]*\});/.exec(html)[1]);

await test("caching: each file the page loads is named by its content and kept for good; the page is revalidated", async () => {
    const page = await fetch(base);
    h.assertEqual(page.headers.get("cache-control"), "no-cache", "the page's caching");
    const etag = page.headers.get("etag");
    h.assert(etag, "the page has an ETag");
    h.assertEqual((await fetch(base, { headers: { "If-None-Match": etag } })).status, 304, "the page revalidated unchanged");
    const files = pageFiles(await page.text());
    h.assertEqual(Object.keys(files).sort().join(" "),
                  "favicon.png velmora-intro.data velmora-more.data velmora-pet.data velmora.data velmora.js velmora.wasm",
                  "the files named by content");
    for (const [name, address] of Object.entries(files)) {
        const digest = crypto.createHash("sha256").update(fs.readFileSync(path.join(site, name))).digest("hex");
        h.assertEqual(address, `${name}?v=${digest.slice(0, 16)}`, `${name}'s address`);
        const r = await fetch(base + address, { method: "HEAD" });
        h.assertEqual(r.headers.get("cache-control"), "public, max-age=31536000, immutable", `${name}'s caching`);
    }
    for (const name of ["sw.js", "manifest.webmanifest"]) {
        h.assertEqual((await fetch(base + name, { method: "HEAD" })).headers.get("cache-control"), "no-cache", `${name}'s caching`);
    }
});

await test("installable; a repeat visit fetches nothing unchanged; once visited the game starts and plays offline", async () => {
    // A site of its own: its own service worker, and a server to switch off.
    const own = await h.serve(site);
    const at = (query = "") => ({ base: own.url, query });
    const profile = h.newProfile();
    let ctx = await h.launch(profile);
    try {
        const page = await open(ctx, "", { base: own.url });
        await page.waitForFunction(() => window.velmoraKeptOffline === true, null, { timeout: 180000 })
            .catch(async (e) => { throw new Error(`${e.message}; the worker said ${await page.evaluate(() => window.velmoraKeepAnswer)}`); });
        const manifest = await page.evaluate(async () => {
            const m = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
            const icon = await fetch(new URL(m.icons[0].src, location.href));
            return { ...m, iconType: icon.headers.get("content-type") };
        });
        h.assertEqual(manifest.name, "Velmora", "the app's name");
        h.assertEqual(manifest.iconType, "image/png", "the app's icon");
        h.assert(manifest.start_url && manifest.display === "fullscreen" && manifest.orientation === "landscape",
                 `the manifest: ${JSON.stringify(manifest)}`);
    } finally {
        await ctx.close();
    }
    own.served.length = 0;
    ctx = await h.launch(profile);
    try {
        await open(ctx, "", { base: own.url });
        const fetched = own.served.filter((s) => s.status === 200);
        const bytes = fetched.reduce((n, s) => n + s.bytes, 0);
        h.assert(!fetched.some((s) => /velmora\.|favicon/.test(s.path)) && bytes < 64 * 1024,
                 `fetched again: ${JSON.stringify(fetched)}`);
    } finally {
        await ctx.close();
    }
    // No server at all: the game starts from what the browser kept, and plays.
    own.server.closeAllConnections();
    await new Promise((done) => own.server.close(done));
    ctx = await h.launch(profile);
    try {
        const page = await ctx.newPage();
        await page.goto(own.url + "?lang=en");
        await h.firstFrame(page);
        await h.clickUntil(page, { name: "menu_btn_play" }, { name: "intro_skip" });
        await h.clickUntil(page, { name: "intro_skip" }, { name: "breed_card_beagle" });
    } finally {
        await ctx.close();
    }
});

// What a first visit downloads before the game's first frame: the program,
// the page and the first asset package, at most 5 MB; the other packages
// only after that frame, each once.
const FIRST_FRAME_BUDGET = 5 * 1000 * 1000;
await test("a first visit downloads at most 5 MB before the first frame; the other packages follow after it", async () => {
    const own = await h.serve(site);
    const ctx = await h.launch(h.newProfile(), { workers: false });
    try {
        const page = await open(ctx, "", { base: own.url });
        const firstFrameAt = await page.evaluate(() => performance.timeOrigin + window.velmoraFirstFrameMs);
        await page.waitForFunction(() => ["pet", "intro", "more"].every((n) => Module.velmoraPackage(n).done), null,
                                   { timeout: 120000 });
        const before = own.served.filter((s) => s.at <= firstFrameAt);
        const bytes = before.reduce((n, s) => n + s.bytes, 0);
        h.assert(bytes <= FIRST_FRAME_BUDGET, `${bytes} bytes before the first frame: ${JSON.stringify(before)}`);
        h.assert(before.some((s) => s.path === "/velmora.data") && before.some((s) => s.path === "/velmora.wasm"),
                 `the program and the first package before the first frame: ${JSON.stringify(before)}`);
        const packages = h.sitePackages(site);
        for (const p of packages.slice(1)) {
            const asked = own.served.filter((s) => s.path === "/" + p.file);
            h.assertEqual(asked.length, 1, `${p.file} fetched once`);
            h.assert(asked[0].at > firstFrameAt, `${p.file} fetched after the first frame`);
        }
        // The program itself came compressed.
        const wasm = own.served.find((s) => s.path === "/velmora.wasm");
        h.assert(wasm.bytes < fs.statSync(path.join(site, "velmora.wasm")).size, `the program sent compressed (${wasm.bytes} bytes)`);
        // Every picture of every package reads back as the page wrote it.
        const sample = await page.evaluate(() => [
            FS.readFile("/assets/sprites/walk_web/scene1/f_001.png").length,
            FS.readFile("/assets/sprites/intro_web/ru_1/f_001.png").length,
            FS.readFile("/assets/sprites/intro_web/en_1/f_001.png").length]);
        h.assert(sample.every((n) => n > 1000) && sample[1] === sample[2], `packed pictures read back: ${sample}`);
    } finally {
        await ctx.close();
        own.server.close();
    }
});

await test("a screen whose files are still on their way waits under the loading overlay, then shows them", async () => {
    // The intro's package held back for a while, as on a slow line.
    const HOLD_MS = 6000;
    const own = await h.serve(site, { delay: (p) => (p === "/velmora-intro.data" ? HOLD_MS : 0) });
    const ctx = await h.launch(h.newProfile(), { workers: false });
    try {
        const page = await open(ctx, "", { base: own.url });
        const frame = "/assets/sprites/intro_web/ru_1/f_001.png";
        await h.clickUntil(page, { name: "menu_btn_play" }, { name: "loading_status" });
        // Past the overlay's 1.5 s the intro is still not there: the overlay
        // waits with its bar, and no intro screen is built without its frames.
        await sleep(2500);
        const asked = own.served.find((s) => s.path === "/velmora-intro.data");
        h.assert(asked, "the intro's package was asked for");
        h.assert(Date.now() < asked.at + HOLD_MS, "the intro's package is still held (the machine was too slow to tell)");
        let nodes = await h.tree(page);
        const bar = h.pick(nodes, { name: "loading_status" });
        h.assert(bar && /^Loading\.\.\. \d+%$/.test(bar.text), `the overlay waits: ${JSON.stringify(bar)}`);
        h.assert(!h.pick(nodes, { name: "intro_skip" }), "the intro opened before its frames");
        h.assert(!(await page.evaluate((f) => FS.analyzePath(f).exists, frame)), "the intro's frames are there already");
        // Once they are in, the intro opens and shows them.
        await h.waitFor(page, { name: "intro_skip" }, 60000);
        h.assert(Date.now() >= asked.at + HOLD_MS, "the intro opened before its package arrived");
        nodes = await h.tree(page);
        const intro = h.pick(nodes, { name: "intro_video" });
        h.assert(intro && intro.text.startsWith("assets/sprites/intro_web/ru_1"), `the intro plays its frames: ${JSON.stringify(intro)}`);
        h.assert(await page.evaluate((f) => FS.analyzePath(f).exists, frame), "the intro's frames after it opened");
        // The frame on the canvas is a picture, not the black behind it.
        const shot = await page.screenshot();
        h.assert(shot.length > 20000, `the intro's frame is drawn (${shot.length} bytes of screenshot)`);
    } finally {
        await ctx.close();
        own.server.close();
    }
});

await test("the care book waits under the overlay while its package is on its way, then opens with its pages", async () => {
    // The last package (the walk, the bath, the book) held back until let go.
    let letGo;
    const gate = new Promise((resolve) => { letGo = resolve; });
    const own = await h.serve(site, { delay: (p) => (p === "/velmora-more.data" ? gate : 0) });
    const ctx = await h.launch(h.newProfile(), { workers: false });
    try {
        const page = await open(ctx, "", { base: own.url });
        await h.adoptPuppy(page, PET);
        // The first start's gift popup goes first.
        await h.waitFor(page, { text: "Хорошо" });
        for (let i = 0; i < 20 && h.pick(await h.tree(page), { text: "Хорошо" }); i++) {
            await h.click(page, { text: "Хорошо" }).catch(() => {});
            await sleep(500);
        }
        await h.clickUntil(page, { name: "book_button" }, { name: "loading_status" });
        await sleep(1500);
        let nodes = await h.tree(page);
        h.assert(h.pick(nodes, { name: "loading_status" }), "the overlay waits for the book's pages");
        h.assert(!h.pick(nodes, { name: "book_page" }), "the book opened without its pages");
        letGo();
        const book = await h.waitFor(page, { name: "book_page" }, 60000);
        h.assert(book, "the book opened");
        nodes = await h.tree(page);
        h.assert(!h.pick(nodes, { name: "loading_status" }), "the overlay went");
        h.assert(await page.evaluate(() => FS.analyzePath("/assets/sprites/book_web/book_open/f_001.png").exists),
                 "the book's pages are in");
    } finally {
        await ctx.close();
        own.server.close();
    }
});

await test("no error in the console, no failed request, nothing fetched from elsewhere", async () => {
    h.assert(h.problems.length === 0, h.problems.join("; "));
});

server.close();
finish();

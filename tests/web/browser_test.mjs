// The game in headless Chromium, driven by playwright-core: the whole web
// build served on 127.0.0.1, real pointer clicks and key events, the
// browser's own storage and audio output.
//   node tests/web/browser_test.mjs [SITE]     (SITE: build-web/site)
// Ends with the line "N passed, N failed"; exit status 1 when any failed.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as h from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, "..", "..", "build-web", "site"));
const { server, url: base } = await h.serve(site);

const results = [];
// VELMORA_WEB_ONLY=WORD runs the tests whose name holds WORD (while working
// on one; the later tests build on the earlier ones' profile).
const only = process.env.VELMORA_WEB_ONLY || "";
async function test(name, fn) {
    if (only && !name.includes(only)) return;
    h.setCurrentTest(name);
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
        await h.clickUntil(page, { name: "menu_btn_play" }, { name: "intro_skip" });
        await h.clickUntil(page, { name: "intro_skip" }, { name: "breed_card_beagle" });
        await h.clickUntil(page, { name: "breed_card_beagle" }, { name: "onboarding_next" });
        await h.clickUntil(page, { name: "onboarding_next" }, { name: "name_input" });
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
    const ctx = await h.launch(h.newProfile());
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

await test("the preloaded data holds the lightweight frame folders only", async () => {
    const loader = fs.readFileSync(path.join(site, "velmora.data.js"), "utf8");
    for (const light of ["intro_web", "character_clips_web", "walk_web", "bath_web", "book_web"]) {
        h.assert(loader.includes(`/assets/sprites/${light}/`), `${light} is packed`);
        const heavy = light.replace(/_web$/, "");
        h.assert(!loader.includes(`/assets/sprites/${heavy}/`), `${heavy} is packed too`);
    }
    h.assert(loader.includes('"/velmora.ini"'), "the settings file is packed");
});

await test("no error in the console, no failed request, nothing fetched from elsewhere", async () => {
    h.assert(h.problems.length === 0, h.problems.join("; "));
});

server.close();
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);

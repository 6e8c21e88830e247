// The game in a real X window (Xvfb with GLX), driven by real pointer and
// key events (xdotool) from the main menu through onboarding to the pet
// screen, the screen grabbed (ImageMagick's import) and compared with the
// headless screenshots of the same steps. What the window system shows is
// what a player sees; the headless run is a full frame drawn fresh.
//
//   node tests/window/window_test.mjs --game build/velmora --assets build
//        [--renderer software|opengl] [--size W H] [--work DIR]
//
// software: the game's own software renderer (--software); opengl: SDL's
// OpenGL renderer (SDL_RENDER_DRIVER=opengl; Mesa's llvmpipe under Xvfb).
// Prints one line per step and "N passed, N failed"; on a difference the
// grab, the reference and a picture of the differing pixels stay in the
// work folder.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe, difference, diffPicture, rawOf, savePng } from "../support/pixel_compare.mjs";
import { option } from "../support/options.mjs";

const game = path.resolve(option("--game") ?? "build/velmora");
const assets = path.resolve(option("--assets") ?? path.dirname(game));
const renderer = option("--renderer") ?? "software";
const [W, H] = (option("--size", 2) ?? ["1280", "720"]).map(Number);
const work = path.resolve(option("--work") ?? `build/window-work/${renderer}-${W}x${H}`);
if (!["software", "opengl"].includes(renderer)) throw new Error(`unknown renderer ${renderer}`);

// The whole run is bounded: a hung game or X server fails the test.
const DEADLINE = Date.now() + 240_000;
// A step's picture counts as settled once its compared pixels stayed the
// same this long while the game was idle; a settled picture that differs is
// a fault. Idle: the game used less than this share of a core meanwhile.
// A still picture is not enough on a busy machine: after the intro the
// loading screen stood at 100 % for over 2 s while the game built the next
// screen (a third of a core); a game showing a still screen uses a few per
// cent (the puppy's screen drawn in software too).
const SETTLED_MS = 2000;
const IDLE_SHARE = 0.1;
// A step that waits for the game to load (the menu, the intro) may take
// longer: with OpenGL on the CPU beside busy cores the preload before the
// intro took up to 16 s. The picture is still matched exactly.
const STEP_TIMEOUT_MS = 15_000;
const LOAD_TIMEOUT_MS = 60_000;
// The screen is wider than the window so the pointer can leave it (as the
// headless `unhover` does).
const MARGIN = 120;
// The software window draws the same pixels as the headless frame (a pixel
// may be off by rounding only); OpenGL filters pictures and blends edges on
// its own, so a pixel may be off by a little more and a few edge pixels by
// more than that.
const TOLERANCE = renderer === "software" ? { channel: 3, tile_pixels: 2, tile_share: 0 }
                                          : { channel: 40, tile_pixels: 2, tile_share: 0.25 };
// The puppy wanders and thinks by the clock and the dice, which differ
// between the two runs: its stage and its bubble are left out wherever
// nothing is drawn above them. A scaled picture is filtered, so the puppy
// and its bowl spread up to a pixel beyond their rectangle (at 1920x1080 the
// eating puppy's paws reach the row below its stage): the box left out is a
// window pixel per unit of scale wider on each side.
const MOVING = ["pet_avatar", "thought_bubble"];
// The needs fall by the second from the puppy's arrival. The window's steps
// take as long as the machine lets them, the headless run's exactly its
// waits, so the two puppies differ by up to tens of seconds of need (on a
// busy machine a fill's rounded end was a pixel short or long). The rounded
// end of each fill, and this many per cent of the bar either side of where
// the headless run has it, are left out; a fill further off is still wrong.
const NEED_BARS = ["hunger", "energy", "mood", "hygiene", "health", "bond", "water"];
const NEED_SLACK = 3;

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

// The window's clock: a late morning, so neither run meets the night.
// The headless run gets the same local date and hour.
const zone = (() => {
    const now = new Date();
    let offset = 11 - now.getUTCHours();
    if (offset < -12) offset += 24;
    if (offset > 12) offset -= 24;
    return { tz: `VEL${offset >= 0 ? "-" : "+"}${Math.abs(offset)}`, offset };
})();
function localClock() {
    const t = new Date(Date.now() + zone.offset * 3600_000);
    return t.toISOString().slice(0, 19);
}

// ---- the steps, as a UI script and as real input --------------------------
// Each step: what is done first (an action on a node picked by name, typed
// text or a key), then how its picture is judged: "target" compares only the
// next click's node (the menu and the intro move everywhere) and waits for
// it as long as a step may take (the game loads between them), "screen" the
// whole window but the moving parts, judged once settled.
const NAME = "Рекс";
const steps = [
    { id: "menu", judge: "target", next: "menu_btn_play", settle: "frames 2" },
    { id: "intro", act: { click: "menu_btn_play" }, judge: "target", next: "intro_skip", settle: "wait 1.6" },
    { id: "breed", act: { click: "intro_skip" }, judge: "screen", settle: "wait 1.6" },
    { id: "chosen", act: { click: "breed_card_beagle" }, judge: "screen", settle: "wait 1" },
    // The name field's caret blinks (0.55 s on, 0.55 s off): these steps are
    // right in either phase, and the headless run shows both ("blink": a
    // second picture half a blink later, caret on).
    { id: "name_step", act: { click: "onboarding_next" }, judge: "screen", settle: "wait 1", blink: "wait 0.5" },
    { id: "named", act: { type: NAME }, judge: "screen", settle: "wait 1", blink: "wait 0.5" },
    { id: "gift", act: { key: "return" }, judge: "screen", settle: "wait 2" },
    { id: "bars", act: { click: "skip_welcome_ok" }, judge: "screen", settle: "wait 2" },
    { id: "fed", act: { click: "care_feed_button" }, judge: "screen", settle: "wait 3" },
];

function headlessScript() {
    const lines = [`clock ${localClock()}`, "start"];
    for (const s of steps) {
        if (s.act?.click) lines.push(`click name:${s.act.click}`, "unhover");
        if (s.act?.type) lines.push(`type "${s.act.type}"`);
        if (s.act?.key) lines.push(`key ${s.act.key}`);
        lines.push(s.settle, `screenshot ${path.join(work, `ref_${s.id}.png`)}`, "tree", `print ${NEED_BARS.join(" ")}`);
        if (s.blink) lines.push(s.blink, `screenshot ${path.join(work, `ref_${s.id}_blink.png`)}`);
    }
    return lines.join("\n") + "\n";
}

// ---- pictures --------------------------------------------------------------
// A rectangle of design units in window pixels (grown by `grow` pixels on
// each side), inside the window.
function pixelRect(rect, scale, grow = 0) {
    const x0 = Math.max(0, Math.floor(rect[0] * scale) - grow), y0 = Math.max(0, Math.floor(rect[1] * scale) - grow);
    const x1 = Math.min(W, Math.ceil((rect[0] + rect[2]) * scale) + grow);
    const y1 = Math.min(H, Math.ceil((rect[1] + rect[3]) * scale) + grow);
    return { x0, y0, x1, y1 };
}

// Which pixels of the window a step compares: one bit per pixel. `needs`:
// the headless run's need values at the step.
function comparedPixels(step, nodes, scale, needs) {
    const mask = new Uint8Array(W * H);
    const fill = (r, v) => {
        for (let y = r.y0; y < r.y1; ++y) mask.fill(v, y * W + r.x0, y * W + r.x1);
    };
    const byName = (name) => nodes.filter((n) => n.name === name && n.visible !== false);
    if (step.judge === "target") {
        for (const n of byName(step.next)) fill(pixelRect(n.rect, scale), 1);
        return mask;
    }
    fill({ x0: 0, y0: 0, x1: W, y1: H }, 1);
    // A moving part is left out only up to the first layer drawn above it:
    // the tree lists nodes in drawing order, so whatever comes after a
    // moving part and covers it (a popup and its panel) is compared again.
    for (const n of nodes) {
        if (n.visible === false) continue;
        if (MOVING.includes(n.name)) fill(pixelRect(n.rect, scale, Math.ceil(scale)), 0);
        const need = n.name.startsWith("bar_value_") ? needs[n.name.slice("bar_value_".length)] : undefined;
        if (typeof need === "number") {
            // The fill runs from the bar's left edge to its value and ends
            // in a half-round cap as wide as half the bar's height.
            const [x, y, w, h] = n.rect;
            const from = Math.max(x, x + (w * (need - NEED_SLACK)) / 100 - h / 2);
            const to = Math.min(x + w, x + (w * (need + NEED_SLACK)) / 100);
            fill(pixelRect([from, y, to - from, h], scale, 1), 0);
        }
        if (n.name === "popup_panel") fill(pixelRect(n.rect, scale), 1);
    }
    return mask;
}

function sameMasked(a, b, mask) {
    for (let i = 0, p = 0; i < W * H; ++i, p += 3) {
        if (mask[i] && (a[p] !== b[p] || a[p + 1] !== b[p + 1] || a[p + 2] !== b[p + 2])) return false;
    }
    return true;
}

// ---- the X server and the window ------------------------------------------
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The processor time a process has used, in seconds (all its threads);
// NaN once it has gone.
function cpuSeconds(pid) {
    try {
        const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
        return (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS;
    } catch {
        return NaN;
    }
}
const CLOCK_TICKS = Number(String(spawnSync("getconf", ["CLK_TCK"]).stdout).trim()) || 100;
const children = [];
function cleanUp() {
    for (const c of children.reverse()) if (c.exitCode === null && c.signalCode === null) c.kill("SIGTERM");
}
process.on("exit", cleanUp);
for (const sig of ["SIGINT", "SIGTERM"]) process.on(sig, () => { cleanUp(); process.exit(1); });

// A display number of its own: the X server picks a free one and tells it
// on the pipe (-displayfd).
async function startX() {
    const x = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${W + MARGIN}x${H}x24`, "+extension", "GLX",
                             "-nolisten", "tcp", "-noreset"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    children.push(x);
    let err = "";
    x.stderr.on("data", (d) => { err += d; });
    const display = await new Promise((ok, bad) => {
        let got = "";
        x.stdio[3].on("data", (d) => {
            got += d;
            if (got.includes("\n")) ok(`:${got.trim()}`);
        });
        x.on("exit", (code) => bad(new Error(`Xvfb ended (${code}): ${err.trim().split("\n").slice(-3).join("; ")}`)));
        setTimeout(() => bad(new Error("Xvfb did not start within 20 s")), 20_000);
    });
    return display;
}

function run(cmd, argv, env, input) {
    const r = spawnSync(cmd, argv, { env, input, maxBuffer: 64 << 20, timeout: 20_000 });
    if (r.error) throw r.error;
    if (r.status !== 0) throw new Error(`${cmd} ${argv.join(" ")}: ${String(r.stderr).trim()}`);
    return r.stdout;
}

// ---- the run ---------------------------------------------------------------
const results = [];
function report(ok, line) {
    results.push(ok);
    console.log(`${ok ? "ok" : "not ok"} - ${renderer} ${W}x${H} ${line}`);
}

async function main() {
    // The reference: the same steps headless, each step's picture and tree.
    const script = path.join(work, "steps.vui");
    fs.writeFileSync(script, headlessScript());
    const headlessEnv = { ...process.env, TZ: zone.tz, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" };
    const out = String(run(game, ["--headless", "--size", String(W), String(H), "--assets", assets,
                                  "--data-dir", path.join(work, "headless-data"), "--script", script], headlessEnv));
    const trees = out.split("\n").filter((l) => l.startsWith("[")).map((l) => JSON.parse(l));
    const needs = out.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
    if (trees.length !== steps.length || needs.length !== steps.length) {
        throw new Error(`the headless run printed ${trees.length} trees and ${needs.length} needs for ${steps.length} steps`);
    }

    const display = await startX();
    const xenv = { ...process.env, DISPLAY: display };
    const env = { ...xenv, TZ: zone.tz, SDL_VIDEODRIVER: "x11", SDL_AUDIODRIVER: "dummy" };
    delete env.SDL_RENDER_DRIVER;
    const gameArgs = ["--size", String(W), String(H), "--assets", assets, "--data-dir", path.join(work, "window-data")];
    if (renderer === "software") gameArgs.push("--software");
    else env.SDL_RENDER_DRIVER = "opengl";
    const proc = spawn(game, gameArgs, { env, stdio: ["ignore", "pipe", "pipe"] });
    children.push(proc);
    let log = "";
    proc.stdout.on("data", (d) => { log += d; });
    proc.stderr.on("data", (d) => { log += d; });
    proc.on("exit", (code, sig) => { log += `\n[the game ended: ${code ?? sig}]`; });

    // The game's mapped window of the asked size: where it lies on the
    // screen. The first window may not be the one that stays: with OpenGL,
    // SDL replaces a window whose visual does not suit the renderer, so a
    // window found may be gone by the next question (BadWindow), which only
    // means asking again.
    const findWindow = async () => {
        for (;;) {
            if (Date.now() > DEADLINE || proc.exitCode !== null) throw new Error(`no window appeared\n${log}`);
            const r = spawnSync("xdotool", ["search", "--onlyvisible", "--pid", String(proc.pid)], { env: xenv });
            for (const id of String(r.stdout).trim().split("\n").filter(Boolean)) {
                const g = spawnSync("xdotool", ["getwindowgeometry", "--shell", id], { env: xenv });
                if (g.status !== 0) continue;
                const v = Object.fromEntries(String(g.stdout).trim().split("\n").map((l) => l.split("=")));
                if (Number(v.WIDTH) === W && Number(v.HEIGHT) === H) return { id, x: Number(v.X), y: Number(v.Y) };
            }
            await sleep(100);
        }
    };
    let win = await findWindow();

    const grab = () => {
        const r = spawnSync("import", ["-window", "root", "-crop", `${W}x${H}+${win.x}+${win.y}`, "-depth", "8", "rgb:-"],
                            { env: xenv, maxBuffer: 64 << 20 });
        if (r.status !== 0 || r.stdout.length !== W * H * 3) throw new Error(`import: ${r.stderr}`);
        return r.stdout;
    };
    const pointAt = (nodes, name, scale) => {
        const n = nodes.filter((m) => m.name === name && m.visible !== false).pop();
        if (!n) throw new Error(`no ${name} in the headless tree`);
        const [x, y, w, h] = n.rect;
        return [Math.round(win.x + (x + w / 2) * scale), Math.round(win.y + (y + h / 2) * scale)];
    };
    const away = [win.x + W + MARGIN / 2, win.y + Math.round(H / 2)];

    let before = null;  // the tree of the step before: where the action's node lies
    let previous = null;  // the last grab of the step before
    for (let i = 0; i < steps.length; ++i) {
        const step = steps[i];
        const nodes = trees[i];
        const scale = W / nodes.find((n) => n.name === "root").rect[2];
        if (step.act?.click) {
            const [x, y] = pointAt(before, step.act.click, scale);
            run("xdotool", ["mousemove", String(x), String(y), "click", "1"], xenv);
            run("xdotool", ["mousemove", String(away[0]), String(away[1])], xenv);
        }
        if (step.act?.type) run("xdotool", ["type", "--delay", "40", step.act.type], xenv);
        if (step.act?.key) run("xdotool", ["key", step.act.key === "return" ? "Return" : step.act.key], xenv);

        const refs = [rawOf(path.join(work, `ref_${step.id}.png`))];
        if (step.blink) refs.push(rawOf(path.join(work, `ref_${step.id}_blink.png`)));
        const mask = comparedPixels(step, nodes, scale, needs[i]);
        // Grabs until the compared pixels match, or stay the same long
        // enough with the game idle to count as settled, or the step runs
        // out of time. The settling counts only once the action showed (the
        // picture left the step before's): a busy machine may take a while
        // to answer it.
        const start = Date.now();
        let last = null, since = start, cpuSince = 0, d = null, shot = null, ref = null, answered = !previous;
        for (;;) {
            shot = grab();
            // The reference this grab is nearest to (of a step's phases).
            const ds = refs.map((r) => difference(shot, r, W, H, TOLERANCE, { mask }));
            const k = ds.reduce((best, x, j) => (x.wrong < ds[best].wrong ? j : best), 0);
            d = ds[k];
            ref = refs[k];
            if (d.wrong === 0) break;
            const now = Date.now();
            answered ||= !sameMasked(shot, previous, mask);
            const cpu = cpuSeconds(proc.pid);
            if (!last || !sameMasked(shot, last, mask)) { last = shot; since = now; cpuSince = cpu; }
            const settled = step.judge === "screen" && answered && now - since >= SETTLED_MS &&
                            (cpu - cpuSince) * 1000 < IDLE_SHARE * (now - since);
            const timeout = step.judge === "target" ? LOAD_TIMEOUT_MS : STEP_TIMEOUT_MS;
            if (settled || now - start >= timeout || now > DEADLINE) break;
            await sleep(50);
        }
        previous = shot;
        const ok = d.wrong === 0;
        report(ok, `${step.id}: ${describe(d)} after ${((Date.now() - start) / 1000).toFixed(1)} s`);
        savePng(shot, W, H, path.join(work, `grab_${step.id}.png`));
        if (!ok) savePng(diffPicture(shot, ref, W, H, TOLERANCE, { mask }), W, H, path.join(work, `diff_${step.id}.png`));
        if (proc.exitCode !== null) throw new Error(`the game ended early\n${log}`);
        before = nodes;
        if (i === 0) {
            // The menu is on the screen: the game's window and renderer are
            // the ones that stay. The keyboard goes to that window, and the
            // renderer is the one asked for.
            win = await findWindow();
            run("xdotool", ["windowfocus", "--sync", win.id], xenv);
            // A Russian keyboard, as the player's: the name is typed with the
            // keys that carry its letters (xdotool would otherwise rebind a
            // spare key for each letter, which the game may read after it was
            // unbound again).
            run("setxkbmap", ["ru"], xenv);
            // The OpenGL run must really draw through GL, the software one not.
            const maps = fs.readFileSync(`/proc/${proc.pid}/maps`, "utf8");
            const gl = /libGLX_mesa|_dri\.so/.test(maps);
            report(gl === (renderer === "opengl"), `draws ${gl ? "through OpenGL" : "in software"}`);
        }
    }
    fs.writeFileSync(path.join(work, "game.log"), log);
}

try {
    await main();
} catch (e) {
    report(false, `stopped: ${e.message}`);
}
cleanUp();
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);

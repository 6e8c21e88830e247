// Peak memory of the game in a real X window with its sound playing, beside
// its anchors in the same run: the game is driven by real pointer and key
// events (xdotool) from the main menu through onboarding (breed, name,
// Enter) to the pet screen, closes the welcome gift, feeds the puppy and
// stays there a while with its music playing; its peak resident memory
// (VmHWM) is read just before it is asked to quit.
//
//   node bench/engine/window_memory.mjs --game build/velmora --assets build
//        [--anchor build/bench/engine/velmora_minimal_window]
//        [--renderer software|opengl] [--size W H] [--stay SECONDS]
//        [--runs N] [--work DIR] [--wrap "heaptrack -o FILE"]
//
// Sound goes through SDL's disk driver (SDL_AUDIODRIVER=disk, into
// /dev/null): a real device that the mixer fills in real time, as a sound
// card would be, where the machine has none. The anchors, in the same X
// server: a minimal SDL window with the same renderer and a sound device
// open (velmora_minimal_window --sound), and the headless UI script
// bench/engine/pet_screen_wait.vui. Prints one line per run and the median;
// where the memory lies at the end (the heap, other anonymous memory, each
// library) and the peak after each step are left in the work folder
// (resident_N.txt, peak_by_step_N.txt). --wrap starts the
// game under a profiler (its figures then include the profiler's own).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { option } from "../../tests/support/options.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const game = path.resolve(option("--game") ?? "build/velmora");
const assets = path.resolve(option("--assets") ?? path.dirname(game));
const anchor = path.resolve(option("--anchor") ?? path.join(path.dirname(game), "bench/engine/velmora_minimal_window"));
const renderer = option("--renderer") ?? "software";
const [W, H] = (option("--size", 2) ?? ["1280", "720"]).map(Number);
const stay = Number(option("--stay") ?? "20");
const runs = Number(option("--runs") ?? "1");
const wrap = (option("--wrap") ?? "").split(" ").filter(Boolean);
const work = path.resolve(option("--work") ?? `build/window-memory/${renderer}-${W}x${H}`);
if (!["software", "opengl"].includes(renderer)) throw new Error(`unknown renderer ${renderer}`);

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
function cleanUp() {
    for (const c of children.reverse()) if (c.exitCode === null && c.signalCode === null) c.kill("SIGTERM");
}
process.on("exit", cleanUp);
for (const sig of ["SIGINT", "SIGTERM"]) process.on(sig, () => { cleanUp(); process.exit(1); });

function run(cmd, argv, env, input) {
    const r = spawnSync(cmd, argv, { env, input, maxBuffer: 64 << 20, timeout: 60_000 });
    if (r.error) throw r.error;
    if (r.status !== 0) throw new Error(`${cmd} ${argv.join(" ")}: ${String(r.stderr).trim()}`);
    return r.stdout;
}

// Peak and current resident memory of a live process, in MiB.
function memoryOf(pid) {
    const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
    const kib = (key) => Number(status.match(new RegExp(`^${key}:\\s+(\\d+)`, "m"))[1]);
    return { peak: kib("VmHWM") / 1024, now: kib("VmRSS") / 1024 };
}
const mib = (v) => `${v.toFixed(1)} MiB`;

// Where a live process's resident memory lies, from /proc/PID/smaps: the
// malloc heap, other anonymous memory (thread arenas and stacks, large
// allocations, the X server's shared pictures), and each file mapped (the
// program and its libraries), largest first, in MiB.
// Anonymous mappings are told apart by their size (a thread's malloc arena
// reserves 64 MiB, its stack 8 MiB; a large picture is a mapping of its own).
function residentParts(pid) {
    const parts = new Map();
    let name = null;
    for (const line of fs.readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
        const head = line.match(/^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \d+\s*(.*)$/);
        if (head) {
            const file = head[3].trim();
            const mib = (parseInt(head[2], 16) - parseInt(head[1], 16)) / 1048576;
            name = file === "" ? `[anonymous, mappings of ${mib < 1 ? "under 1" : Math.round(mib)} MiB]`
                 : file.startsWith("/SYSV") || file.startsWith("/memfd") ? `[shared ${file}]` : file;
            continue;
        }
        const rss = line.match(/^Rss:\s+(\d+) kB/);
        if (rss && name) parts.set(name, (parts.get(name) ?? 0) + Number(rss[1]) / 1024);
    }
    return [...parts].sort((a, b) => b[1] - a[1]);
}

// ---- the steps --------------------------------------------------------------
// Each step's action and how long the game is given before the next one
// (the game loads a screen between some of them).
const NAME = "Рекс";
const steps = [
    { id: "menu", act: null, settle: "frames 2", ms: 2500 },
    { id: "intro", act: { click: "menu_btn_play" }, settle: "wait 1.6", ms: 2500 },
    { id: "breed", act: { click: "intro_skip" }, settle: "wait 1.6", ms: 2500 },
    { id: "chosen", act: { click: "breed_card_beagle" }, settle: "wait 1", ms: 1500 },
    { id: "name_step", act: { click: "onboarding_next" }, settle: "wait 1", ms: 1500 },
    { id: "named", act: { type: NAME }, settle: "wait 1", ms: 1500 },
    { id: "gift", act: { key: "return" }, settle: "wait 2", ms: 2500 },
    { id: "bars", act: { click: "skip_welcome_ok" }, settle: "wait 2", ms: 2500 },
    { id: "fed", act: { click: "care_feed_button" }, settle: "wait 3", ms: 3000 },
];

// The headless run of the same steps tells where each node lies; with
// `wait` at the end it is also the headless anchor of the same path.
function headlessScript() {
    const lines = ["clock 2026-03-04T11:00:00", "start"];
    for (const s of steps) {
        if (s.act?.click) lines.push(`click name:${s.act.click}`, "unhover");
        if (s.act?.type) lines.push(`type "${s.act.type}"`);
        if (s.act?.key) lines.push(`key ${s.act.key}`);
        lines.push(s.settle, "tree");
    }
    return lines.join("\n") + "\n";
}

// Peak resident memory of a command run to its end (GNU time's %M), MiB.
function peakOfCommand(cmd, argv, env) {
    const r = spawnSync("/usr/bin/time", ["-f", "peak %M", cmd, ...argv], { env, maxBuffer: 64 << 20, timeout: 120_000 });
    if (r.error) throw r.error;
    const m = String(r.stderr).match(/peak (\d+)/);
    if (r.status !== 0 || !m) throw new Error(`${cmd}: ${String(r.stderr).trim().split("\n").slice(-3).join("; ")}`);
    return { peak: Number(m[1]) / 1024, out: String(r.stdout) };
}

async function startX() {
    const x = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${W + 120}x${H}x24`, "+extension", "GLX",
                             "-nolisten", "tcp", "-noreset"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    children.push(x);
    let err = "";
    x.stderr.on("data", (d) => { err += d; });
    return new Promise((ok, bad) => {
        let got = "";
        x.stdio[3].on("data", (d) => {
            got += d;
            if (got.includes("\n")) ok(`:${got.trim()}`);
        });
        x.on("exit", (code) => bad(new Error(`Xvfb ended (${code}): ${err.trim().split("\n").slice(-3).join("; ")}`)));
        setTimeout(() => bad(new Error("Xvfb did not start within 20 s")), 20_000);
    });
}

// One run of the game in the window: its peak once it stayed on the pet
// screen `stay` seconds.
async function windowRun(index, trees, xenv, env) {
    const data = path.join(work, `window-data-${index}`);
    const gameArgs = ["--size", String(W), String(H), "--assets", assets, "--data-dir", data];
    if (renderer === "software") gameArgs.push("--software");
    const proc = spawn(wrap[0] ?? game, [...wrap.slice(1), ...(wrap.length ? [game] : []), ...gameArgs],
                       { env, stdio: ["ignore", "pipe", "pipe"] });
    children.push(proc);
    // The game's own process: under a profiler, the one that opened the window.
    let pid = proc.pid;
    let log = "";
    proc.stdout.on("data", (d) => { log += d; });
    proc.stderr.on("data", (d) => { log += d; });

    let win = null;
    const deadline = Date.now() + 30_000;
    while (!win) {
        if (Date.now() > deadline || proc.exitCode !== null) throw new Error(`no window appeared\n${log}`);
        const r = spawnSync("xdotool", wrap.length ? ["search", "--onlyvisible", "--name", "^Velmora$"]
                                                   : ["search", "--onlyvisible", "--pid", String(proc.pid)], { env: xenv });
        const id = String(r.stdout).trim().split("\n").filter(Boolean)[0];
        if (id) {
            pid = Number(String(run("xdotool", ["getwindowpid", id], xenv)).trim());
            const g = String(run("xdotool", ["getwindowgeometry", "--shell", id], xenv));
            const v = Object.fromEntries(g.trim().split("\n").map((l) => l.split("=")));
            if (Number(v.WIDTH) === W && Number(v.HEIGHT) === H) win = { id, x: Number(v.X), y: Number(v.Y) };
        }
        if (!win) await sleep(100);
    }
    run("xdotool", ["windowfocus", "--sync", win.id], xenv);
    run("setxkbmap", ["ru"], xenv);
    const maps = fs.readFileSync(`/proc/${pid}/maps`, "utf8");
    const gl = /libGLX_mesa|_dri\.so/.test(maps);
    if (gl !== (renderer === "opengl")) throw new Error(`the game draws ${gl ? "through OpenGL" : "in software"}`);

    const away = [win.x + W + 60, win.y + Math.round(H / 2)];
    const peaks = [];
    let before = null;
    for (let i = 0; i < steps.length; ++i) {
        const step = steps[i], nodes = trees[i];
        if (step.act?.click) {
            const scale = W / before.find((n) => n.name === "root").rect[2];
            const n = before.filter((m) => m.name === step.act.click && m.visible !== false).pop();
            if (!n) throw new Error(`no ${step.act.click} in the headless tree`);
            const [x, y, w, h] = n.rect;
            const at = [Math.round(win.x + (x + w / 2) * scale), Math.round(win.y + (y + h / 2) * scale)];
            run("xdotool", ["mousemove", String(at[0]), String(at[1]), "click", "1"], xenv);
            run("xdotool", ["mousemove", String(away[0]), String(away[1])], xenv);
        }
        if (step.act?.type) run("xdotool", ["type", "--delay", "40", step.act.type], xenv);
        if (step.act?.key) run("xdotool", ["key", step.act.key === "return" ? "Return" : step.act.key], xenv);
        await sleep(step.ms);
        if (proc.exitCode !== null) throw new Error(`the game ended early\n${log}`);
        before = nodes;
        peaks.push(`${step.id.padEnd(10)} peak ${mib(memoryOf(pid).peak)}`);
    }
    await sleep(stay * 1000);
    const mem = memoryOf(pid);
    peaks.push(`${"stay".padEnd(10)} peak ${mib(mem.peak)}`);
    // Which step raised the peak.
    fs.writeFileSync(path.join(work, `peak_by_step_${index}.txt`), peaks.join("\n") + "\n");
    fs.writeFileSync(path.join(work, `resident_${index}.txt`),
                     residentParts(pid).map(([n, v]) => `${v.toFixed(2).padStart(8)} MiB  ${n}`).join("\n") + "\n");
    const grab = path.join(work, `pet_screen_${index}.png`);
    run("import", ["-window", "root", "-crop", `${W}x${H}+${win.x}+${win.y}`, grab], xenv);
    process.kill(pid, "SIGTERM");
    await new Promise((ok) => { if (proc.exitCode !== null) ok(); else proc.on("exit", ok); });
    // The run counts only if it really reached the pet screen: the save
    // holds the named puppy and its feeding.
    const save = fs.readFileSync(path.join(data, "save_velmora.json"), "utf8");
    if (!save.includes(NAME)) throw new Error(`the run did not reach the pet screen (no ${NAME} in the save; see ${grab})\n${log}`);
    fs.writeFileSync(path.join(work, `game_${index}.log`), log);
    return mem;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function main() {
    const script = path.join(work, "steps.vui");
    fs.writeFileSync(script, headlessScript());
    const sound = { SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: "/dev/null" };
    const headlessEnv = { ...process.env, ...sound, SDL_VIDEODRIVER: "dummy" };
    const steps_run = peakOfCommand(game, ["--headless", "--size", String(W), String(H), "--assets", assets,
                                            "--data-dir", path.join(work, "headless-data"), "--script", script], headlessEnv);
    const trees = steps_run.out.split("\n").filter((l) => l.startsWith("[")).map((l) => JSON.parse(l));
    if (trees.length !== steps.length) throw new Error(`the headless run printed ${trees.length} trees for ${steps.length} steps`);

    const display = await startX();
    const xenv = { ...process.env, DISPLAY: display };
    const env = { ...xenv, ...sound, SDL_VIDEODRIVER: "x11", TZ: "UTC" };
    delete env.SDL_RENDER_DRIVER;
    if (renderer === "opengl") env.SDL_RENDER_DRIVER = "opengl";

    const peaks = { game: [], minimal: [], headless: [] };
    for (let i = 0; i < runs; ++i) {
        const minimalArgs = ["--sound", "--frames", "120"];
        if (renderer === "opengl") minimalArgs.push("--opengl");
        const minimal = peakOfCommand(anchor, minimalArgs, env).peak;
        const wait = peakOfCommand(game, ["--headless", "--assets", assets, "--data-dir", path.join(work, `wait-data-${i}`),
                                          "--script", path.join(here, "pet_screen_wait.vui")], headlessEnv).peak;
        const mem = await windowRun(i, trees, xenv, env);
        peaks.game.push(mem.peak);
        peaks.minimal.push(minimal);
        peaks.headless.push(wait);
        console.log(`run ${i + 1}: ${renderer} window ${W}x${H} with sound: peak ${mib(mem.peak)} (${mib(mem.now)} at the end); ` +
                    `minimal SDL window: ${mib(minimal)}; headless pet_screen_wait.vui: ${mib(wait)}`);
    }
    console.log(`median of ${runs}: window ${mib(median(peaks.game))}, minimal window ${mib(median(peaks.minimal))}, ` +
                `headless script ${mib(median(peaks.headless))}`);
}

try {
    await main();
} catch (e) {
    console.error(`window_memory: ${e.message}`);
    cleanUp();
    process.exit(1);
}
cleanUp();

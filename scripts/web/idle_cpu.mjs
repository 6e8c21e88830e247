// The browser's cost on the idle pet screen: CPU time of every process of
// the headless Chromium that shows it (the browser, its renderer, GPU and
// utility processes), over 30 s, as a share of one core; beside it, in the
// same run, an anchor: the same browser showing a page that only counts
// animation frames.
//   node scripts/web/idle_cpu.mjs [SITE] [SECONDS]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import * as h from "../../tests/web/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, "..", "..", "build-web", "site"));
const seconds = Number(process.argv[3] ?? 30);
const TICK = 100;  // clock ticks per second of /proc's times (USER_HZ)

// Every process below `root` (itself included).
function tree(root) {
    const kids = new Map();
    for (const d of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(d)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
            const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
            if (!kids.has(ppid)) kids.set(ppid, []);
            kids.get(ppid).push(Number(d));
        } catch { /* gone */ }
    }
    const out = [];
    const walk = (p) => { out.push(p); for (const k of kids.get(p) ?? []) walk(k); };
    walk(root);
    return out;
}
// utime + stime of the processes, in seconds.
function cpu(pids) {
    let ticks = 0;
    for (const p of pids) {
        try {
            const f = fs.readFileSync(`/proc/${p}/stat`, "utf8").slice(0).split(") ")[1].split(" ");
            ticks += Number(f[11]) + Number(f[12]);
        } catch { /* gone */ }
    }
    return ticks / TICK;
}
// The chromium this node process started last.
function browserPid() {
    const mine = tree(process.pid).filter((p) => p !== process.pid);
    const top = mine.find((p) => {
        try { return fs.readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--user-data-dir"); } catch { return false; }
    });
    if (!top) throw new Error("no browser process found");
    return top;
}
async function share(what) {
    const root = browserPid();
    const t0 = cpu(tree(root));
    const w0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const used = cpu(tree(root)) - t0;
    const pct = (100 * used) / ((Date.now() - w0) / 1000);
    console.log(`${what}: ${pct.toFixed(1)} % of one core over ${seconds} s`);
    return pct;
}

const { server, url: base } = await h.serve(site);
{
    const ctx = await h.launch(h.newProfile());
    const page = await ctx.newPage();
    await page.goto(base + "favicon.png");
    await page.evaluate(() => { const tick = () => requestAnimationFrame(tick); requestAnimationFrame(tick); });
    await share("anchor (a page counting animation frames)");
    await ctx.close();
}
{
    const ctx = await h.launch(h.newProfile());
    const page = await h.open(ctx, "", { base });
    await h.adoptPuppy(page, "Бобик");
    // Out of the way of the figure and the buttons.
    await page.mouse.move(5, 700);
    await page.waitForTimeout(3000);
    const s0 = await h.status(page);
    await share(`idle pet screen (${s0.renderer})`);
    const s1 = await h.status(page);
    const steps = s1.frames_presented + s1.frames_unchanged - s0.frames_presented - s0.frames_unchanged;
    console.log(`  ${(steps / seconds).toFixed(1)} game frames/s, ${((s1.frames_presented - s0.frames_presented) / seconds).toFixed(1)} of them drawn`);
    await ctx.close();
}
server.close();

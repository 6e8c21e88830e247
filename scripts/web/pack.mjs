// Packs the browser build's staged asset tree (cmake/web_stage.cmake) into
// the files the page downloads, by when the game needs them:
//   velmora.data        before the first frame: the program's settings, the
//                       fonts, the menu's and the loading overlay's
//                       pictures, the interface sounds;
//   velmora-pet.data    fetched first after the first frame: what the
//                       onboarding and the pet screen show (the room, the
//                       items, the breeds' poses, the puppy's clips) and the
//                       music;
//   velmora-intro.data  then the intro's frames and voice (before the pet
//                       package while the intro has not been seen);
//   velmora-more.data   then the walk, the bath, the care book and the grown
//                       dog.
// A scene change into a screen whose package has not arrived waits under
// the loading overlay (src/platform/web_package.h names which needs which).
//
// Pictures are stored as WebP under their own names (the game tells the
// formats apart by their first bytes): the frames of the intro, the walk,
// the bath, the book and the figure's clips lossy at quality 90 with their
// transparency kept exactly, every other picture losslessly, each only
// where it comes out smaller. The converted pictures are kept in WORK, named
// by their source's content, so an unchanged picture is never converted
// again.
//
// A package: "VLMP", the length of its index (4 bytes, little-endian), the
// index (JSON: files as [path, offset, size] into the bytes that follow,
// links as [copy, original]), then the files' bytes.
//   node scripts/web/pack.mjs STAGE SITE WORK
import { execFile } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [stage, site, work] = process.argv.slice(2);
if (!stage || !site || !work) {
    console.error("usage: pack.mjs STAGE SITE WORK");
    process.exit(2);
}

// Which package a path goes to: the first rule that matches; the rest go
// into the first package.
export const PACKAGES = [
    { name: "pet", file: "velmora-pet.data",
      rules: [/^assets\/sprites\/character_clips_web\/[a-z_]+_puppy_/, /^assets\/sprites\/(characters|items|effects)\//,
              /^assets\/textures\//, /^assets\/audio\/music\//] },
    { name: "intro", file: "velmora-intro.data", rules: [/^assets\/sprites\/intro_web\//, /^assets\/audio\/intro\//] },
    { name: "more", file: "velmora-more.data",
      rules: [/^assets\/sprites\/(walk|bath|book|character_clips)_web\//, /^assets\/audio\/bath\//] },
];
const FIRST = { name: "first", file: "velmora.data", rules: [] };
// Frames shown in motion: lossy. Everything else: lossless.
const LOSSY = /^assets\/sprites\/(intro|character_clips|walk|bath|book)_web\//;
const LOSSY_ARGS = ["-q", "90", "-m", "4", "-alpha_q", "100"];
const LOSSLESS_ARGS = ["-lossless", "-z", "6", "-exact"];
const LINKS = "velmora_links.txt";

function packageOf(rel) {
    return PACKAGES.find((p) => p.rules.some((r) => r.test(rel))) ?? FIRST;
}

function walk(dir, rel = "") {
    const out = [];
    for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
        const r = rel ? `${rel}/${e.name}` : e.name;
        if (e.isDirectory()) out.push(...walk(dir, r));
        else if (e.isFile()) out.push(r);
    }
    return out;
}

const files = walk(stage).filter((f) => f !== LINKS).sort();
const links = fs.existsSync(path.join(stage, LINKS))
    ? fs.readFileSync(path.join(stage, LINKS), "utf8").split("\n").filter(Boolean).map((l) => l.split(" "))
    : [];

// The converted pictures, cached by the source's content and the options.
const cacheDir = path.join(work, "webp");
fs.mkdirSync(cacheDir, { recursive: true });
const jobs = Math.max(1, Number(process.env.VELMORA_WEB_JOBS) || Math.min(8, os.availableParallelism?.() ?? os.cpus().length));
const run = (args) => new Promise((resolve, reject) =>
    execFile("cwebp", args, (err, stdout, stderr) => (err ? reject(new Error(`cwebp ${args.join(" ")}: ${stderr}`)) : resolve())));

async function storedBytes(rel) {
    const source = fs.readFileSync(path.join(stage, rel));
    if (!rel.endsWith(".png")) return source;
    const args = LOSSY.test(rel) ? LOSSY_ARGS : LOSSLESS_ARGS;
    const key = crypto.createHash("sha256").update(args.join(" ")).update(source).digest("hex").slice(0, 32);
    const cached = path.join(cacheDir, key + ".webp");
    if (!fs.existsSync(cached)) {
        const tmp = `${cached}.${process.pid}.tmp`;
        await run(["-quiet", ...args, path.join(stage, rel), "-o", tmp]);
        fs.renameSync(tmp, cached);
    }
    const webp = fs.readFileSync(cached);
    return webp.length < source.length ? webp : source;
}

const stored = new Map();
let next = 0;
await Promise.all(Array.from({ length: jobs }, async () => {
    while (next < files.length) {
        const rel = files[next++];
        stored.set(rel, await storedBytes(rel));
    }
}));

// Converted pictures no build names any more are dropped.
const wanted = new Set();
for (const rel of files) {
    if (!rel.endsWith(".png")) continue;
    const source = fs.readFileSync(path.join(stage, rel));
    const args = LOSSY.test(rel) ? LOSSY_ARGS : LOSSLESS_ARGS;
    wanted.add(crypto.createHash("sha256").update(args.join(" ")).update(source).digest("hex").slice(0, 32) + ".webp");
}
for (const f of fs.readdirSync(cacheDir)) if (!wanted.has(f)) fs.rmSync(path.join(cacheDir, f), { force: true });

// Written only when it changes, so an unchanged build leaves the site as it was.
function write(name, bytes) {
    const p = path.join(site, name);
    if (fs.existsSync(p) && fs.readFileSync(p).equals(bytes)) return;
    fs.writeFileSync(`${p}.tmp`, bytes);
    fs.renameSync(`${p}.tmp`, p);
}

fs.mkdirSync(site, { recursive: true });
const summary = [];
for (const pkg of [FIRST, ...PACKAGES]) {
    const mine = files.filter((f) => packageOf(f) === pkg);
    const index = { files: [], links: links.filter(([, original]) => packageOf(original) === pkg) };
    let offset = 0;
    for (const rel of mine) {
        const n = stored.get(rel).length;
        index.files.push([rel, offset, n]);
        offset += n;
    }
    const head = Buffer.from(JSON.stringify(index));
    const size = Buffer.alloc(4);
    size.writeUInt32LE(head.length);
    write(pkg.file, Buffer.concat([Buffer.from("VLMP"), size, head, ...mine.map((f) => stored.get(f))]));
    const source = mine.reduce((n, f) => n + fs.statSync(path.join(stage, f)).size, 0);
    summary.push({ name: pkg.name, file: pkg.file, files: mine.length, links: index.links.length,
                   bytes: 8 + head.length + offset, source_bytes: source });
}
// Always written: the build step that runs this knows it is done by its time.
fs.writeFileSync(path.join(site, "velmora-packages.json"), JSON.stringify(summary, null, 1) + "\n");
for (const p of summary) {
    console.log(`pack: ${p.file}: ${p.files} files, ${(p.bytes / 1e6).toFixed(2)} MB (staged ${(p.source_bytes / 1e6).toFixed(2)} MB)`);
}

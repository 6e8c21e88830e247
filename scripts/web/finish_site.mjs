// Finishes the browser build's site folder after the program and its asset
// packages are made: every file the page loads is asked for by an address that names
// its content (FILE?v=HASH), so any cache may keep it for good and a new
// build is fetched anew; the page, the service worker and the web app
// manifest get that list.
//   node scripts/web/finish_site.mjs SOURCE_WEB_DIR SITE_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [webDir, site] = process.argv.slice(2);
if (!webDir || !site) {
    console.error("usage: finish_site.mjs SOURCE_WEB_DIR SITE_DIR");
    process.exit(2);
}
// What the page loads: the program, its icon and the asset packages
// (scripts/web/pack.mjs lists them, the first one first).
const packages = JSON.parse(fs.readFileSync(path.join(site, "velmora-packages.json"), "utf8"))
    .map(({ name, file, bytes }) => ({ name, file, bytes }));
const LOADED = ["velmora.js", "velmora.wasm", "favicon.png", ...packages.map((p) => p.file)];
const version = {};
for (const name of LOADED) {
    const bytes = fs.readFileSync(path.join(site, name));
    version[name] = crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 16);
}
const url = (name) => `${name}?v=${version[name]}`;
const files = Object.fromEntries(LOADED.map((n) => [n, url(n)]));
const build = crypto.createHash("sha256").update(JSON.stringify(version)).digest("hex").slice(0, 16);

function fill(template, values) {
    let out = fs.readFileSync(path.join(webDir, template), "utf8");
    for (const [key, value] of Object.entries(values)) {
        if (!out.includes(key)) throw new Error(`${template} lacks ${key}`);
        out = out.split(key).join(value);
    }
    return out;
}
// Written only when it changes, so that a build without changes leaves the
// site as it was.
function write(name, text) {
    const p = path.join(site, name);
    if (fs.existsSync(p) && fs.readFileSync(p, "utf8") === text) return;
    fs.writeFileSync(p, text);
}

write("index.html", fill("index.html", { "@VELMORA_FILES@": JSON.stringify(files),
                                         "@VELMORA_PACKAGES@": JSON.stringify(packages) }));
write("sw.js", fill("sw.js", {
    "@VELMORA_BUILD@": JSON.stringify(build),
    // The page and its manifest are asked for by their plain names.
    "@VELMORA_FILES@": JSON.stringify(["./", "manifest.webmanifest", ...Object.values(files)]),
}));
write("manifest.webmanifest", fill("manifest.webmanifest", { "@VELMORA_ICON@": url("favicon.png") }));

// The program compressed beside itself, for a server that may send it so
// (scripts/web/serve.mjs does; the pictures and sounds do not shrink).
for (const name of ["velmora.js", "velmora.wasm"]) {
    const p = path.join(site, name);
    const gz = p + ".gz";
    if (fs.existsSync(gz) && fs.statSync(gz).mtimeMs >= fs.statSync(p).mtimeMs) continue;
    fs.writeFileSync(gz + ".tmp", zlib.gzipSync(fs.readFileSync(p), { level: 9 }));
    fs.renameSync(gz + ".tmp", gz);
}

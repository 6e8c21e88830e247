// Finishes the browser build's site folder after the program and its data
// are made: every file the page loads is asked for by an address that names
// its content (FILE?v=HASH), so any cache may keep it for good and a new
// build is fetched anew; the page, the service worker and the web app
// manifest get that list.
//   node scripts/web/finish_site.mjs SOURCE_WEB_DIR SITE_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [webDir, site] = process.argv.slice(2);
if (!webDir || !site) {
    console.error("usage: finish_site.mjs SOURCE_WEB_DIR SITE_DIR");
    process.exit(2);
}
// What the page loads, by the names the program and the data's loader use.
const LOADED = ["velmora.js", "velmora.wasm", "velmora.data", "velmora.data.js", "favicon.png"];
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

write("index.html", fill("index.html", { "@VELMORA_FILES@": JSON.stringify(files) }));
write("sw.js", fill("sw.js", {
    "@VELMORA_BUILD@": JSON.stringify(build),
    // The page and its manifest are asked for by their plain names.
    "@VELMORA_FILES@": JSON.stringify(["./", "manifest.webmanifest", ...Object.values(files)]),
}));
write("manifest.webmanifest", fill("manifest.webmanifest", { "@VELMORA_ICON@": url("favicon.png") }));

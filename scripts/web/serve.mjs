// Serves the browser build on this machine only (127.0.0.1):
//   node scripts/web/serve.mjs [PORT] [FOLDER]
// PORT defaults to 8080 (0 picks a free one), FOLDER to build-web/site.
// The browser tests start the same server through startServer().
//
// Caching, as any static host should be set up for the site: an address
// with ?v= names its file's content (the build writes them so), so it may be
// kept for good ("public, max-age=31536000, immutable"); everything else
// (the page, sw.js, the manifest) is revalidated on every use ("no-cache"
// with an ETag, answered 304 when unchanged). The program (velmora.js,
// velmora.wasm) is sent gzip-compressed to a browser that takes it, from the
// .gz copy the build writes beside it; a static host does the same with its
// own compression or those copies.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".webp": "image/webp",
    ".css": "text/css",
    ".webmanifest": "application/manifest+json",
};

// Resolves with { server, port, url, served }: served lists every answer
// ({ path, status, bytes, at: when it was asked for }) for the tests.
// delay: a test's function from a path to the milliseconds its answer is
// held back, or a promise that lets it go (a slow line for one file).
export function startServer({ root, port = 0, host = "127.0.0.1", delay = null }) {
    const base = path.resolve(root);
    const served = [];
    const server = http.createServer((req, res) => {
        let rel, versioned;
        try {
            const u = new URL(req.url, "http://x");
            rel = decodeURIComponent(u.pathname);
            versioned = u.searchParams.has("v");
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (rel.endsWith("/")) rel += "index.html";
        const file = path.resolve(base, "." + rel);
        // Nothing outside the folder is served.
        if (file !== base && !file.startsWith(base + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        fs.stat(file, (err, st) => {
            if (err || !st.isFile()) {
                res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
                return;
            }
            const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
            const headers = {
                "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                "Cache-Control": versioned ? "public, max-age=31536000, immutable" : "no-cache",
                ETag: etag,
            };
            if (req.headers["if-none-match"] === etag) {
                served.push({ path: rel, status: 304, bytes: 0, at: Date.now() });
                res.writeHead(304, headers).end();
                return;
            }
            // The program's compressed copy, made by the build, for a browser
            // that takes it.
            let body = file, size = st.size;
            if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz")) {
                body = file + ".gz";
                size = fs.statSync(body).size;
                headers["Content-Encoding"] = "gzip";
            }
            headers.Vary = "Accept-Encoding";
            const entry = { path: rel, status: 200, bytes: req.method === "HEAD" ? 0 : size, at: Date.now() };
            served.push(entry);
            res.writeHead(200, { ...headers, "Content-Length": size });
            if (req.method === "HEAD") {
                res.end();
                return;
            }
            const stream = fs.createReadStream(body);
            // A test may hold a file back: delay(path) gives the milliseconds,
            // or a promise that lets it go.
            const wait = delay ? delay(rel) : 0;
            if (wait && typeof wait.then === "function") wait.then(() => stream.pipe(res));
            else if (wait > 0) setTimeout(() => stream.pipe(res), wait);
            else stream.pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => {
            const p = server.address().port;
            resolve({ server, port: p, url: `http://${host}:${p}/`, served });
        });
    });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
    const here = path.dirname(fileURLToPath(import.meta.url));
    const port = Number(process.argv[2] ?? 8080);
    const root = process.argv[3] ?? path.join(here, "..", "..", "build-web", "site");
    if (!fs.existsSync(path.join(root, "index.html"))) {
        console.error(`serve: no web build in ${root} (bash scripts/web/build.sh)`);
        process.exit(1);
    }
    const { url } = await startServer({ root, port });
    console.log(`Velmora: ${url}  (English: ${url}?lang=en; Ctrl+C stops)`);
}

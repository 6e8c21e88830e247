// Comparing what a player's screen shows with the game's own full frame:
// raw pixel buffers judged tile by tile, and the pictures a failing
// comparison leaves behind (ImageMagick converts).
import { spawnSync } from "node:child_process";

// A tile is wrong when more of its compared pixels differ (by more than
// `channel` in any colour) than `tile_pixels` plus `tile_share` of them. A
// share of the whole screen would let a blank button pass; a wrong tile is
// a fault wherever it lies.
export const TILE = 16;

// grab and ref: `channels` bytes per pixel (3: RGB, 4: RGBA, alpha
// ignored), w × h; mask: one byte per pixel, 0 leaves it out (null: all).
// Gives the share of differing pixels, the wrong tiles and their bounding
// box.
export function difference(grab, ref, w, h, tolerance, { mask = null, channels = 3 } = {}) {
    const tilesX = Math.ceil(w / TILE), tilesY = Math.ceil(h / TILE);
    const seen = new Uint32Array(tilesX * tilesY), bad = new Uint32Array(tilesX * tilesY);
    let compared = 0, off = 0;
    for (let y = 0; y < h; ++y) {
        const row = ((y / TILE) | 0) * tilesX;
        for (let x = 0; x < w; ++x) {
            const i = y * w + x;
            if (mask && !mask[i]) continue;
            const p = i * channels, t = row + ((x / TILE) | 0);
            ++compared;
            ++seen[t];
            const d = Math.max(Math.abs(grab[p] - ref[p]), Math.abs(grab[p + 1] - ref[p + 1]), Math.abs(grab[p + 2] - ref[p + 2]));
            if (d > tolerance.channel) {
                ++off;
                ++bad[t];
            }
        }
    }
    let wrong = 0, bx0 = w, by0 = h, bx1 = 0, by1 = 0;
    for (let t = 0; t < seen.length; ++t) {
        if (bad[t] <= tolerance.tile_pixels + tolerance.tile_share * seen[t]) continue;
        ++wrong;
        const x = (t % tilesX) * TILE, y = ((t / tilesX) | 0) * TILE;
        bx0 = Math.min(bx0, x); by0 = Math.min(by0, y);
        bx1 = Math.max(bx1, Math.min(w, x + TILE)); by1 = Math.max(by1, Math.min(h, y + TILE));
    }
    return { compared, share: compared ? off / compared : 0, wrong, box: wrong ? [bx0, by0, bx1 - bx0, by1 - by0] : null };
}

// One line for a report: the share, the wrong tiles and where they lie.
export function describe(d) {
    return `${(100 * d.share).toFixed(2)} % of ${d.compared} compared pixels differ, ${d.wrong} tiles of ${TILE}x${TILE} wrong` +
           (d.box ? ` (within ${d.box[2]}x${d.box[3]} at ${d.box[0]},${d.box[1]})` : "");
}

// The differing pixels in red over the faded reference (RGB out).
export function diffPicture(grab, ref, w, h, tolerance, { mask = null, channels = 3 } = {}) {
    const out = Buffer.alloc(w * h * 3);
    for (let i = 0; i < w * h; ++i) {
        const p = i * channels, q = i * 3;
        const d = Math.max(Math.abs(grab[p] - ref[p]), Math.abs(grab[p + 1] - ref[p + 1]), Math.abs(grab[p + 2] - ref[p + 2]));
        const compared = !mask || mask[i];
        if (compared && d > tolerance.channel) {
            out[q] = 255;
        } else {
            out[q] = out[q + 1] = out[q + 2] = compared ? 160 + (ref[p] + ref[p + 1] + ref[p + 2]) / 12 : 40;
        }
    }
    return out;
}

// A picture file (or PNG bytes) as raw rows of `map` ("rgb" or "rgba").
export function rawOf(input, map = "rgb") {
    const file = Buffer.isBuffer(input) ? "png:-" : input;
    const r = spawnSync("convert", [file, "-depth", "8", `${map}:-`], { input: Buffer.isBuffer(input) ? input : undefined,
                                                                         maxBuffer: 256 << 20 });
    if (r.status !== 0) throw new Error(`convert ${Buffer.isBuffer(input) ? "a PNG" : input}: ${r.stderr}`);
    return r.stdout;
}

export function savePng(raw, w, h, file, map = "rgb") {
    const r = spawnSync("convert", ["-size", `${w}x${h}`, "-depth", "8", `${map}:-`, file], { input: raw, maxBuffer: 256 << 20 });
    if (r.status !== 0) throw new Error(`convert to ${file}: ${r.stderr}`);
}

// The site's last steps, run by scripts/build-web after the bundles are in the site folder:
//   node web/build-site.mjs SITE SINGLE_BUNDLE_JS SINGLE_BUNDLE_CSS
// - the app's icons (192 and 512 px, the sizes installing browsers ask for), scaled from the
//   theme icon in packaging/ and written as PNG;
// - sw.js, the service worker, with the list of the site's files and a cache version that is
//   the SHA-256 of their bytes, so that every change of the site is a new cache;
// - wimmelfeld.html, the whole page in one file (scripts, styles, pictures and the
//   WebAssembly inlined) for opening from a disk via file://.
// Plain node (18 or later), no packages: the same sources give the same bytes.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, singleJs, singleCss] = process.argv.slice(2);
if (!site || !singleJs || !singleCss) {
    console.error('usage: node web/build-site.mjs SITE SINGLE_BUNDLE_JS SINGLE_BUNDLE_CSS');
    process.exit(2);
}
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const themeIcon = path.join(root, 'packaging/icons/hicolor/512x512/apps/io.github.wimmelfeld.Wimmelfeld.png');

// PNG, 8-bit RGBA only (what the theme icons are), enough to scale them.
function readPng(bytes) {
    let width = 0;
    let height = 0;
    const idat = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || data[9] !== 6 || data[12] !== 0)
                throw new Error('build-site: the theme icon is not an 8-bit RGBA PNG without interlacing');
        } else if (type === 'IDAT') {
            idat.push(data);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * 4;
    const rgba = Buffer.alloc(height * stride);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= 4 ? line[i - 4] : 0;
            const b = previous[i];
            const c = i >= 4 ? previous[i - 4] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 0xff;
        }
        line.copy(rgba, y * stride);
        previous = line;
    }
    return { width, height, rgba };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function writePng({ width, height, rgba }) {
    const chunk = (type, data) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, 'latin1');
        const crc = Buffer.alloc(4);
        crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    const raw = Buffer.alloc(height * (width * 4 + 1));
    for (let y = 0; y < height; ++y)
        rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4); // filter 0
    return Buffer.concat([
        Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
        chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

// Area-weighted scaling with premultiplied alpha (a transparent pixel's colour does not bleed
// into the edge): each target pixel the mean of the source area it covers.
function scale(image, size) {
    const { width, height, rgba } = image;
    const out = Buffer.alloc(size * size * 4);
    const fx = width / size;
    const fy = height / size;
    for (let ty = 0; ty < size; ++ty) {
        for (let tx = 0; tx < size; ++tx) {
            const sum = [0, 0, 0, 0];
            let area = 0;
            for (let sy = Math.floor(ty * fy); sy < Math.ceil((ty + 1) * fy); ++sy) {
                const wy = Math.min(sy + 1, (ty + 1) * fy) - Math.max(sy, ty * fy);
                for (let sx = Math.floor(tx * fx); sx < Math.ceil((tx + 1) * fx); ++sx) {
                    const w = wy * (Math.min(sx + 1, (tx + 1) * fx) - Math.max(sx, tx * fx));
                    const i = 4 * (sy * width + sx);
                    const alpha = rgba[i + 3] / 255;
                    sum[0] += w * rgba[i] * alpha;
                    sum[1] += w * rgba[i + 1] * alpha;
                    sum[2] += w * rgba[i + 2] * alpha;
                    sum[3] += w * alpha;
                    area += w;
                }
            }
            const o = 4 * (ty * size + tx);
            const alpha = sum[3] / area;
            for (let c = 0; c < 3; ++c)
                out[o + c] = alpha > 0 ? Math.round(sum[c] / area / alpha) : 0;
            out[o + 3] = Math.round(alpha * 255);
        }
    }
    return { width: size, height: size, rgba: out };
}

const icon = readPng(fs.readFileSync(themeIcon));
for (const size of [192, 512])
    fs.writeFileSync(path.join(site, `icon-${size}.png`), writePng(size === icon.width ? icon : scale(icon, size)));

// The service worker: every file of the site but itself and the single file (which is for a
// disk, and as large as the rest together).
const files = fs
    .readdirSync(site)
    .filter((name) => name !== 'sw.js' && name !== 'wimmelfeld.html')
    .sort();
const digest = createHash('sha256');
for (const name of files) {
    digest.update(`${name}\0`);
    digest.update(fs.readFileSync(path.join(site, name)));
}
const version = digest.digest('hex').slice(0, 16);
const worker = fs
    .readFileSync(path.join(root, 'web/page/sw.js'), 'utf8')
    .replace("'@VERSION@'", JSON.stringify(version))
    .replace("['@FILES@']", JSON.stringify(['./', ...files]));
if (worker.includes('@VERSION@') || worker.includes('@FILES@'))
    throw new Error('build-site: web/page/sw.js lacks its placeholders');
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// The single file: index.html with its links replaced by what they point to.
const dataUri = (name, type) => `data:${type};base64,${fs.readFileSync(path.join(site, name)).toString('base64')}`;
const pictures = {
    'information.jpg': 'image/jpeg',
    'mainicon.png': 'image/png',
    'cursor_15.png': 'image/png',
};
// Inside <script> and <style> a "</" could end the element early.
const inlineText = (text) => text.replace(/<\/(script|style)/gi, '<\\/$1');
let style = fs.readFileSync(path.join(site, 'style.css'), 'utf8') + '\n' + fs.readFileSync(singleCss, 'utf8');
for (const [name, type] of Object.entries(pictures))
    style = style.split(`url("${name}")`).join(`url("${dataUri(name, type)}")`);
let html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const replaceOnce = (from, to) => {
    if (!html.includes(from)) throw new Error(`build-site: index.html lacks ${from}`);
    html = html.split(from).join(to);
};
// Functions as replacements: a "$" in the inlined text is taken as it is.
const replaceElement = (pattern, to) => {
    if (!pattern.test(html)) throw new Error(`build-site: index.html lacks ${pattern}`);
    html = html.replace(pattern, () => to);
};
replaceElement(/<link rel="stylesheet" href="style.css">/, `<style>\n${inlineText(style)}\n</style>`);
replaceElement(/<link rel="stylesheet" href="app.css">/, '');
// An app to install and its icon are for the site served over http(s).
replaceElement(/<link rel="manifest" href="manifest.webmanifest">\n/, '');
replaceElement(/<link rel="apple-touch-icon" href="icon-192.png">\n/, '');
replaceElement(
    /<script type="module" src="app.js"[^>]*><\/script>/,
    `<script type="module">\n${inlineText(fs.readFileSync(singleJs, 'utf8'))}\n</script>`,
);
// The information page's picture at one density only: the one for double density would add
// 1.1 MB to a file that should stay under 3 MB.
replaceElement(/ srcset="information\.jpg 1x, information@2x\.jpg 2x"/, '');
for (const [name, type] of Object.entries(pictures)) {
    for (const quote of ['"', ' '])
        if (html.includes(`${name}${quote}`)) replaceOnce(`${name}${quote}`, `${dataUri(name, type)}${quote}`);
}
fs.writeFileSync(path.join(site, 'wimmelfeld.html'), html);
console.error(`build-site: sw.js caches ${files.length + 1} addresses as version ${version}`);

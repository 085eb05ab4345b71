// Lays out the static site beside the built game: the page, the service worker (its cache named
// after the content of every file it serves, so that two versions never share one), the web app
// manifest and its icons, and a compressed copy (.br, .gz) of each text or binary file worth it.
//   node site.mjs --page web/ --site build/web --icons DIR --version X.Y.Z
//   node site.mjs --report build/web          what a player downloads, file by file
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

// The files the game is made of, in the order the page needs them.
export const GAME_FILES = ['index.html', 'tessavor.js', 'tessavor.wasm', 'tessavor.data', 'manifest.webmanifest'];
const COMPRESSED = /\.(html|js|wasm|data|webmanifest|json|svg)$/;

function sha(file) {
  return createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

function compress(file) {
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
}

function layOut() {
  const site = args.site;
  const page = args.page;
  fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
  // The icons the manifest names, as the asset generator draws them (tessavor_web_icons): square
  // ones whole, and one the platform may cut to its own shape (its safe zone keeps the picture).
  const icons = [];
  for (const [file, size, purpose] of [['icon-192.png', 192, 'any'], ['icon-512.png', 512, 'any'],
    ['icon-maskable-512.png', 512, 'maskable']]) {
    const from = path.join(args.icons, file);
    if (!fs.existsSync(from)) continue;
    fs.copyFileSync(from, path.join(site, 'icons', file));
    icons.push({ src: `icons/${file}`, sizes: `${size}x${size}`, type: 'image/png', purpose });
  }
  if (icons.length < 3) throw new Error(`the web icons are not all in ${args.icons} (the target tessavor_web_icons draws them)`);
  const manifest = JSON.parse(fs.readFileSync(path.join(page, 'manifest.webmanifest'), 'utf8'));
  manifest.icons = icons;
  fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
  // The version: a hash of the game's files and of the page's sources. The page asks for the
  // game's files under it (tessavor.wasm?v=...), so that no cache anywhere hands it another
  // version's; the service worker names its cache after it.
  const pageFiles = fs.readdirSync(page).sort();
  const hash = createHash('sha256');
  for (const f of ['tessavor.js', 'tessavor.wasm', 'tessavor.data', ...icons.map(i => i.src)])
    hash.update(f + '\0' + sha(path.join(site, f)) + '\0');
  for (const f of pageFiles) hash.update(f + '\0' + sha(path.join(page, f)) + '\0');
  const version = `${args.version}-${hash.digest('hex').slice(0, 12)}`;
  // The page's loading bar counts the two large downloads against their real sizes.
  const sizes = {};
  for (const f of ['tessavor.wasm', 'tessavor.data']) sizes[f] = fs.statSync(path.join(site, f)).size;
  for (const name of pageFiles) {
    if (name === 'manifest.webmanifest' || name === 'sw.js') continue;
    const text = fs.readFileSync(path.join(page, name), 'utf8');
    fs.writeFileSync(path.join(site, name), text.replace('@SIZES@', JSON.stringify(sizes)).replaceAll('@VERSION@', version));
  }
  // The service worker's list: every file of the version.
  const unique = [...new Set([...GAME_FILES, ...pageFiles.filter(n => n.endsWith('.js') && n !== 'sw.js'),
    ...icons.map(i => i.src)])];
  const sw = fs.readFileSync(path.join(page, 'sw.js'), 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(['./', ...unique]));
  fs.writeFileSync(path.join(site, 'sw.js'), sw);
  for (const f of [...unique, 'sw.js']) if (COMPRESSED.test(f)) compress(path.join(site, f));
}

function report() {
  const site = args.report;
  let plain = 0, br = 0;
  const rows = [];
  for (const f of GAME_FILES) {
    const file = path.join(site, f);
    if (!fs.existsSync(file)) continue;
    const size = fs.statSync(file).size;
    const brSize = fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : size;
    plain += size;
    br += brSize;
    rows.push(`  ${f.padEnd(22)} ${(size / 1e6).toFixed(2).padStart(7)} MB  ${(brSize / 1e6).toFixed(2).padStart(7)} MB compressed`);
  }
  console.log(`web: the site is in ${site}; a player downloads:\n${rows.join('\n')}\n` +
    `  ${'in all'.padEnd(22)} ${(plain / 1e6).toFixed(2).padStart(7)} MB  ${(br / 1e6).toFixed(2).padStart(7)} MB compressed`);
}

if (args.report) report();
else layOut();

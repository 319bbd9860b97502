// Puts the page beside the module in the web build's output folder and stamps this build: a build
// id over every file, written into the page's loader (which asks for the module's files under
// it), into the service worker with the list of every file it keeps, and into .build-id for the
// server (which caches the files asked for under it for good). Every file but the pictures gets
// its compressed copies beside it, FILE.br (brotli) and FILE.gz (gzip), for a server to send as
// they are; a copy is made again only when its file was written after it.
//   node web/build-page.mjs --out build/web [--icons DIR] [--screenshots DIR]
// --icons names the baked resources' icon folder (resources/icons/hicolor; the home screen's
// maskable icons beside it, in resources/icons/maskable); --screenshots the folder of the
// manifest's screenshots, made by the headless game.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = join(here, 'page');
const MODULE_FILES = ['loan-office.js', 'loan-office.wasm', 'loan-office.data'];
const STAMPED = ['boot.js', 'sw.js'];
// The compressed copies beside a file, and the files that get none (pictures are compressed
// already).
const ENCODED = { br: '.br', gzip: '.gz' };
const PICTURES = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gif', '.ico']);
const TEXT = new Set(['.html', '.js', '.mjs', '.json', '.webmanifest', '.css', '.svg', '.txt']);

function fail(message) {
  console.error(`build-page: ${message}`);
  process.exit(1);
}

function options(argv) {
  const out = { out: null, icons: null, screenshots: null };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in out) || i + 1 >= argv.length) fail(`unknown or incomplete option ${argv[i]}`);
    out[name] = argv[++i];
  }
  if (!out.out) fail('--out DIR is required');
  return out;
}

const isCopy = (path) => Object.values(ENCODED).some((ext) => path.endsWith(ext));

// The files of the build: neither hidden ones nor compressed copies.
function filesUnder(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...filesUnder(path));
    else if (entry.isFile() && !isCopy(path)) found.push(path);
  }
  return found;
}

function copiesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return copiesUnder(path);
    return entry.isFile() && isCopy(path) ? [path] : [];
  });
}

// FILE.br and FILE.gz, each as small as its encoder makes it, unless the file is a picture or the
// copies were written after it. A copy no smaller than the file is not kept.
function compressBeside(path) {
  const ext = extname(path).toLowerCase();
  if (PICTURES.has(ext)) return;
  const written = statSync(path).mtimeMs;
  const fresh = (copy) => existsSync(copy) && statSync(copy).mtimeMs >= written;
  const targets = Object.values(ENCODED).map((e) => path + e);
  if (targets.every(fresh)) return;
  const raw = readFileSync(path);
  const packed = {
    [ENCODED.br]: brotliCompressSync(raw, { params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
      [constants.BROTLI_PARAM_MODE]: TEXT.has(ext) ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
    } }),
    [ENCODED.gzip]: gzipSync(raw, { level: 9 }),
  };
  for (const [e, bytes] of Object.entries(packed)) {
    if (bytes.length < raw.length) writeFileSync(path + e, bytes);
    else rmSync(path + e, { force: true });
  }
}

const opt = options(process.argv.slice(2));
for (const f of MODULE_FILES) {
  if (!existsSync(join(opt.out, f))) fail(`${join(opt.out, f)} is missing: link the module first`);
}

// The page's own files, the stamped ones kept aside until the id is known.
const stamped = {};
for (const path of filesUnder(pageDir)) {
  const rel = relative(pageDir, path);
  if (STAMPED.includes(rel)) {
    stamped[rel] = readFileSync(path, 'utf8');
    continue;
  }
  mkdirSync(dirname(join(opt.out, rel)), { recursive: true });
  copyFileSync(path, join(opt.out, rel));
}

// The icons the manifest names, from the baker's output (<icons>/<N>x<N>/apps/loan-office.png).
// An icon that was not baked is left out of the manifest, with a warning: the game still plays,
// the browser only offers no icon of ours for the home screen.
const manifest = JSON.parse(readFileSync(join(pageDir, 'manifest.webmanifest'), 'utf8'));
// The same for the screenshots (<screenshots>/<name>).
function bring(entry, source, what) {
  const target = join(opt.out, entry.src);
  if (source && existsSync(source)) {
    mkdirSync(dirname(target), { recursive: true });
    copyFileSync(source, target);
    return true;
  }
  console.warn(`build-page: warning: no ${what}${source ? ` at ${source}` : ''}; the manifest leaves it out`);
  return existsSync(target);
}
manifest.icons = manifest.icons.filter((icon) => bring(icon, opt.icons && (icon.purpose === 'maskable'
  ? join(opt.icons, '..', 'maskable', icon.sizes, 'loan-office.png')
  : join(opt.icons, icon.sizes, 'apps', 'loan-office.png')), `baked ${icon.sizes} ${icon.purpose} icon${opt.icons ? '' : ' (no --icons DIR)'}`));
manifest.screenshots = (manifest.screenshots || []).filter((shot) => bring(shot, opt.screenshots && join(opt.screenshots, basename(shot.src)),
  `screenshot ${basename(shot.src)}${opt.screenshots ? '' : ' (no --screenshots DIR)'}`));
writeFileSync(join(opt.out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The id: every file of the output but the two stamped ones, and those as written here.
const files = filesUnder(opt.out).map((p) => relative(opt.out, p).split(sep).join('/'))
  .filter((rel) => !STAMPED.includes(rel)).sort();
const hash = createHash('sha256');
for (const rel of files) {
  hash.update(rel + '\0');
  hash.update(readFileSync(join(opt.out, rel)));
}
for (const rel of STAMPED) hash.update(rel + '\0' + stamped[rel]);
const build = hash.digest('hex').slice(0, 16);

// What the service worker keeps: the page under its folder's address too, the module's files
// under the versioned addresses the loader asks for. Not what only installing uses, the
// manifest's screenshots and the icons the page itself does not link: the browser fetches them
// itself when it shows an install sheet or makes the home screen's icon (a first visit would
// otherwise download 0.7 MB more for a sheet it may never show).
const linked = new Set([...readFileSync(join(pageDir, 'index.html'), 'utf8').matchAll(/href="([^"]+)"/g)].map((m) => m[1]));
const forInstalling = new Set([...manifest.screenshots, ...manifest.icons].map((entry) => entry.src).filter((src) => !linked.has(src)));
const kept = ['./', ...STAMPED, ...files.filter((rel) => !forInstalling.has(rel))]
  .map((rel) => (MODULE_FILES.includes(rel) ? `${rel}?v=${build}` : rel));
writeFileSync(join(opt.out, 'boot.js'), stamped['boot.js'].replace('__BUILD_ID__', build)
  .replace('__DATA_BYTES__', String(statSync(join(opt.out, 'loan-office.data')).size)));
writeFileSync(join(opt.out, 'sw.js'), stamped['sw.js'].replace('__BUILD_ID__', build)
  .replace("['__FILES__']", JSON.stringify(kept, null, 0)));
writeFileSync(join(opt.out, '.build-id'), `${build}\n`);

// The compressed copies of every file, and none of a file that is gone.
for (const copy of copiesUnder(opt.out)) {
  if (!existsSync(copy.replace(/\.(br|gz)$/, ''))) rmSync(copy);
}
for (const rel of [...files, ...STAMPED]) compressBeside(join(opt.out, rel));
const bytes = files.reduce((n, rel) => n + statSync(join(opt.out, rel)).size, 0);
console.log(`build-page: build ${build}, ${kept.length} files kept offline (${(bytes / 1048576).toFixed(1)} MB)`);

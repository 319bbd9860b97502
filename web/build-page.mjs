// Puts the page beside the module in the web build's output folder and stamps this build: a build
// id over every file, written into the page's loader (which asks for the module's files under
// it) and into the service worker with the list of every file it keeps.
//   node web/build-page.mjs --out build/web [--icons DIR] [--screenshots DIR]
// --icons names the baked resources' icon folder (resources/icons/hicolor; the home screen's
// maskable icons beside it, in resources/icons/maskable); --screenshots the folder of the
// manifest's screenshots, made by the headless game.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = join(here, 'page');
const MODULE_FILES = ['loan-office.js', 'loan-office.wasm', 'loan-office.data'];
const STAMPED = ['boot.js', 'sw.js'];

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

function filesUnder(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...filesUnder(path));
    else if (entry.isFile()) found.push(path);
  }
  return found;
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
// under the versioned addresses the loader asks for.
const kept = ['./', ...STAMPED, ...files].map((rel) => (MODULE_FILES.includes(rel) ? `${rel}?v=${build}` : rel));
writeFileSync(join(opt.out, 'boot.js'), stamped['boot.js'].replace('__BUILD_ID__', build));
writeFileSync(join(opt.out, 'sw.js'), stamped['sw.js'].replace('__BUILD_ID__', build)
  .replace("['__FILES__']", JSON.stringify(kept, null, 0)));
const bytes = files.reduce((n, rel) => n + statSync(join(opt.out, rel)).size, 0);
console.log(`build-page: build ${build}, ${kept.length} files kept offline (${(bytes / 1048576).toFixed(1)} MB)`);

// Figures of the web build in Debian's headless Chromium on loopback (run by hand, never a test):
// bytes to transfer per file (as they are, gzipped, brotli: the copies the page build leaves
// beside each file, which the server sends), time from navigation to the first frame and to the
// office, frames a second and frame time in the busy office, the module's memory there.
//   node bench/web/figures.mjs [--web build/web] [--seconds 10] [--viewport 390x844x3]
//                              [--chromium /usr/bin/chromium]
// The viewport is CSS width x height x device pixel ratio (a phone by default, touch on).
import { createRequire } from 'node:module';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
// The browser driver the browser test installs (tests/web/package.json).
const require = createRequire(join(repo, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { createServer } = await import(join(repo, 'web/serve.mjs'));

const opt = { web: join(repo, 'build/web'), seconds: '10', chromium: '/usr/bin/chromium', viewport: '390x844x3' };
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) opt[argv[i].replace(/^--/, '')] = argv[i + 1];

// --- Bytes ---------------------------------------------------------------------------------
// What the server sends each file as: its compressed copy when the page build left one, else
// the file itself (pictures), as `make serve` does.
const filesUnder = (dir, prefix = '') => readdirSync(dir).sort().flatMap((name) => {
  const path = join(dir, name);
  if (name.startsWith('.') || /\.(br|gz)$/.test(name)) return [];
  return statSync(path).isDirectory() ? filesUnder(path, `${prefix}${name}/`) : [`${prefix}${name}`];
});
const sent = (path, suffix, encode) => (existsSync(path + suffix) ? statSync(path + suffix).size : Math.min(statSync(path).size, encode(readFileSync(path)).length));
const totals = { raw: 0, gzip: 0, br: 0 };
const mb = (n) => (n / 1048576).toFixed(2);
console.log(`${'file'.padEnd(30)} ${'bytes'.padStart(10)} ${'gzip'.padStart(10)} ${'brotli'.padStart(10)}`);
for (const name of filesUnder(opt.web)) {
  const path = join(opt.web, name);
  const raw = statSync(path).size;
  const gzip = sent(path, '.gz', (b) => gzipSync(b, { level: 9 }));
  const br = sent(path, '.br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  totals.raw += raw;
  totals.gzip += gzip;
  totals.br += br;
  console.log(`${name.padEnd(30)} ${String(raw).padStart(10)} ${String(gzip).padStart(10)} ${String(br).padStart(10)}`);
}
console.log(`${'all'.padEnd(30)} ${String(totals.raw).padStart(10)} ${String(totals.gzip).padStart(10)} ${String(totals.br).padStart(10)}` +
            `  (${mb(totals.raw)} / ${mb(totals.gzip)} / ${mb(totals.br)} MB)`);

// --- Times, frames, memory ------------------------------------------------------------------
const server = createServer(opt.web);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: opt.chromium, headless: true, args });
const save = readFileSync(join(repo, 'tests/fixtures/saves/office-busy.plist')).toString('base64');

async function visit(test) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const [width, height, ratio] = opt.viewport.split('x').map(Number);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument((t) => { window.LOAN_OFFICE_TEST = t; }, test);
  await page.goto(url);
  return { page, context };
}

const call = (page, name) => page.evaluate((n) => window.LOAN_OFFICE_TEST?.module?.ccall ? window.LOAN_OFFICE_TEST.module.ccall(n, 'string', [], []) : null, name);
const since = (page, mark) => page.evaluate((m) => {
  const e = performance.getEntriesByName(m)[0];
  return e ? e.startTime : null;
}, mark);

// A first start (no save): navigation to the first frame.
{
  const { page, context } = await visit({ args: ['--now', '1767603600', '--seed', '1'], noServiceWorker: true });
  await page.waitForFunction(() => performance.getEntriesByName('loan-office-first-frame').length > 0, { timeout: 60000 });
  console.log(`first frame, first start: ${(await since(page, 'loan-office-first-frame')).toFixed(0)} ms after navigation`);
  await context.close();
}

// The busy office: navigation to the office, then its frames.
{
  const { page, context } = await visit({ args: ['--now', '1767603600', '--seed', '1'], noServiceWorker: true,
                                          files: { '/data/data.plist': save } });
  await page.waitForFunction(() => performance.getEntriesByName('loan-office-first-frame').length > 0, { timeout: 60000 });
  console.log(`first frame, busy office save: ${(await since(page, 'loan-office-first-frame')).toFixed(0)} ms`);
  await page.waitForFunction(() => {
    const r = JSON.parse(window.LOAN_OFFICE_TEST.module.loCall('lo_script', 'expect GameScene'));
    if (r.ok && !performance.getEntriesByName('loan-office-office').length) performance.mark('loan-office-office');
    return r.ok;
  }, { timeout: 60000, polling: 50 });
  console.log(`office shown: ${(await since(page, 'loan-office-office')).toFixed(0)} ms after navigation`);
  const before = JSON.parse(await call(page, 'lo_frame_stats'));
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, Number(opt.seconds) * 1000));
  const after = JSON.parse(await call(page, 'lo_frame_stats'));
  const seconds = (Date.now() - t0) / 1000;
  const frames = after.frames - before.frames;
  console.log(`busy office: ${(frames / seconds).toFixed(1)} frames a second over ${seconds.toFixed(1)} s, ` +
              `${((after.stepMs - before.stepMs) / frames).toFixed(2)} ms a frame in the step (update and drawing), ${after.drawCalls} draw calls`);
  console.log(`module memory: ${(after.heapBytes / 1048576).toFixed(1)} MB, of it in use: ${(after.usedBytes / 1048576).toFixed(1)} MB`);
  await page.screenshot({ path: join(repo, 'build/web-figures-office.png') });
  await context.close();
}
await browser.close();
server.close();

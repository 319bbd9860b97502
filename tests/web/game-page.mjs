// What the browser tests share: Chromium started headless through the DevTools protocol over a
// loopback server of a snapshot of the build, a game page opened in a fresh profile, waits on the
// page's state, script commands and node trees of the running game, and design points mapped to
// the page's points through lo_screen().
import { cpSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { createServer } from '../../web/serve.mjs';

export const LAUNCH_TIMEOUT = 60000;
export const SCRIPT_TIMEOUT = 150000;

// The last lines the pages logged, shown when a case fails.
export const recent = [];
export function remember(line) {
  if (process.env.LOAN_OFFICE_WEB_TEST_LOG) console.log(`  | ${line}`);
  recent.push(line);
  if (recent.length > 40) recent.shift();
}

// The options of a browser test: --web, --repo, --out, --only, --chromium and those of `more`
// (name: default); paths resolved, the pictures' folder `outName` under the system's temporary
// folder unless given and made, Chromium found on PATH unless named.
export function testOptions(argv, outName, more = {}) {
  const opt = { web: 'build/web', repo: '.', out: null, only: null, chromium: null, ...more };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in opt) || i + 1 >= argv.length) throw new Error(`unknown or incomplete option ${argv[i]}`);
    opt[name] = argv[++i];
  }
  for (const k of ['repo', 'web', ...Object.keys(more)]) if (opt[k]) opt[k] = resolve(opt[k]);
  opt.out = resolve(opt.out || join(tmpdir(), outName));
  opt.chromium = opt.chromium || process.env.LOAN_OFFICE_CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  mkdirSync(opt.out, { recursive: true });
  return opt;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const n of names) if (dir && existsSync(join(dir, n))) return join(dir, n);
  }
  return '/usr/bin/chromium';
}

// Serves a copy of the build as it is now (a `make web` during the run must not hand one page
// two builds' files) and starts Chromium; close() ends both and removes the copies.
export async function startBrowser(webDir, chromium) {
  for (const f of ['index.html', 'loan-office.js', 'loan-office.wasm', 'loan-office.data', 'sw.js']) {
    if (!existsSync(join(webDir, f))) throw new Error(`${join(webDir, f)} is missing: run \`make web\``);
  }
  if (!existsSync(chromium)) throw new Error(`no Chromium at ${chromium} (set LOAN_OFFICE_CHROMIUM)`);
  const snapshot = mkdtempSync(join(tmpdir(), 'lo-web-'));
  cpSync(webDir, snapshot, { recursive: true, preserveTimestamps: true });
  const server = createServer(snapshot);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'lo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    protocolTimeout: SCRIPT_TIMEOUT + 30000,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--disable-features=Translate,MediaRouter',
      // No name resolves: the share tabs and anything else outside the loopback server stay off the network.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    url,
    web: snapshot,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
      rmSync(snapshot, { recursive: true, force: true });
    },
  };
}

// A fresh profile's page (own storage, service worker and locks) showing the game;
// window.LOAN_OFFICE_TEST is `test` (see web/page/boot.js).
export async function openGame(context, url, { test = {}, device = null, before = null } = {}) {
  const page = await context.newPage();
  page.on('console', (m) => remember(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => remember(`pageerror: ${e.message}`));
  await page.emulateTimezone('UTC');
  if (device) await page.emulate(device);
  else await page.setViewport({ width: 640, height: 1136, deviceScaleFactor: 1 });
  if (before) await page.evaluateOnNewDocument(before);
  page.testScript = await page.evaluateOnNewDocument((t) => { window.LOAN_OFFICE_TEST = t; }, test);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: LAUNCH_TIMEOUT });
  return page;
}

// Waits until fn answers something true in the page; a timeout names what was awaited.
export async function until(page, what, fn, arg, timeout = LAUNCH_TIMEOUT) {
  try {
    return await page.waitForFunction(fn, { timeout, polling: 200 }, arg);
  } catch (e) {
    const seen = await page.evaluate(() => JSON.stringify(window.LOAN_OFFICE_TEST.page)).catch(() => '(no page)');
    throw new Error(`waiting for ${what}: ${e.message}; the page: ${seen}`, { cause: e });
  }
}

// Waits until the page's phase is one of `phases`; a failed start ends the wait at once.
export async function phase(page, phases, timeout = LAUNCH_TIMEOUT) {
  const list = [].concat(phases);
  const handle = await until(page, `the phase ${list.join(' or ')}`, (l) => {
    const s = window.LOAN_OFFICE_TEST.page;
    return s && (l.includes(s.phase) || s.phase === 'failed') && s.phase;
  }, list, timeout);
  const seen = await handle.jsonValue();
  if (!list.includes(seen)) throw new Error(`the page's phase is ${seen}, not ${list.join(' or ')}`);
}

// The result of the scripted session the page was opened with.
export async function scriptEnd(page) {
  const handle = await until(page, 'the end of the script', () => {
    const s = window.LOAN_OFFICE_TEST.page;
    return s && (s.scriptResult || (s.phase === 'failed' && { ok: false, line: 0, error: 'the game did not start' }));
  }, null, SCRIPT_TIMEOUT);
  const result = await handle.jsonValue();
  if (!result.ok) throw new Error(`the script failed at line ${result.line}: ${result.error}`);
}

// The game is drawing and its scene is up.
export async function running(page, scene = 'GameScene') {
  await phase(page, 'running');
  await until(page, `the scene ${scene}`, (s) => {
    try {
      return JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])).children
        .some((c) => c.class === s || c.name === s);
    } catch (e) {
      return false;
    }
  }, scene, SCRIPT_TIMEOUT);
}

export const nodes = (page) => page.evaluate(() => JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])));

// How design points lie on the canvas (lo_screen: frame and css sizes, scale, insets, and the
// visible, safe and canvas rectangles).
export const screen = (page) => page.evaluate(() => JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_screen', 'string', [], [])));

// A design point (y up) as a point of the page (CSS pixels, y down; the canvas fills the page).
export function toPage(s, x, y) {
  const [bufferW, bufferH] = s.frame;
  const [cssW, cssH] = s.css;
  const [cx, cy] = s.canvas;
  return { x: (x - cx) * s.scale * (cssW / bufferW), y: cssH - (y - cy) * s.scale * (cssH / bufferH) };
}

// The centre of a node's box as a point of the page.
export const centreOnPage = (s, node) => toPage(s, node.box[0] + node.box[2] / 2, node.box[1] + node.box[3] / 2);

// A finger on the shown node of that name, where the page shows it.
export async function touchNode(page, name) {
  const node = find(await nodes(page), (n) => n.name === name && n.visible)[0];
  if (!node) throw new Error(`no ${name} is shown`);
  const at = centreOnPage(await screen(page), node);
  await page.touchscreen.tap(at.x, at.y);
}

// Runs script commands in the running game; fails the case on a failed check.
export async function commands(page, text) {
  const result = await page.evaluate((t) => JSON.parse(window.LOAN_OFFICE_TEST.module.loCall('lo_script', t)), text);
  if (!result.ok) throw new Error(`"${text.split('\n')[result.line - 1] || text}" failed: ${result.error}`);
}

export function find(tree, test, found = []) {
  if (test(tree)) found.push(tree);
  for (const c of tree.children || []) find(c, test, found);
  return found;
}

export function expectEqual(what, got, want) {
  if (String(got) !== String(want)) throw new Error(`${what}: ${got}, expected ${want}`);
}

// A phone's browser: touch, a pixel ratio of 3, a mobile user agent.
export function phone(width, height) {
  return {
    viewport: { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
  };
}

// Runs a test's main (which answers the exit code) to the process's end, failing the run when it
// takes longer than `timeout` milliseconds in all.
export function runToExit(main, timeout) {
  const watchdog = setTimeout(() => {
    console.log(`FAIL: the whole run took more than ${timeout / 1000} s`);
    process.exit(1);
  }, timeout);
  watchdog.unref();
  main().then((code) => process.exit(code), (e) => {
    console.log(`FAIL: ${e.stack || e}`);
    process.exit(1);
  });
}

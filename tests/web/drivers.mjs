// One small interface over the three browser engines the page is tried in, so that one table of
// steps runs in each:
//   chromium  Debian's Chromium, headless, through puppeteer-core (DevTools protocol)
//   firefox   Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, on an Xvfb display
//             (headless Firefox has no WebGL here; under Xvfb it draws with Mesa's llvmpipe)
//   webkit    WebKitGTK's MiniBrowser through Debian's WebKitWebDriver (W3C WebDriver), on an
//             Xvfb display
// A browser: { name, version, tab(), newTab(), close() }; a tab: { goto(url), reload(), back(),
// eval(fn, arg) (fn runs in the page, may return a promise), click(selector), screenshot(path),
// close() }. Every browser gets a fresh profile and, where it needs one, a display of its own;
// webGL: false starts it with WebGL switched off.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
const PROTOCOL_TIMEOUT = 180000;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The programs started here (displays, drivers), ended with this process however it ends.
const started = new Set();
function start(program, args, options) {
  const child = spawn(program, args, options);
  started.add(child);
  child.on('exit', () => started.delete(child));
  return child;
}
process.on('exit', () => { for (const child of started) child.kill(); });

// --- Helpers: a display, a free port ----------------------------------------------------------

// An Xvfb of its own, on the first free display (Xvfb picks it and tells us).
async function startXvfb() {
  const x = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                  { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let err = '';
  x.stderr.on('data', (d) => { err += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb did not start: ${err.slice(-500)}`)), 15000);
    x.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) { clearTimeout(timer); resolve(`:${out.trim()}`); }
    });
    x.on('exit', (code) => { clearTimeout(timer); reject(new Error(`Xvfb ended (${code}): ${err.slice(-500)}`)); });
  });
  return { display, stop: () => x.kill() };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// --- puppeteer-core: Chromium and Firefox ----------------------------------------------------

function puppeteerTab(page, log) {
  page.on('console', (m) => log(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log(`pageerror: ${e.message}`));
  return {
    page,
    goto: (url) => page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 }),
    reload: () => page.reload({ waitUntil: 'domcontentloaded', timeout: 60000 }),
    back: () => page.goBack({ waitUntil: 'domcontentloaded', timeout: 60000 }),
    eval: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    screenshot: (path) => page.screenshot({ path }),
    close: () => page.close(),
  };
}

async function launchPuppeteer(kind, { webGL = true, log }) {
  const profile = mkdtempSync(join(tmpdir(), `lo-${kind}-`));
  let xvfb = null;
  let options;
  if (kind === 'chromium') {
    const executablePath = process.env.LOAN_OFFICE_CHROMIUM || '/usr/bin/chromium';
    options = {
      executablePath,
      headless: true,
      args: [
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
        '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        ...(webGL ? [] : ['--disable-webgl', '--disable-3d-apis']),
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      ],
    };
  } else {
    xvfb = await startXvfb();
    options = {
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.LOAN_OFFICE_FIREFOX || '/usr/bin/firefox-esr',
      headless: false,
      env: { ...process.env, DISPLAY: xvfb.display },
      extraPrefsFirefox: {
        'webgl.disabled': !webGL,
        // The persistent-storage request answered at once (refused) instead of by a prompt.
        'dom.storageManager.prompt.testing': true,
        'dom.storageManager.prompt.testing.allow': false,
      },
    };
  }
  let browser;
  try {
    browser = await puppeteer.launch({ ...options, userDataDir: profile, protocolTimeout: PROTOCOL_TIMEOUT });
  } catch (e) {
    if (xvfb) xvfb.stop();
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const version = await browser.version();
  const first = (await browser.pages())[0] || await browser.newPage();
  const firstTab = puppeteerTab(first, log);
  return {
    name: kind,
    version,
    tab: () => firstTab,
    newTab: async () => puppeteerTab(await browser.newPage(), log),
    close: async () => {
      await browser.close().catch(() => {});
      if (xvfb) xvfb.stop();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- W3C WebDriver: WebKitGTK ----------------------------------------------------------------

async function launchWebKit({ webGL = true }) {
  const driverPath = process.env.LOAN_OFFICE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
  if (!existsSync(driverPath)) throw new Error(`no WebKitWebDriver at ${driverPath} (Debian's webkit2gtk-driver)`);
  const xvfb = await startXvfb();
  let driver = null;
  let base = null;
  let said = '';
  // A port another run took between the look and the start: try another.
  for (let attempt = 0; attempt < 3 && !base; ++attempt) {
    const port = await freePort();
    driver = start(driverPath, [`--port=${port}`], { env: { ...process.env, DISPLAY: xvfb.display }, stdio: ['ignore', 'pipe', 'pipe'] });
    driver.stdout.on('data', (d) => { said += d; });
    driver.stderr.on('data', (d) => { said += d; });
    const url = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 50; ++i) {
      if (driver.exitCode !== null) break;
      try {
        if ((await fetch(`${url}/status`)).ok) { base = url; break; }
      } catch (e) { /* not listening yet */ }
      await sleep(100);
    }
    if (!base) driver.kill();
  }
  if (!base) {
    xvfb.stop();
    throw new Error(`WebKitWebDriver did not start: ${said.slice(-500)}`);
  }
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(PROTOCOL_TIMEOUT),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${path.replace(/^\/session\/[^/]+/, '')}: ${answer.value.message}`);
    return answer.value;
  };
  const args = ['--automation', ...(webGL ? [] : ['--enable-webgl=false'])];
  let session;
  try {
    session = await call('POST', '/session', {
      // The driver's own browser, WebKitGTK's MiniBrowser, in its automation mode.
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { args } } },
    });
  } catch (e) {
    driver.kill();
    xvfb.stop();
    throw e;
  }
  const s = `/session/${session.sessionId}`;
  let current = await call('GET', `${s}/window`);
  const on = async (handle) => {
    if (current !== handle) await call('POST', `${s}/window`, { handle });
    current = handle;
  };
  const tab = (handle) => ({
    goto: async (url) => { await on(handle); await call('POST', `${s}/url`, { url }); },
    reload: async () => { await on(handle); await call('POST', `${s}/refresh`, {}); },
    back: async () => { await on(handle); await call('POST', `${s}/back`, {}); },
    eval: async (fn, arg) => {
      await on(handle);
      return call('POST', `${s}/execute/sync`, { script: `return (${fn.toString()})(arguments[0]);`, args: [arg === undefined ? null : arg] });
    },
    click: async (selector) => {
      await on(handle);
      const element = await call('POST', `${s}/element`, { using: 'css selector', value: selector });
      await call('POST', `${s}/element/${Object.values(element)[0]}/click`, {});
    },
    screenshot: async (path) => {
      await on(handle);
      writeFileSync(path, Buffer.from(await call('GET', `${s}/screenshot`), 'base64'));
    },
    close: async () => {
      await on(handle);
      await call('DELETE', `${s}/window`);
      const left = await call('GET', `${s}/window/handles`);
      current = null;
      if (left.length) await on(left[0]);
    },
  });
  const firstTab = tab(current);
  return {
    name: 'webkit',
    version: `WebKitGTK ${session.capabilities.browserVersion}`,
    tab: () => firstTab,
    newTab: async () => tab((await call('POST', `${s}/window/new`, { type: 'tab' })).handle),
    close: async () => {
      await call('DELETE', s).catch(() => {});
      driver.kill();
      xvfb.stop();
    },
  };
}

// Starts one of ENGINES. log(line) receives what the pages write to their console, where the
// protocol passes it on (not over WebDriver).
export function launch(engine, { webGL = true, log = () => {} } = {}) {
  if (engine === 'webkit') return launchWebKit({ webGL });
  if (engine === 'chromium' || engine === 'firefox') return launchPuppeteer(engine, { webGL, log });
  throw new Error(`no browser engine ${engine} (one of ${ENGINES.join(', ')})`);
}

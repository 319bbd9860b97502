// The page's life in one browser engine (drivers.mjs: chromium, firefox or webkit), one table of
// steps for all three, from a loopback server:
//   start            the game on a save, in the office; the persistent-storage request answered
//                    (no such request, in WebKit, is not granted); the console shows no more than
//                    warnings and errors (where the protocol passes the console on: not WebDriver)
//   reload           taps, a save, a reload: the taps are there
//   reload at once   taps and an immediate reload, nothing saved before: every tap is there
//   away and back    taps, another page in the same tab, then the game again by a new navigation
//   write in flight  the same, leaving while a large write to IndexedDB is still open (the page
//                    kept frozen for going back must not keep the next page waiting on the store)
//   history back     taps, another page, the browser's back button: the game plays on (from the
//                    back-forward cache or loaded again) and keeps its taps
//   second tab       a second tab refuses to start; the first plays on
//   store stuck      a store that does not answer at the start: the page says so with a retry,
//                    starts nothing over the save, and the retry starts the game on it
// and, in the same engine with WebGL switched off, the page's panel at once, nothing fetched.
//   node tests/web/lifecycle-test.mjs --engine webkit --web build/web --repo . --out DIR
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createServer as createHttpServer } from 'node:http';
import { createServer } from '../../web/serve.mjs';
import { ENGINES, launch } from './drivers.mjs';

const NOW = '1767603600';  // 2026-01-05, the day the fixture saves took their login bonus
const BASE_ARGS = ['--now', NOW, '--seed', '1'];
const WAIT = 90000;        // the longest wait for one thing (software WebGL, a cold module)
const WHOLE_RUN = 600000;

function options(argv) {
  const opt = { engine: null, web: 'build/web', repo: '.', out: null };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in opt) || i + 1 >= argv.length) throw new Error(`unknown or incomplete option ${argv[i]}`);
    opt[name] = argv[++i];
  }
  if (!ENGINES.includes(opt.engine)) throw new Error(`--engine must be one of ${ENGINES.join(', ')}`);
  opt.web = resolve(opt.web);
  opt.repo = resolve(opt.repo);
  opt.out = resolve(opt.out || join(tmpdir(), `loan-office-lifecycle-${opt.engine}`));
  return opt;
}
const opt = options(process.argv.slice(2));
mkdirSync(opt.out, { recursive: true });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const recent = [];
// Lines the page wrote at the log or info level, which it must not (only warnings and errors show).
const chatter = [];
const remember = (line) => {
  recent.push(line);
  if (recent.length > 40) recent.shift();
  if (/^(log|info): /.test(line)) chatter.push(line);
};

// --- The server ------------------------------------------------------------------------------------

// The build as it is now, served with one script more in the page, test-config.js, which the
// server answers with what the next load is to run with (window.LOAN_OFFICE_TEST and any set-up
// code): every engine takes it the same way, the service worker's copy of the page included.
function serve() {
  const dir = mkdtempSync(join(tmpdir(), 'lo-lifecycle-'));
  cpSync(opt.web, dir, { recursive: true });
  const index = join(dir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<script type="module" src="boot.js"', '<script src="test-config.js"></script>\n<script type="module" src="boot.js"'));
  const files = createServer(dir);
  let config = '';
  const server = createHttpServer((req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    if (path === '/test-config.js') {
      res.writeHead(200, { 'content-type': 'text/javascript', 'cache-control': 'no-store' });
      res.end(config);
    } else if (path === '/away.html') {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
      res.end('<!doctype html><meta charset="utf-8"><title>away</title><p>另一个页面</p>');
    } else {
      files.emit('request', req, res);
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
    url: `http://127.0.0.1:${server.address().port}/`,
    // What the following loads run with: the engine's options, a script, files placed before the
    // launch, code run before the page's own.
    next: ({ test = null, before = '' } = {}) => {
      config = `${before}\nwindow.LOAN_OFFICE_TEST = ${JSON.stringify(test || {})};\n`;
    },
    close: () => { server.close(); rmSync(dir, { recursive: true, force: true }); },
  })));
}

// --- The page ------------------------------------------------------------------------------------

// Waits until fn (run in the page) answers something true; the page's state when it does not.
async function until(tab, what, fn, arg, timeout = WAIT) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      const value = await tab.eval(fn, arg);
      if (value) return value;
    } catch (e) {
      last = e;  // a page on its way (a navigation) answers nothing
    }
    if (Date.now() > end) {
      const seen = await tab.eval(() => JSON.stringify(window.LOAN_OFFICE_TEST.page)).catch(() => '(no page)');
      throw new Error(`waiting for ${what}: not within ${timeout / 1000} s; the page: ${seen}${last ? `; ${last.message}` : ''}`);
    }
    await sleep(200);
  }
}

// The game runs and shows the office; fails at once on a page that gave up.
async function inOffice(tab) {
  const seen = await until(tab, 'the office', () => {
    const s = window.LOAN_OFFICE_TEST.page;
    if (!s) return false;
    if (s.phase === 'failed' || s.phase === 'refused' || s.phase === 'unread') return s.phase;
    try {
      return s.phase === 'running' && JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])).children
        .some((c) => c.class === 'GameScene') && 'office';
    } catch (e) {
      return false;
    }
  });
  if (seen !== 'office') throw new Error(`the page's phase is ${seen}`);
}

// Runs script commands in the game (fixed frames); fails on a failed check.
async function commands(tab, text) {
  const result = await tab.eval((t) => JSON.parse(window.LOAN_OFFICE_TEST.module.loCall('lo_script', t)), text);
  if (!result.ok) throw new Error(`"${text}" failed at line ${result.line}: ${result.error}`);
}

// The taps in the save file of the page's folder.
async function savedTaps(tab) {
  const text = await tab.eval(() => new TextDecoder().decode(window.LOAN_OFFICE_TEST.module.FS.readFile('/data/data.plist')));
  const m = /<key>_totalTaped<\/key>\s*<string>(-?\d+)<\/string>/.exec(text);
  return m ? Number(m[1]) : 0;
}

function expectEqual(what, got, want) {
  if (String(got) !== String(want)) throw new Error(`${what}: ${got}, expected ${want}`);
}

const taps = (n) => `repeat ${n} tap-node **/TapBtn`;

// n taps, then straight away a reload, back to the office: nothing saved in between.
async function tapAndReload(tab, n) {
  await commands(tab, taps(n));
  await tab.reload();
  await inOffice(tab);
}

// The game again by a new navigation from another page; the time to its office in the report.
async function comeBack(tab, server, report, name) {
  const loaded = Date.now();
  await tab.goto(server.url);
  await inOffice(tab);
  report[name] = `office shown ${Date.now() - loaded} ms after the navigation back`;
}
// Played to the office on fixed frames (quicker than the splash and loading bar in real time).
const toOffice = { args: BASE_ARGS, script: 'wait 9\nexpect GameScene\n' };

// --- The steps -------------------------------------------------------------------------------------

// Each step runs in the first tab, on from the step before; `tapped` is what the save must hold.
const steps = [
  {
    name: 'start',
    run: async ({ tab, server, report }) => {
      const save = readFileSync(join(opt.repo, 'tests/fixtures/saves/office-quiet.plist')).toString('base64');
      server.next({ test: { ...toOffice, files: { '/data/data.plist': save } } });
      const loaded = Date.now();
      await tab.goto(server.url);
      await inOffice(tab);
      report.start = `office shown ${Date.now() - loaded} ms after the navigation`;
      // The persistent-storage request answered, as not granted where the browser has none (WebKit).
      await until(tab, "the persistent storage's answer", () => typeof window.LOAN_OFFICE_TEST.page.persisted === 'boolean', null, 10000);
      if (chatter.length) throw new Error(`the console shows more than warnings and errors:\n    ${chatter.slice(0, 5).join('\n    ')}`);
      server.next({ test: toOffice });
      return 0;
    },
  },
  {
    name: 'reload',
    run: async ({ tab, tapped }) => {
      await commands(tab, `${taps(30)}\nbackground\nforeground`);
      expectEqual('taps saved', await savedTaps(tab), tapped + 30);
      await tab.reload();
      await inOffice(tab);
      return tapped + 30;
    },
  },
  {
    name: 'reload at once',
    run: async ({ tab, tapped }) => {
      await tapAndReload(tab, 30);
      return tapped + 30;
    },
  },
  {
    name: 'away and back',
    run: async ({ tab, server, tapped, report }) => {
      await commands(tab, taps(20));
      await tab.goto(`${server.url}away.html`);
      await comeBack(tab, server, report, 'away and back');
      return tapped + 20;
    },
  },
  {
    name: 'write in flight',
    run: async ({ tab, server, tapped, report }) => {
      // 24 MB more in the folder: its write is still open when the page goes, a moment later.
      await tab.eval(() => { window.LOAN_OFFICE_TEST.module.FS.writeFile('/data/ballast.bin', new Uint8Array(24 << 20)); });
      await tab.eval((t) => {
        window.LOAN_OFFICE_TEST.module.loCall('lo_script', t);
        setTimeout(() => { location.href = 'away.html'; }, 0);
      }, `${taps(10)}\nbackground\nforeground`);
      await until(tab, 'the other page', () => location.pathname.endsWith('away.html'));
      await comeBack(tab, server, report, 'write in flight');
      // The ballast goes again (whether or not its write got through).
      await tab.eval(() => {
        try { window.LOAN_OFFICE_TEST.module.FS.unlink('/data/ballast.bin'); } catch (e) { /* never stored */ }
        window.LOAN_OFFICE_TEST.module.ccall('lo_sync', null, [], []);
      });
      return tapped + 10;
    },
  },
  {
    name: 'history back',
    run: async ({ tab, server, tapped, report }) => {
      const before = await tab.eval(() => window.LOAN_OFFICE_TEST.page.startedAt);
      await commands(tab, taps(10));
      await tab.goto(`${server.url}away.html`);
      await tab.back();
      await inOffice(tab);
      const cached = await tab.eval((t) => window.LOAN_OFFICE_TEST.page.startedAt === t, before);
      report['history back'] = cached ? 'the page came back from the back-forward cache' : 'the page was loaded again';
      // It plays on: more taps, kept through a reload.
      await tapAndReload(tab, 5);
      return tapped + 15;
    },
  },
  {
    name: 'second tab',
    run: async ({ browser, tab, server, tapped }) => {
      const second = await browser.newTab();
      await second.goto(server.url);
      const said = await until(second, 'the refusal', () => window.LOAN_OFFICE_TEST.page?.phase === 'refused'
        && document.getElementById('panel').textContent);
      if (!said.includes('已经在另一个标签页')) throw new Error(`the second tab says: ${said}`);
      if (await second.eval(() => !!window.LOAN_OFFICE_TEST.module)) throw new Error('the second tab loaded the game');
      await second.close();
      await tapAndReload(tab, 5);
      return tapped + 5;
    },
  },
  {
    name: 'store stuck',
    run: async ({ tab, server, tapped, report }) => {
      // The first opening of the game's database never answers, as a store held by another page.
      server.next({
        test: toOffice,
        before: `(function () {
          var open = IDBFactory.prototype.open, held = false;
          IDBFactory.prototype.open = function (name) {
            if (name === '/data' && !held) { held = true; return {}; }
            return open.apply(this, arguments);
          };
        })();`,
      });
      const loaded = Date.now();
      await tab.reload();
      const said = await until(tab, 'the panel', () => window.LOAN_OFFICE_TEST.page?.phase === 'unread'
        && document.getElementById('panel').textContent, null, 20000);
      report['store stuck'] = `said after ${Date.now() - loaded} ms: ${said.split('。')[0]}`;
      if (!said.includes('游戏暂时不会开始')) throw new Error(`the panel says: ${said}`);
      if (await tab.eval(() => window.LOAN_OFFICE_TEST.page.startedAt !== null)) throw new Error('the game started over an unread save');
      await tab.screenshot(join(opt.out, `store-stuck.${opt.engine}.png`));
      await tab.click('#panel button');
      await inOffice(tab);
      server.next({ test: toOffice });
      return tapped;
    },
  },
];

// With WebGL switched off: the panel, before the module is even asked for.
async function withoutWebGL(server, report) {
  const browser = await launch(opt.engine, { webGL: false, log: remember });
  try {
    const tab = browser.tab();
    await tab.goto(server.url);
    const said = await until(tab, 'the panel', () => window.LOAN_OFFICE_TEST.page?.phase === 'failed'
      && !document.getElementById('panel').hidden && document.getElementById('panel').textContent, null, 10000);
    if (!said.includes('需要 WebGL')) throw new Error(`the panel says: ${said}`);
    const fetched = await tab.eval(() => performance.getEntriesByType('resource').map((e) => e.name)
      .filter((n) => /loan-office\.(js|wasm|data)/.test(n)));
    if (fetched.length) throw new Error(`the module was fetched: ${fetched.join(' ')}`);
    const at = await tab.eval(() => Math.round(performance.now()));
    report['no WebGL'] = `panel shown, nothing of the module fetched (${at} ms after the navigation)`;
    await tab.screenshot(join(opt.out, `no-webgl.${opt.engine}.png`));
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve();
  const report = {};
  let failed = 0;
  let passed = 0;
  const browser = await launch(opt.engine, { log: remember });
  console.log(`${opt.engine}: ${browser.version}`);
  try {
    const tab = browser.tab();
    let tapped = 0;
    for (const step of steps) {
      recent.length = 0;
      const started = Date.now();
      try {
        tapped = await step.run({ browser, tab, server, tapped, report });
        expectEqual('taps in the save', await savedTaps(tab), tapped);
        console.log(`ok ${step.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        ++passed;
      } catch (e) {
        ++failed;
        console.log(`FAIL ${step.name}: ${e.message}`);
        if (recent.length) console.log(`  the page's last lines:\n    ${recent.join('\n    ')}`);
        await tab.screenshot(join(opt.out, `failed.${opt.engine}.png`)).catch(() => {});
        break;  // each step goes on from the one before
      }
    }
    if (!failed) await tab.screenshot(join(opt.out, `office.${opt.engine}.png`));
  } finally {
    await browser.close();
  }
  try {
    await withoutWebGL(server, report);
    console.log('ok no WebGL');
    ++passed;
  } catch (e) {
    ++failed;
    console.log(`FAIL no WebGL: ${e.message}`);
  }
  server.close();
  for (const [k, v] of Object.entries(report)) console.log(`  ${k}: ${v}`);
  const skipped = steps.length + 1 - passed - failed;
  console.log(`${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`);
  return failed ? 1 : 0;
}

const watchdog = setTimeout(() => {
  console.log(`FAIL: the whole run took more than ${WHOLE_RUN / 1000} s`);
  process.exit(1);
}, WHOLE_RUN);
watchdog.unref();
main().then((code) => process.exit(code), (e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});

// The web build played in Debian's Chromium, headless, through the DevTools protocol, from a
// loopback server:
//   tutorial  a new game played through the whole tutorial by the scripted session of
//             tests/play/tutorial.play inside the page; a second tab opened meanwhile refuses to
//             start; a reload finds the finished tutorial and its money; the page is installable
//             and, offline, still opens
//   lifecycle the page hidden and shown: saved to IndexedDB, the time away credited
//   one-game  the second-tab rule without Web Locks (the broadcast-channel fallback)
//   storage   IndexedDB missing, or full: a line on the page, and the game still plays
//   share     a rewarded share through the share sheet, and through a new tab
//   music     sound only after a first touch: the music waits for it
//   share-tab a real click on a share button opens the service's page in a new tab
//   update    a new build on the server replaces the kept one at the next visit, never mixed
//   devices   phone emulation (touch, 390 x 844, pixel ratio 3) and a landscape desktop window
//             (mouse): real input converted from design points, the first finger only, the
//             browser's back button as the game's back key
//   save-code the settings window's save code through the browser's clipboard, out and back in
//   download  both copies of the save unreadable: the damaged files downloaded by touches, byte for byte
//   texts     texts from the page on the module's heap: a script of 1.4 MB runs, one past the
//             limit is refused with a clear error; the table of damaged save codes gets the
//             desktop's verdicts
//   screens   the office, shop and record screens of tests/play/*-screens.play, and the report of a
//             time away (office-absence.play), in the browser
//             against the headless desktop run of the same script, save and seed
// Pictures and figures go to --out. Usage:
//   node tests/web/browser-test.mjs --web build/web --desktop build/test/bin/loan-office \
//     --repo . --out build/test/web-test [--only tutorial,devices] [--chromium /usr/bin/chromium]
import { spawnSync } from 'node:child_process';
import { appendFileSync, copyFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createServer } from '../../web/serve.mjs';
import {
  SCRIPT_TIMEOUT, centreOnPage, commands, expectEqual, find, nodes, openGame, phase, phone, recent, running,
  remember, runToExit, screen, scriptEnd, startBrowser, testOptions, touchNode, until,
} from './game-page.mjs';

const NOW = '1767603600';  // 2026-01-05, the day the fixture saves took their login bonus
const BASE_ARGS = ['--now', NOW, '--seed', '1'];
const WHOLE_RUN_TIMEOUT = 600000;

// --- Options ------------------------------------------------------------------------------------

const opt = testOptions(process.argv.slice(2), 'loan-office-web-test', { desktop: null });
const fixture = (name) => join(opt.repo, 'tests/fixtures/saves', name);
const play = (name) => readFileSync(join(opt.repo, 'tests/play', name), 'utf8');
const base64 = (path) => readFileSync(path).toString('base64');

// The plain entries of a property list (a save).
function plistValues(text) {
  const values = {};
  for (const m of text.matchAll(/<key>([^<]+)<\/key>\s*<(integer|string|real)>([^<]*)<\/\2>/g)) values[m[1]] = m[3];
  return values;
}

// --- The page -----------------------------------------------------------------------------------

// The saved game's values (the property list's plain entries).
async function saved(page) {
  return plistValues(await page.evaluate(() => new TextDecoder().decode(window.LOAN_OFFICE_TEST.module.FS.readFile('/data/data.plist'))));
}

// The page runs this build's service worker, which has every file.
const offlineReady = (page) => until(page, 'the offline copy', async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller;
});

// A game saved in the office, played by script up to the office (on fixed frames, quicker than
// waiting for the splash and the loading bar in real time).
const inTheOffice = () => ({
  args: BASE_ARGS,
  script: 'wait 9\nexpect GameScene\n',
  files: { '/data/data.plist': base64(fixture('office-quiet.plist')) },
});

// A phone in its browser: touch, 390 x 844 page points, pixel ratio 3.
const PHONE = phone(390, 844);

// --- Cases --------------------------------------------------------------------------------------

const cases = {};

cases.texts = async (browser, url) => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, url, { test: inTheOffice() });
    await scriptEnd(page);
    // A long script (its length in a comment) runs; one past the limit is refused, and says why.
    const call = (name, text) => page.evaluate((n, t) => window.LOAN_OFFICE_TEST.module.loCall(n, t), name, text);
    const long = JSON.parse(await call('lo_script', `wait 1 # ${'x'.repeat(1400000)}\nexpect GameScene\n`));
    if (!long.ok) throw new Error(`a script of 1.4 MB: ${long.error}`);
    const tooLong = JSON.parse(await call('lo_script', `# ${'x'.repeat(16 << 20)}`));
    if (tooLong.ok || !/more than the \d+ the game takes/.test(tooLong.error)) throw new Error(`past the limit: ${JSON.stringify(tooLong)}`);
    await commands(page, 'expect GameScene');
    // The table the desktop's test reads: the same verdict for every code.
    const table = readFileSync(join(opt.repo, 'tests/fixtures/save-codes/damaged-codes.tsv'), 'utf8');
    const wrong = [];
    for (const line of table.split('\n')) {
      if (!line || line.startsWith('#')) continue;
      const [name, verdict, code] = line.split('\t');
      const got = await call('lo_save_code_verdict', code);
      if (got !== verdict) wrong.push(`${name}: ${got}, expected ${verdict}`);
    }
    if (wrong.length) throw new Error(`save codes: ${wrong.join('; ')}`);
  } finally {
    await context.close();
  }
};

cases.tutorial = async (browser, url, report) => {
  const context = await browser.createBrowserContext();
  try {
    // The script ends with the back key twice: the exit window, then the end of the game, saved
    // as the desktop's run ends, and the page says the progress is kept.
    const page = await openGame(context, url, { test: { args: BASE_ARGS, script: play('tutorial.play') } });
    await scriptEnd(page);
    await phase(page, 'ended');
    const farewell = await page.evaluate(() => document.getElementById('panel').innerText);
    if (!farewell.includes('进度已保存')) throw new Error(`the page says at the end: ${farewell}`);
    const before = await saved(page);
    expectEqual('tutorial state', before._tutorialState, 15);
    expectEqual('money', before._money, 2103);

    // The same page again, clock at the start: nothing credited, the office as it was left.
    await page.removeScriptToEvaluateOnNewDocument(page.testScript.identifier);
    await page.evaluateOnNewDocument((t) => { window.LOAN_OFFICE_TEST = t; }, { args: BASE_ARGS });
    const loaded = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded' });
    await running(page);
    const times = await page.evaluate(() => [window.LOAN_OFFICE_TEST.page.startedAt, window.LOAN_OFFICE_TEST.page.firstFrameAt]);
    report.reload = `launch ${times[0]} ms, first frame ${times[1]} ms, office shown ${Date.now() - loaded} ms after the navigation`;
    const after = await saved(page);
    const tree = await nodes(page);
    if (find(tree, (n) => n.tag === 193 && n.visible).length) throw new Error('a tutorial window is open after the reload');
    // The debtors earn a few hundredths of a yen a second while the page runs.
    if (!find(tree, (n) => /^2,?10[3-5]$/.test(n.text || '') && n.visible).length) {
      throw new Error(`no label shows the money 2,103: ${JSON.stringify(find(tree, (n) => /\d,\d{3}/.test(n.text || '')).map((n) => n.text))}`);
    }
    expectEqual('tutorial state after the reload', after._tutorialState, 15);
    expectEqual('money after the reload', after._money, 2103);

    // A second tab while the game runs: it says so and never loads the game.
    const second = await openGame(context, url);
    await phase(second, 'refused');
    const said = await second.evaluate(() => document.getElementById('panel').innerText);
    if (!said.includes('已经在另一个标签页')) throw new Error(`the second tab says: ${said}`);
    if (await second.evaluate(() => !!window.LOAN_OFFICE_TEST.module)) throw new Error('the second tab loaded the game');
    await second.close();

    // Offline, from the service worker's copy of this build.
    await offlineReady(page);

    // Installable: the browser finds nothing missing (but the icons, in a build whose baker
    // drew none; build-page warns of that). Each case's fresh profile is a private one, which a
    // browser never installs from: that answer is the test's, not the page's.
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const iconless = JSON.parse(readFileSync(join(opt.web, 'manifest.webmanifest'), 'utf8')).icons.length === 0;
    const missing = installabilityErrors.map((e) => e.errorId)
      .filter((id) => id !== 'in-incognito' && !(iconless && /icon/.test(id)));
    if (missing.length) throw new Error(`not installable: ${missing.join(', ')}`);
    report.install = iconless ? 'installable but for the icons (none baked)' : 'installable';
    await cdp.detach();

    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await running(page);
    expectEqual('money offline', (await saved(page))._money, 2103);
    await page.setOfflineMode(false);
    await page.screenshot({ path: join(opt.out, 'tutorial-reloaded.png') });
  } finally {
    await context.close();
  }
};

// Another tab in front hides the page: the game goes to the background and its save reaches
// IndexedDB; back in front, ten minutes later on the game's clock, it credits the time away.
cases.lifecycle = async (browser, url) => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, url, {
      test: { ...inTheOffice(), files: { '/data/data.plist': base64(fixture('office-busy.plist')) } },
    });
    await scriptEnd(page);
    await running(page);
    const syncs = await page.evaluate(() => window.LOAN_OFFICE_TEST.page.syncs);
    const money = Number((await saved(page))._money);
    const other = await context.newPage();
    await other.bringToFront();
    await until(page, 'a save in IndexedDB after the page was hidden',
                (n) => document.visibilityState === 'hidden' && window.LOAN_OFFICE_TEST.page.syncs > n, syncs, 10000);
    await commands(page, 'clock +600');
    const credited = new Promise((done) => {
      page.on('console', (m) => { const c = /sleep add money = ([\d.]+)/.exec(m.text()); if (c) done(Number(c[1])); });
    });
    await page.bringToFront();
    const added = await Promise.race([credited, new Promise((done) => setTimeout(() => done(null), 10000))]);
    if (!(added > 0)) throw new Error(`nothing credited for ten minutes away (${added})`);
    await commands(page, 'background\nforeground');
    const after = Number((await saved(page))._money);
    if (!(after >= money + Math.floor(added))) throw new Error(`money ${money} -> ${after}, ${added} credited`);
    await other.close();
  } finally {
    await context.close();
  }
};

cases['one-game'] = async (browser, url) => {
  const context = await browser.createBrowserContext();
  const noLocks = () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }); };
  try {
    const first = await openGame(context, url, { test: inTheOffice(), before: noLocks });
    await running(first);
    expectEqual('how the first page holds the game', await first.evaluate(() => window.LOAN_OFFICE_TEST.page.lock), 'channel');
    const second = await openGame(context, url, { before: noLocks });
    await phase(second, 'refused');
  } finally {
    await context.close();
  }
};

cases.storage = async (browser, url, report) => {
  const table = [
    { kind: 'unavailable', before: () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); } },
    {
      kind: 'full',
      before: () => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
      },
    },
  ];
  for (const row of table) {
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, url, { test: inTheOffice(), before: row.before });
      await running(page);
      await commands(page, 'wait 1\nrepeat 5 tap-node **/TapBtn\nbackground\nforeground');
      if (row.kind === 'full') await page.evaluate(() => window.LOAN_OFFICE_TEST.module.ccall('lo_sync', null, [], []));
      await until(page, `the storage state ${row.kind}`, (k) => window.LOAN_OFFICE_TEST.page.storage === k, row.kind, 10000);
      const line = await page.evaluate(() => !document.getElementById('notice').hidden && document.getElementById('notice').innerText);
      if (!line) throw new Error(`${row.kind}: no line on the page`);
      await commands(page, 'repeat 3 tap-node **/TapBtn\nexpect GameScene');
      report[row.kind] = line.split('\n')[0];
    } finally {
      await context.close();
    }
  }
};

cases.share = async (browser, url) => {
  // The shop's x3 boost window: share on Twitter for one more boost.
  const toShare = 'wait 8.5\ntap-node **/SpartBtn\nexpect ShopScene\nwait 0.5\ntap-node ShopScene/115/116/ItemBtn1\n' +
                  'tap-node ShopScene/193/**/TwitterBtn\nwait 0.5';
  const table = [
    {
      how: 'share sheet',
      before: () => {
        window.shared = [];
        navigator.share = (data) => { window.shared.push(data.text || data.url); return Promise.resolve(); };
        navigator.canShare = () => false;
      },
      back: async () => {},
    },
    {
      how: 'new tab',
      before: () => {
        window.shared = [];
        Object.defineProperty(Navigator.prototype, 'share', { get: () => undefined });
        window.open = (address) => { window.shared.push(address); return {}; };
      },
      // The player goes to the other tab and comes back.
      back: (page) => page.evaluate(() => { window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus')); }),
    },
  ];
  for (const row of table) {
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, url, {
        test: { args: BASE_ARGS, script: toShare, files: { '/data/data.plist': base64(fixture('shop-funds.plist')) } },
        before: row.before,
      });
      await scriptEnd(page);
      await running(page, 'ShopScene');
      const start = Number(plistValues(readFileSync(fixture('shop-funds.plist'), 'utf8'))._miniFeverNum || 0);
      await row.back(page);
      await commands(page, 'wait 0.2\nbackground\nforeground');
      const shared = await page.evaluate(() => window.shared);
      if (shared.length !== 1) throw new Error(`${row.how}: shared ${JSON.stringify(shared)}`);
      if (row.how === 'new tab' && !shared[0].startsWith('https://twitter.com/intent/tweet?text=')) {
        throw new Error(`new tab: opened ${shared[0]}`);
      }
      expectEqual(`${row.how}: x3 boosts after the share`, (await saved(page))._miniFeverNum, start + 1);
    } finally {
      await context.close();
    }
  }
};

// The record screen's Twitter button clicked by a real mouse: the browser (no share sheet on this
// desktop) lets the click open the share address in a new tab, no pop-up blocker in the way.
cases['share-tab'] = async (browser, url) => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, url, {
      test: {
        args: BASE_ARGS,
        script: 'wait 8.5\ntap-node GameScene/178/180/RecordBtn\nwait 1\nexpect RecordScene\n',
        files: { '/data/data.plist': base64(fixture('record-visit.plist')) },
      },
    });
    await scriptEnd(page);
    const button = find(await nodes(page), (n) => n.name === 'TwitterBtn' && n.visible)[0];
    if (!button) throw new Error('no Twitter button on the record screen');
    // A new tab; the page's service worker, registered after the first frame, is none.
    const opened = new Promise((done) => {
      const seen = (t) => {
        if (t.type() !== 'page') return;
        context.off('targetcreated', seen);
        done(t.url());
      };
      context.on('targetcreated', seen);
    });
    const at = centreOnPage(await screen(page), button);
    await page.mouse.click(at.x, at.y);
    const address = await Promise.race([opened, new Promise((done) => setTimeout(() => done('no tab'), 10000))]);
    if (!address.startsWith('https://twitter.com/intent/tweet?text=')) throw new Error(`the click opened ${address}`);
  } finally {
    await context.close();
  }
};

// A browser that allows no sound before a first touch (the sound context starts suspended):
// the music waits, and the first click starts it.
cases.music = async (browser, url) => {
  const context = await browser.createBrowserContext();
  const suspended = () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  };
  try {
    const page = await openGame(context, url, { test: inTheOffice(), before: suspended });
    await scriptEnd(page);
    const before = await page.evaluate(() => ({ state: window.LOAN_OFFICE_TEST.module.loAudio.ctx.state, music: !!window.LOAN_OFFICE_TEST.module.loAudio.music }));
    expectEqual('sound before any touch', `${before.state} ${before.music}`, 'suspended false');
    await page.mouse.click(320, 40);  // the header: a touch that does nothing else
    await until(page, 'the music after the first click',
                () => window.LOAN_OFFICE_TEST.module.loAudio.ctx.state === 'running' && !!window.LOAN_OFFICE_TEST.module.loAudio.music, null, 10000);
  } finally {
    await context.close();
  }
};

// A phone in its browser (touch, 390 x 844, pixel ratio 3) and a desktop browser's landscape
// window (mouse), each showing the whole design with the scene going on around it, played by real
// input at design points mapped to page points through lo_screen().
cases.devices = async (browser, url, report) => {
  const table = [
    {
      name: 'phone',
      device: PHONE,
      buffer: '1170x2532',
      tap: (page, at) => page.touchscreen.tap(at.x, at.y),
    },
    {
      name: 'window',
      device: { viewport: { width: 1280, height: 720, deviceScaleFactor: 1 } },
      buffer: '1280x720',
      tap: (page, at) => page.mouse.click(at.x, at.y),
    },
  ];
  for (const row of table) {
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, url, {
        test: { ...inTheOffice(), files: { '/data/data.plist': base64(fixture('office-busy.plist')) } },
        device: row.device,
      });
      await scriptEnd(page);
      await running(page);
      const { width, height } = row.device.viewport;
      const buffer = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
      expectEqual(`${row.name}: drawing buffer`, buffer, row.buffer);

      const tapButton = find(await nodes(page), (n) => n.name === 'TapBtn' && n.visible)[0];
      if (!tapButton) throw new Error(`${row.name}: no telephone to tap`);
      const at = centreOnPage(await screen(page), tapButton);

      const taps = async () => {
        await commands(page, 'background\nforeground');
        return Number((await saved(page))._totalTaped);
      };
      const start = await taps();
      for (let i = 0; i < 5; ++i) await row.tap(page, at);
      await commands(page, 'wait 0.2');
      expectEqual(`${row.name}: taps counted from five touches`, (await taps()) - start, 5);

      if (row.device.viewport.hasTouch) {
        // Two fingers down together, lifted together: one touch of the telephone.
        const cdp = await page.createCDPSession();
        const finger = (id, dx) => ({ x: at.x + dx, y: at.y, id });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(1, 0)] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(1, 0), finger(2, 6)] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger(1, 0)] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await commands(page, 'wait 0.2');
        expectEqual('taps counted from a two-finger touch', (await taps()) - start, 6);

        // A swipe over the picture neither scrolls nor zooms the page.
        await page.touchscreen.touchStart(200, 700);
        await page.touchscreen.touchMove(200, 200);
        await page.touchscreen.touchEnd();
        const still = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
        expectEqual('page scroll and zoom after a swipe', still.join(','), '0,0,1');
      }

      // The browser's back button: the game's back key (the exit window), which closes again.
      await page.goBack({ timeout: 2000 }).catch(() => {});
      await until(page, 'the exit window', () => JSON.stringify(JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])))
        .includes('"tag":204'), null, 10000);
      await page.screenshot({ path: join(opt.out, `${row.name}-exit-window.png`) });
      await commands(page, 'tap-node GameScene/204/**/NoBtn\nexpect-not GameScene/204');
      await page.screenshot({ path: join(opt.out, `${row.name}-office.png`) });
      report[row.name] = `${buffer} drawing buffer for ${width}x${height} page points`;
    } finally {
      await context.close();
    }
  }
};

// The save code on a phone: real touches on the settings window's buttons put the code on the
// browser's clipboard and bring it back (the confirmation, yes, the office of the code's save
// and the state before kept beside it); a damaged code on the clipboard is refused.
cases['save-code'] = async (browser, url, report) => {
  const context = await browser.createBrowserContext();
  try {
    await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await openGame(context, url, {
      test: { ...inTheOffice(), files: { '/data/data.plist': base64(fixture('office-busy.plist')) } },
      device: PHONE,
    });
    await scriptEnd(page);
    await running(page);
    const shown = (name) => until(page, name, (n) => JSON.stringify(JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])))
      .includes(`"name":"${n}"`), name, 10000);
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());

    await commands(page, 'tap-node GameScene/96/SettingBtn');
    await touchNode(page, 'SaveExportBtn');
    await shown('SaveMessage');
    const code = await clipboard();
    if (!/^LO1-[A-Za-z0-9_-]+$/.test(code)) throw new Error(`the clipboard holds ${JSON.stringify(code.slice(0, 40))}`);
    report.code = `${code.length} characters for the busy office`;
    await page.screenshot({ path: join(opt.out, 'save-code-exported.web.png') });

    // Played on after the export, then brought back: the taps since are undone.
    await commands(page, 'tap-node GameScene/193/**/OkBtn\nrepeat 5 tap-node **/TapBtn\ntap-node GameScene/96/SettingBtn');
    await touchNode(page, 'SaveImportBtn');
    await shown('YesBtn');
    await commands(page, 'expect GameScene/193/**/text=2,500回');
    await page.screenshot({ path: join(opt.out, 'save-code-import.web.png') });
    await touchNode(page, 'YesBtn');
    await until(page, 'the office again', () => !JSON.stringify(JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], [])))
      .includes('"tag":193'), null, 10000);
    await commands(page, 'background\nforeground');
    expectEqual('taps after the import', (await saved(page))._totalTaped, 2500);
    const kept = await page.evaluate(() => window.LOAN_OFFICE_TEST.module.FS.readdir('/data').filter((f) => /^data-\d{8}-\d{6}\.plist$/.test(f)));
    expectEqual('copies kept', kept.length, 1);
    expectEqual('taps in the copy kept', plistValues(await page.evaluate((f) => new TextDecoder()
      .decode(window.LOAN_OFFICE_TEST.module.FS.readFile(`/data/${f}`)), kept[0]))._totalTaped, 2505);

    // A damaged code on the clipboard: said, and nothing taken.
    await page.evaluate((c) => navigator.clipboard.writeText(c), code.slice(0, -5));
    await commands(page, 'tap-node GameScene/96/SettingBtn');
    await touchNode(page, 'SaveImportBtn');
    await shown('SaveMessage');
    const said = find(await nodes(page), (n) => n.name === 'SaveMessage')[0];
    if (!said || !said.text.startsWith('存档代码已损坏或不完整。')) throw new Error(`the refusal says ${said && said.text}`);
    await page.screenshot({ path: join(opt.out, 'save-code-refused.web.png') });
  } finally {
    await context.close();
  }
};

// Both copies of the save unreadable, on a phone: the window offers the damaged files, and each
// touch of 下载损坏的文件 downloads the next one, its bytes exactly those placed (a torn file with
// bytes that are no text, and another program's dictionary) under the name the window gives.
cases.download = async (browser, url, report) => {
  const folder = mkdtempSync(join(tmpdir(), 'lo-downloads-'));
  const context = await browser.createBrowserContext();
  const cdp = await browser.target().createCDPSession();
  try {
    const placed = {
      'data.plist': Buffer.concat([Buffer.from('<plist><dict><key>_money</key><integer>12'), Buffer.from([0, 0xff, 0xfe, 0x80, 10])]),
      'data.plist.bak': Buffer.from('<plist version="1.0"><dict><key>score</key><integer>7</integer></dict></plist>'),
    };
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, browserContextId: context.id, eventsEnabled: true });
    // Each download's end: completed or canceled.
    const ends = [];
    cdp.on('Browser.downloadWillBegin', (e) => remember(`download of ${e.suggestedFilename} begins`));
    cdp.on('Browser.downloadProgress', (e) => { if (e.state !== 'inProgress') ends.push(e.state); });
    const page = await openGame(context, url, {
      test: {
        args: BASE_ARGS,
        script: 'wait 12\nexpect **/DownloadDamagedBtn\n',
        files: Object.fromEntries(Object.entries(placed).map(([name, bytes]) => [`/data/${name}`, bytes.toString('base64')])),
      },
      device: PHONE,
    });
    await scriptEnd(page);
    // The files the window names, in its order: the save's, then the backup copy's.
    const kept = find(await nodes(page), (n) => n.name === 'KeptFiles')[0].text.split('\n');
    expectEqual('the kept files', kept.map((f) => f.replace(/\.damaged-\d+$/, '')).join(' '), 'data.plist data.plist.bak');
    for (let k = 0; k < kept.length; ++k) {
      await touchNode(page, 'DownloadDamagedBtn');
      for (const deadline = Date.now() + 10000; ends.length <= k && Date.now() < deadline;) await new Promise((r) => setTimeout(r, 100));
      expectEqual(`the download of ${kept[k]}`, ends[k] || 'none', 'completed');
      const file = join(folder, kept[k]);
      if (!existsSync(file)) throw new Error(`no ${kept[k]} among the downloads: ${readdirSync(folder).join(' ')}`);
      const want = placed[kept[k].replace(/\.damaged-\d+$/, '')];
      if (!readFileSync(file).equals(want)) throw new Error(`${kept[k]}: the download's bytes differ from the damaged file's`);
    }
    const note = find(await nodes(page), (n) => n.name === 'TakeOutNote')[0];
    if (!note || !note.text.startsWith(`已下载：${kept[kept.length - 1]}`)) throw new Error(`the window says ${note && note.text}`);
    await page.screenshot({ path: join(opt.out, 'unreadable-save-downloaded.web.png') });
    report.downloads = kept.map((f) => `${f} (${readFileSync(join(folder, f)).length} bytes)`).join(', ');
  } finally {
    await cdp.detach();
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
};

// A new build on the server: the open game keeps its build; the next visit takes the new one
// whole (its files only, the old copy gone).
cases.update = async (browser, url, report) => {
  const copy = mkdtempSync(join(tmpdir(), 'lo-web-'));
  cpSync(opt.web, copy, { recursive: true, preserveTimestamps: true });
  const server = createServer(copy);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, `http://127.0.0.1:${server.address().port}/`, { test: inTheOffice() });
    const seen = async () => {
      await running(page);
      return page.evaluate(async () => ({
        build: window.LOAN_OFFICE_TEST.page.build,
        caches: await caches.keys(),
        files: performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.includes('?v=')),
      }));
    };
    const first = await seen();
    await offlineReady(page);

    appendFileSync(join(copy, 'loan-office.js'), '\n// the next build\n');
    const stamp = spawnSync(process.execPath, [join(opt.repo, 'web/build-page.mjs'), '--out', copy], { encoding: 'utf8' });
    if (stamp.status !== 0) throw new Error(`build-page: ${stamp.stderr}`);
    const next = /build (\w+)/.exec(stamp.stdout)[1];

    await page.reload({ waitUntil: 'domcontentloaded' });
    const during = await seen();
    expectEqual('the build of the visit while the next one installs', during.build, first.build);
    // Installed beside the running one (waiting), or already in its place.
    await until(page, 'the next build installed', async (n) => {
      const reg = await navigator.serviceWorker.getRegistration();
      return reg && !reg.installing && (reg.waiting || (await caches.keys()).join(' ') === `loan-office-${n}`);
    }, next);
    await page.reload({ waitUntil: 'domcontentloaded' });
    const after = await seen();
    expectEqual('the build of the next visit', after.build, next);
    expectEqual('the kept copies', after.caches.join(' '), `loan-office-${next}`);
    const mixed = after.files.filter((f) => !f.endsWith(`?v=${next}`));
    if (mixed.length || !after.files.length) throw new Error(`files of another build: ${mixed.join(' ')}`);
    report.builds = `${first.build} -> ${next}`;
  } finally {
    await context.close();
    server.close();
    rmSync(copy, { recursive: true, force: true });
  }
};

// Compares two PNGs in the browser: mean difference per channel (0..255), share of pixels off by
// more than 16 in any channel, and a picture of where they differ.
async function compare(browser, a, b, diffPath) {
  const page = await browser.newPage();
  try {
    const result = await page.evaluate(async (x, y) => {
      const load = async (b64) => createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const [p, q] = [await load(x), await load(y)];
      if (p.width !== q.width || p.height !== q.height) return { size: [p.width, p.height, q.width, q.height] };
      const pixels = (img) => {
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [m, n] = [pixels(p), pixels(q)];
      const out = new ImageData(p.width, p.height);
      let sum = 0; let off = 0;
      for (let i = 0; i < m.data.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(m.data[i + k] - n.data[i + k]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 16) ++off;
        out.data[i] = worst > 16 ? 255 : worst * 8; out.data[i + 1] = n.data[i + 1] / 3; out.data[i + 2] = n.data[i + 2] / 3; out.data[i + 3] = 255;
      }
      const c = new OffscreenCanvas(p.width, p.height);
      c.getContext('2d').putImageData(out, 0, 0);
      const diff = await c.convertToBlob({ type: 'image/png' });
      const bytes = new Uint8Array(await diff.arrayBuffer());
      let bin = '';
      for (let i = 0; i < bytes.length; i += 8192) bin += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return { mean: sum / (m.data.length / 4 * 3), off: off / (m.data.length / 4), diff: btoa(bin) };
    }, a.toString('base64'), b.toString('base64'));
    if (result.size) throw new Error(`sizes differ: ${result.size.join(' ')}`);
    writeFileSync(diffPath, Buffer.from(result.diff, 'base64'));
    return result;
  } finally {
    await page.close();
  }
}

cases.screens = async (browser, url, report) => {
  const table = [
    { script: 'office-screens.play', save: 'office-busy.plist' },
    { script: 'shop-screens.play', save: 'shop-funds.plist' },
    { script: 'record-screens.play', save: 'record-visit.plist' },
    // Sixteen hours after the save was made: the report of the time away, then the login bonus.
    { script: 'office-absence.play', save: 'office-busy.plist', now: String(Number(NOW) + 16 * 3600) },
  ];
  const worst = { mean: 0, off: 0 };
  for (const row of table) {
    const text = play(row.script);
    const shots = [...text.matchAll(/^screenshot\s+(\S+)/gm)].map((m) => m[1]);

    // The desktop's headless run.
    const folder = mkdtempSync(join(tmpdir(), 'lo-desktop-'));
    copyFileSync(fixture(row.save), join(folder, 'data.plist'));
    const now = row.now || NOW;
    const run = spawnSync(opt.desktop, ['--headless', '--now', now, '--seed', '1', '--data-dir', '.',
                                        '--play', join(opt.repo, 'tests/play', row.script)],
                          { cwd: folder, env: { ...process.env, TZ: 'UTC' }, encoding: 'utf8', timeout: SCRIPT_TIMEOUT });
    if (run.status !== 0) throw new Error(`desktop ${row.script}: exit ${run.status} ${run.error || ''}\n${(run.stderr || '').slice(-2000)}`);

    // The browser's run of the same script on the same save.
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, url, {
        test: { args: ['--now', now, '--seed', '1'], script: text, files: { '/data/data.plist': base64(fixture(row.save)) } },
      });
      await scriptEnd(page);
      for (const shot of shots) {
        const web = Buffer.from(await page.evaluate((f) => {
          const bytes = window.LOAN_OFFICE_TEST.module.FS.readFile(f);
          let bin = '';
          for (let i = 0; i < bytes.length; i += 8192) bin += String.fromCharCode(...bytes.subarray(i, i + 8192));
          return btoa(bin);
        }, shot), 'base64');
        const desktop = readFileSync(join(folder, shot));
        const stem = shot.replace(/\.png$/, '');
        writeFileSync(join(opt.out, `${stem}.web.png`), web);
        writeFileSync(join(opt.out, `${stem}.desktop.png`), desktop);
        const d = await compare(browser, web, desktop, join(opt.out, `${stem}.diff.png`));
        report[stem] = `mean ${d.mean.toFixed(2)}/255, ${(100 * d.off).toFixed(2)} % of pixels off by more than 16`;
        worst.mean = Math.max(worst.mean, d.mean);
        worst.off = Math.max(worst.off, d.off);
        // The same screen: a wrong picture (another screen, a missing window, garbage) is far
        // above this; font rasterising and filtering differences are far below.
        if (d.off > 0.10) throw new Error(`${shot}: ${report[stem]} (see ${opt.out}; is build/web older than the desktop build? \`make web\`)`);
      }
    } finally {
      await context.close();
      rmSync(folder, { recursive: true, force: true });
    }
  }
  report.worst = `mean ${worst.mean.toFixed(2)}/255, ${(100 * worst.off).toFixed(2)} % off`;
};

// --- The run ------------------------------------------------------------------------------------

async function main() {
  const chosen = opt.only ? opt.only.split(',') : Object.keys(cases);
  if (chosen.includes('screens') && !(opt.desktop && existsSync(opt.desktop))) throw new Error('--desktop names no program');

  const run = await startBrowser(opt.web, opt.chromium);
  const { browser, url } = run;
  opt.web = run.web;
  let failed = 0;
  try {
    for (const name of chosen) {
      if (!cases[name]) throw new Error(`no case ${name}`);
      const report = {};
      const started = Date.now();
      recent.length = 0;
      try {
        await cases[name](browser, url, report);
        console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name}: ${e.message}`);
        if (recent.length) console.log(`  the pages' last lines:\n    ${recent.join('\n    ')}`);
      }
      for (const [k, v] of Object.entries(report)) console.log(`  ${k}: ${v}`);
    }
  } finally {
    await run.close();
  }
  console.log(`pictures in ${opt.out}`);
  return failed ? 1 : 0;
}

runToExit(main, WHOLE_RUN_TIMEOUT);

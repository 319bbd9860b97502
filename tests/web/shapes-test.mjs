// Every screen on the screens people play on, in Chromium's phone emulation (touch): phones,
// tablets and a desktop window, portrait and landscape, two with a notch's and a home bar's insets
// (given through the page's test hook). On each shape one page visits the office, the door, the
// settings and exit windows, the shop's top and its upgrades and the records, and a second page a
// first start's tutorial window; on each screen:
//   - every enabled button a player can press (under a window, only the window's) lies inside
//     the canvas and clear of the insets, mapped from lo_nodes() to the page through lo_screen();
//   - a finger put down at its centre presses it (then the touch is cancelled, nothing happens);
//   - no border of the picture (the page's screenshot) shows a run of bare black.
// Then a phone turned from 390 x 844 to 844 x 390 and back: the screen is laid out anew by the
// first frame after the page changes shape, as the page built at that shape lays it out.
// Pictures of every screen go to --out as shape-WxH-SCREEN.png. Usage:
//   node tests/web/shapes-test.mjs --web build/web --repo . --out build/test/tests/web/pictures [--only 844x390]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  centreOnPage, commands, expectEqual, find, nodes, openGame, phone, recent, screen, scriptEnd,
  runToExit, startBrowser, testOptions,
} from './game-page.mjs';

const ARGS = ['--now', '1767603600', '--seed', '1'];
const WHOLE_RUN_TIMEOUT = 600000;
const BLACK_RUN = 12;  // device pixels of pure black in a row along an edge that make a gap in the art

const opt = testOptions(process.argv.slice(2), 'loan-office-shapes-test');
const save = (name) => readFileSync(join(opt.repo, 'tests/fixtures/saves', name)).toString('base64');

// Phones (pixel ratio 2 to keep the pictures small; the layout is the same at 3), tablets and a
// desktop window; insets in CSS pixels: top, right, bottom, left.
const SHAPES = [
  [360, 800], [390, 844], [412, 915], [430, 932], [375, 667], [768, 1024], [820, 1180], [844, 390], [1280, 720],
  [390, 844, [47, 0, 34, 0]],   // a notch above, the home bar below
  [844, 390, [0, 47, 21, 47]],  // the same phone turned
].map(([width, height, insets]) => {
  const device = phone(width, height);
  // The window: not a phone, a pixel a CSS pixel, a touch screen all the same.
  device.viewport = { ...device.viewport, deviceScaleFactor: width >= 1280 ? 1 : 2, isMobile: width < 1280 };
  return { width, height, insets, device, name: `${width}x${height}${insets ? '-insets' : ''}` };
});

// The screens of one page, in order: how to get there from the screen before.
const OFFICE_VISIT = [
  { screen: 'office', enter: '' },
  // The first door comes a minute after the office opens; left alone it runs out.
  { screen: 'door', enter: 'wait 61\nexpect GameScene/183', leave: 'wait 32' },
  { screen: 'settings', enter: 'tap-node GameScene/96/SettingBtn\nwait 0.5\nexpect GameScene/193', leave: 'tap-node GameScene/193/**/CloseBtn\nwait 0.5' },
  { screen: 'exit', enter: 'key back\nwait 0.5\nexpect GameScene/204', leave: 'tap-node GameScene/204/**/NoBtn\nwait 0.5' },
  { screen: 'shop', enter: 'tap-node **/SpartBtn\nwait 1\nexpect ShopScene' },
  { screen: 'shop-upgrades', enter: 'wheel 320 500 -40\nwait 1' },
  { screen: 'records', enter: 'tap-node **/RecordBtn\nwait 1\nexpect RecordScene' },
];
// A first start: the opening, the first story skipped, the telephone step's window.
const TUTORIAL_VISIT = [
  { screen: 'tutorial', enter: 'tap-node GameScene/194/SkipMenu/SkipBtn\nwait 0.5\nexpect GameScene/193' },
];

const inside = (box, rect, e = 0.5) => box[0] >= rect[0] - e && box[1] >= rect[1] - e &&
  box[0] + box[2] <= rect[0] + rect[2] + e && box[1] + box[3] <= rect[1] + rect[3] + e;
const containsPoint = (rect, x, y) => x >= rect[0] && y >= rect[1] && x <= rect[0] + rect[2] && y <= rect[1] + rect[3];

// The buttons a player can press now: enabled and shown, under the top-most window (the layer
// over the whole canvas that takes every touch) when one is open, each with whether its centre is inside the scroll
// views that hold it (a row half scrolled out takes touches only on its shown half).
function pressable(tree) {
  let top = tree;
  find(tree, (n) => {
    if (n.visible && n.fillsScreen) top = n;
    return false;
  });
  const out = [];
  const walk = (n, clip) => {
    if (!n.visible) return;
    if (n.enabled) {
      const cx = n.box[0] + n.box[2] / 2, cy = n.box[1] + n.box[3] / 2;
      out.push({ node: n, touchable: clip.every((r) => containsPoint(r, cx, cy)) });
    }
    const inner = n.class === 'ScrollView' ? clip.concat([n.box]) : clip;
    for (const c of n.children || []) walk(c, inner);
  };
  walk(top, []);
  return out;
}

// The same node in a later tree: shown, with the same class, tag, name and box.
const sameNode = (a) => (b) => b.visible && b.class === a.class && b.tag === a.tag && b.name === a.name &&
  b.box.every((v, i) => Math.abs(v - a.box[i]) < 0.01);

// Longest runs of pure black along the four borders of a PNG, in device pixels, read in the page.
async function blackRuns(page, png) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const { data } = g.getImageData(0, 0, img.width, img.height);
    const black = (x, y) => {
      const i = (y * img.width + x) * 4;
      return data[i] <= 2 && data[i + 1] <= 2 && data[i + 2] <= 2;
    };
    const run = (n, at) => {
      let r = 0, longest = 0;
      for (let k = 0; k < n; ++k) {
        r = at(k) ? r + 1 : 0;
        longest = Math.max(longest, r);
      }
      return longest;
    };
    const w = img.width, h = img.height;
    return {
      top: run(w, (k) => black(k, 0)), bottom: run(w, (k) => black(k, h - 1)),
      left: run(h, (k) => black(0, k)), right: run(h, (k) => black(w - 1, k)),
    };
  }, png.toString('base64'));
}

// Checks the screen on show; the faults go to `faults`.
async function checkScreen(page, cdp, shape, screenName, faults) {
  const where = `${shape.name} ${screenName}`;
  const s = await screen(page);
  expectEqual(`${where}: canvas`, s.frame.join('x'), `${Math.round(shape.width * shape.device.viewport.deviceScaleFactor)}x${Math.round(shape.height * shape.device.viewport.deviceScaleFactor)}`);
  if (shape.insets) expectEqual(`${where}: insets (CSS pixels)`, s.insets.map((v) => Math.round(v / (s.frame[0] / s.css[0]))).join(','), shape.insets.join(','));
  const tree = await nodes(page);
  const buttons = pressable(tree);
  if (!buttons.length && screenName !== 'door') faults.push(`${where}: no button to press`);
  for (const { node, touchable } of buttons) {
    const label = `${where}: ${node.name || node.class} (tag ${node.tag}) at [${node.box.map((v) => v.toFixed(1)).join(', ')}]`;
    if (!inside(node.box, s.safe)) faults.push(`${label} is not inside the safe area [${s.safe.map((v) => v.toFixed(1)).join(', ')}]`);
    if (!touchable) continue;
    const at = centreOnPage(s, node);
    if (at.x < 0 || at.y < 0 || at.x > shape.width || at.y > shape.height) faults.push(`${label} lies off the page at ${at.x}, ${at.y}`);
    const point = [{ x: at.x, y: at.y, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    const pressed = find(await nodes(page), sameNode(node))[0];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    if (!pressed || !pressed.pressed) faults.push(`${label}: a touch at its centre (${at.x.toFixed(1)}, ${at.y.toFixed(1)}) does not press it`);
  }
  const png = await page.screenshot({ path: join(opt.out, `shape-${shape.name}-${screenName}.png`) });
  const runs = await blackRuns(page, png);
  for (const [edge, run] of Object.entries(runs)) {
    if (run >= BLACK_RUN) faults.push(`${where}: ${run} black pixels in a row along the ${edge} edge`);
  }
  return { screen: s, tree };
}

async function visit(browser, url, shape, test, steps, faults, seen) {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, url, { test: { args: ARGS, ...test, safeArea: shape.insets }, device: shape.device });
    await scriptEnd(page);
    const cdp = await page.createCDPSession();
    for (const step of steps) {
      if (step.enter) await commands(page, step.enter);
      seen[step.screen] = await checkScreen(page, cdp, shape, step.screen, faults);
      if (step.leave) await commands(page, step.leave);
    }
  } finally {
    await context.close();
  }
}

// The screen's layout: the nodes of the top three levels under the scene (the screen's layer,
// what it places, their parts), by their path of classes, tags and names; not the walking debtors
// and a tap's flying figures (tags 9 and 109), nor labels (a counting balance changes their width).
function layout(tree) {
  const out = new Map();
  const walk = (n, path, depth) => {
    if (n.tag === 9 || n.tag === 109 || /Label$/.test(n.class)) return;
    const key = `${path}/${n.class}:${n.tag}:${n.name}`;
    let k = key;
    for (let i = 2; out.has(k); ++i) k = `${key}#${i}`;
    out.set(k, n);
    if (depth < 3) for (const c of n.children || []) walk(c, k, depth + 1);
  };
  walk(tree, '', 0);
  return out;
}

function compareLayouts(what, got, want, faults) {
  const a = layout(got), b = layout(want);
  for (const [k, n] of b) {
    const m = a.get(k);
    if (!m) faults.push(`${what}: no ${k}`);
    else if (m.visible !== n.visible || m.box.some((v, i) => Math.abs(v - n.box[i]) > 0.05)) {
      faults.push(`${what}: ${k} at [${m.box.join(', ')}] (${m.visible ? 'shown' : 'hidden'}), built anew at [${n.box.join(', ')}] (${n.visible ? 'shown' : 'hidden'})`);
    }
  }
  if (a.size !== b.size) faults.push(`${what}: ${a.size} nodes, built anew ${b.size}`);
}

// A phone turned and turned back: the first frame after each turn shows the new layout, node for
// node where the page opened at that shape has it, with every button inside and pressable.
async function rotation(browser, url, fresh, faults, report) {
  const portrait = SHAPES.find((s) => s.name === '390x844');
  const landscape = SHAPES.find((s) => s.name === '844x390');
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, url, { test: { args: ARGS, ...OFFICE_TEST }, device: portrait.device });
    await scriptEnd(page);
    const cdp = await page.createCDPSession();
    const first = await nodes(page);
    for (const [shape, want] of [[landscape, fresh[landscape.name]?.office?.tree], [portrait, first]]) {
      // The engine's live frames from the page's resize event to the first one whose screen has
      // the new size.
      await page.evaluate((v) => {
        window.turned = new Promise((done) => {
          const live = () => JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_frame_stats', 'string', [], [])).frames;
          addEventListener('resize', () => {
            const at = live();
            const look = () => {
              const s = JSON.parse(window.LOAN_OFFICE_TEST.module.ccall('lo_screen', 'string', [], []));
              if (s.css[0] === v.width && s.css[1] === v.height) done({ frames: live() - at, tree: window.LOAN_OFFICE_TEST.module.ccall('lo_nodes', 'string', [], []) });
              else requestAnimationFrame(look);
            };
            look();
          }, { once: true });
        });
      }, shape.device.viewport);
      await page.setViewport(shape.device.viewport);
      const turned = await page.evaluate(() => window.turned);
      const where = `turned to ${shape.name}`;
      report[where] = `laid out by live frame ${turned.frames} after the resize event`;
      if (turned.frames > 1) faults.push(`${where}: the screen was laid out anew only ${turned.frames} frames after the resize`);
      if (want) compareLayouts(where, JSON.parse(turned.tree), want, faults);
      else faults.push(`${where}: no page opened at that shape to compare with (run it with --only ${shape.name},rotation)`);
      await checkScreen(page, cdp, shape, `turned-${shape.name}`, faults);
    }
  } finally {
    await context.close();
  }
}

const OFFICE_TEST = { script: 'wait 9\nexpect GameScene\n', files: { '/data/data.plist': save('office-quiet.plist') } };

async function main() {
  // The rotation compares with the pages opened at its two shapes.
  const chosen = SHAPES.filter((s) => !opt.only || opt.only.split(',').includes(s.name) ||
    (opt.only.split(',').includes('rotation') && ['390x844', '844x390'].includes(s.name)));
  const run = await startBrowser(opt.web, opt.chromium);
  const faults = [];
  const fresh = {};
  const report = {};
  try {
    for (const shape of chosen) {
      const started = Date.now();
      const before = faults.length;
      recent.length = 0;
      const seen = {};
      try {
        await visit(run.browser, run.url, shape, OFFICE_TEST, OFFICE_VISIT, faults, seen);
        await visit(run.browser, run.url, shape, { script: 'wait 22\nexpect GameScene/194\n' }, TUTORIAL_VISIT, faults, seen);
      } catch (e) {
        faults.push(`${shape.name}: ${e.message}`);
        if (recent.length) console.log(`  the pages' last lines:\n    ${recent.join('\n    ')}`);
      }
      fresh[shape.name] = seen;
      console.log(`${faults.length === before ? 'ok' : 'FAIL'} ${shape.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      for (const f of faults.slice(before)) console.log(`  ${f}`);
    }
    if (!opt.only || opt.only.split(',').includes('rotation')) {
      const before = faults.length;
      try {
        await rotation(run.browser, run.url, fresh, faults, report);
      } catch (e) {
        faults.push(`rotation: ${e.message}`);
      }
      console.log(`${faults.length === before ? 'ok' : 'FAIL'} rotation`);
      for (const f of faults.slice(before)) console.log(`  ${f}`);
      for (const [k, v] of Object.entries(report)) console.log(`  ${k}: ${v}`);
    }
  } finally {
    await run.close();
  }
  console.log(`pictures in ${opt.out}`);
  return faults.length ? 1 : 0;
}

runToExit(main, WHOLE_RUN_TIMEOUT);

// The main thread's long tasks of a first visit, each with the functions it spent its time in
// (run by hand, never a test): Chromium's performance trace with its sampling profiler, taken
// through the DevTools protocol while the page loads and shows its first screens.
//   node bench/web/trace.mjs [--web build/web] [--seconds 8] [--over 12.5] [--slowdown 4]
//                            [--chromium /usr/bin/chromium] [--out build/trace.json]
//   node bench/web/trace.mjs --trace build/lighthouse/lighthouse-1.trace.json   (a trace taken before)
// The tasks are the browser's own, unthrottled, on this machine; a task longer than --over
// milliseconds is listed, with its length times --slowdown beside it: Lighthouse's simulated
// phone counts each task that many times as long, and the part of one past 50 ms as blocking.
// The module's own function names show when it was linked with --profiling-funcs.
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(repo, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { createServer } = await import(join(repo, 'web/serve.mjs'));

const opt = { web: join(repo, 'build/web'), seconds: '8', over: '12.5', slowdown: '4', chromium: '/usr/bin/chromium', out: '', trace: '' };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!(name in opt) || i + 1 >= argv.length) {
    console.error('usage: node bench/web/trace.mjs [--web DIR] [--seconds S] [--over MS] [--slowdown N] [--chromium PATH] [--out FILE] [--trace FILE]');
    process.exit(2);
  }
  opt[name] = argv[i + 1];
}

// A trace of the page's load: taken now, or read from a file.
async function takeTrace() {
const server = createServer(opt.web);
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: opt.chromium, headless: true, args });
const page = await browser.newPage();
await page.setViewport({ width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true });
await page.tracing.start({ categories: [
  '-*', 'toplevel', 'v8.execute', 'blink.user_timing', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
  'disabled-by-default-v8.cpu_profiler',
] });
await page.goto(url);
await page.waitForFunction(() => performance.getEntriesByName('loan-office-first-frame').length > 0, { timeout: 120000 });
const firstFrame = await page.evaluate(() => performance.getEntriesByName('loan-office-first-frame')[0].startTime);
console.log(`first frame at ${firstFrame.toFixed(0)} ms`);
await new Promise((done) => setTimeout(done, Number(opt.seconds) * 1000));
const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
await browser.close();
server.close();
if (opt.out) writeFileSync(opt.out, JSON.stringify(trace));
return trace;
}
const trace = opt.trace ? JSON.parse(readFileSync(opt.trace, 'utf8')) : await takeTrace();

// --- The page's main thread ---------------------------------------------------------------------
const events = trace.traceEvents || trace;
const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
  events.some((n) => n.pid === e.pid && n.name === 'navigationStart'));
const onMain = (e) => e.pid === main.pid && e.tid === main.tid;
const navigation = events.filter((e) => onMain(e) && e.name === 'navigationStart').map((e) => e.ts).sort((a, b) => a - b)[0];
const tasks = events.filter((e) => onMain(e) && e.name === 'RunTask' && e.ph === 'X');

// --- The sampling profiler's samples on that thread ------------------------------------------------
// The profile of the main thread is the one started on it; its chunks carry its id.
const nodes = new Map();
const samples = [];
const profile0 = events.find((e) => onMain(e) && e.name === 'Profile');
const mine = (e) => profile0 && e.pid === main.pid && e.id === profile0.id;
let at = profile0 ? profile0.args.data.startTime : 0;
for (const e of events.filter((x) => x.name === 'ProfileChunk' && mine(x))) {
  const data = e.args.data || {};
  const profile = data.cpuProfile || {};
  for (const n of profile.nodes || []) nodes.set(n.id, n);
  const deltas = data.timeDeltas || [];
  (profile.samples || []).forEach((id, i) => {
    at += deltas[i] || 0;
    samples.push({ id, ts: at });
  });
}
const nameOf = (n) => {
  const f = n.callFrame;
  const where = f.url ? f.url.replace(/^.*\//, '').replace(/\?.*$/, '') : '';
  return `${f.functionName || '(anonymous)'}${where ? ` ${where}` : ''}`;
};
// The functions a task spent its samples in: where each sample was (self) and every function on
// its stack (total).
function profileOf(task) {
  const self = new Map();
  const total = new Map();
  let count = 0;
  for (const s of samples) {
    if (s.ts < task.ts || s.ts > task.ts + task.dur) continue;
    let node = nodes.get(s.id);
    if (!node || ['(idle)', '(program)', '(garbage collector)', '(root)'].includes(node.callFrame.functionName) && !node.parent) continue;
    ++count;
    const leaf = nameOf(node);
    self.set(leaf, (self.get(leaf) || 0) + 1);
    const seen = new Set();
    for (; node; node = nodes.get(node.parent)) {
      const name = nameOf(node);
      if (seen.has(name) || name.startsWith('(root)')) continue;
      seen.add(name);
      total.set(name, (total.get(name) || 0) + 1);
    }
  }
  const top = (m, n) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, n);
  return { count, self: top(self, 6), total: top(total, 14) };
}

const over = Number(opt.over) * 1000;
const slowdown = Number(opt.slowdown);
const long = tasks.filter((t) => t.dur >= over).sort((a, b) => a.ts - b.ts);
const ms = (us) => (us / 1000).toFixed(1);
console.log(`${tasks.length} tasks on the main thread, ` +
            `${long.length} of ${opt.over} ms or more (${(Number(opt.over) * slowdown).toFixed(0)} ms and more on the simulated phone)`);
let blocking = 0;
for (const t of long) {
  const simulated = (t.dur / 1000) * slowdown;
  blocking += Math.max(0, simulated - 50);
  console.log(`\n${ms(t.dur).padStart(6)} ms at ${ms(t.ts - navigation).padStart(7)} ms (x${slowdown}: ${simulated.toFixed(0)} ms)`);
  const p = profileOf(t);
  if (!p.count) continue;
  console.log(`  self:  ${p.self.map(([n, c]) => `${n} ${Math.round((100 * c) / p.count)}%`).join(', ')}`);
  console.log(`  total: ${p.total.map(([n, c]) => `${n} ${Math.round((100 * c) / p.count)}%`).join(', ')}`);
}
console.log(`\nblocking past 50 ms at x${slowdown}, these tasks: ${blocking.toFixed(0)} ms`);

// Lighthouse's mobile audit of the web build, a phone's first visit (run by hand, never a test):
// the performance score, Total Blocking Time, Time to Interactive, Speed Index, the paints, the
// bytes transferred, and the main thread's longest tasks, as the median of a few runs.
//   (cd bench/web && npm ci)     # once: Lighthouse 12.2.3, pinned in package-lock.json
//   node bench/web/lighthouse.mjs [--web build/web] [--runs 3] [--chromium /usr/bin/chromium]
//                                 [--out build/lighthouse]
// Each run's whole report goes to --out as JSON. The build is served by web/serve.mjs on loopback,
// as `make serve` serves it; Lighthouse throttles the network and the processor itself (its
// simulated slow phone).
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const opt = { web: join(repo, 'build/web'), runs: '3', chromium: '/usr/bin/chromium', out: join(repo, 'build/lighthouse') };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!(name in opt) || i + 1 >= argv.length) {
    console.error('usage: node bench/web/lighthouse.mjs [--web DIR] [--runs N] [--chromium PATH] [--out DIR]');
    process.exit(2);
  }
  opt[name] = argv[i + 1];
}
if (!existsSync(join(here, 'node_modules/lighthouse/package.json'))) {
  console.error('lighthouse: Lighthouse is not installed here: run (cd bench/web && npm ci)');
  process.exit(1);
}
if (!existsSync(join(opt.web, 'index.html'))) {
  console.error(`lighthouse: ${opt.web}/index.html is missing: run \`make web\` first`);
  process.exit(1);
}
const require = createRequire(join(here, 'package.json'));
const { default: lighthouse } = await import(require.resolve('lighthouse'));
const chromeLauncher = await import(require.resolve('chrome-launcher'));
const { createServer } = await import(join(repo, 'web/serve.mjs'));

const server = createServer(opt.web);
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;
mkdirSync(opt.out, { recursive: true });

const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

const runs = [];
for (let run = 1; run <= Number(opt.runs); ++run) {
  const chrome = await chromeLauncher.launch({ chromePath: opt.chromium, chromeFlags: flags });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: ['performance'] });
    const lhr = result.lhr;
    writeFileSync(join(opt.out, `lighthouse-${run}.json`), result.report);
    // The run's performance trace, for bench/web/trace.mjs --trace.
    if (result.artifacts && result.artifacts.Trace) writeFileSync(join(opt.out, `lighthouse-${run}.trace.json`), JSON.stringify(result.artifacts.Trace));
    const audit = (id) => lhr.audits[id] || {};
    const value = (id) => audit(id).numericValue;
    const longTasks = ((audit('long-tasks').details || {}).items || [])
      .map((t) => ({ url: t.url, start: t.startTime, ms: t.duration }));
    const scripts = ((audit('bootup-time').details || {}).items || [])
      .map((s) => ({ url: s.url, ms: s.scripting }));
    runs.push({
      score: Math.round(100 * lhr.categories.performance.score),
      tbt: value('total-blocking-time'), tti: value('interactive'), si: value('speed-index'),
      fcp: value('first-contentful-paint'), lcp: value('largest-contentful-paint'),
      bytes: value('total-byte-weight'), mainThread: value('mainthread-work-breakdown'),
      longTasks, scripts, warnings: lhr.runWarnings || [],
    });
    const r = runs[runs.length - 1];
    console.log(`run ${run}: performance ${r.score}, TBT ${r.tbt.toFixed(0)} ms, TTI ${(r.tti / 1000).toFixed(2)} s, ` +
                `SI ${(r.si / 1000).toFixed(2)} s, FCP ${(r.fcp / 1000).toFixed(2)} s, LCP ${(r.lcp / 1000).toFixed(2)} s, ` +
                `${(r.bytes / 1048576).toFixed(2)} MB transferred, main thread ${(r.mainThread / 1000).toFixed(2)} s`);
  } finally {
    await chrome.kill();
  }
}
server.close();

// The run of the median score, with its detail.
const median = [...runs].sort((a, b) => a.score - b.score || a.tbt - b.tbt)[Math.floor(runs.length / 2)];
console.log(`\nmedian run: performance ${median.score}, Total Blocking Time ${median.tbt.toFixed(0)} ms, ` +
            `Time to Interactive ${(median.tti / 1000).toFixed(2)} s, Speed Index ${(median.si / 1000).toFixed(2)} s`);
console.log('script time on the main thread (simulated phone):');
for (const s of median.scripts) console.log(`  ${s.ms.toFixed(0).padStart(6)} ms  ${s.url}`);
console.log('long tasks (simulated phone):');
for (const t of median.longTasks) console.log(`  ${t.ms.toFixed(0).padStart(6)} ms at ${t.start.toFixed(0).padStart(6)} ms  ${t.url}`);
for (const w of median.warnings) console.log(`warning: ${w}`);

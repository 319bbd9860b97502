// What each browser engine does with storage writes made as a page goes (run by hand, never a
// test), the facts the web store is built on (engine/platform/web/WebStore.js):
//   - a reload after a write started in pagehide (an IndexedDB transaction committed at once, and
//     the same value in localStorage): how many of the reloads find each;
//   - the same with the write started one step later, after a read (as Emscripten's IDBFS writes);
//   - a page kept for going back (pagehide with persisted true) with a large write still open:
//     whether the next page's read of the database answers, with the write left open, closed, or
//     aborted.
//   node bench/web/unload-writes.mjs [--engines chromium,firefox,webkit] [--reloads 20]
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const { launch } = await import(join(repo, 'tests/web/drivers.mjs'));

const opt = { engines: 'chromium,firefox,webkit', reloads: '20' };
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) opt[argv[i].replace(/^--/, '')] = argv[i + 1];

// The page: a number kept in memory, written as the page goes (?how=now|after-read) or left with
// a large write open (?open=leave|close|abort); it reads the database's number when it loads.
const PAGE = `<!doctype html><meta charset="utf-8"><title>unload writes</title><script>
var q = new URLSearchParams(location.search), db = null, open = null;
window.count = 0;
window.seen = { done: false };
var req = indexedDB.open('unload-writes-' + (q.get('db') || ''), 1);
req.onupgradeneeded = function () { req.result.createObjectStore('kv'); };
req.onsuccess = function () {
  db = req.result;
  var get = db.transaction('kv').objectStore('kv').get('count');
  get.onsuccess = function () { seen.stored = get.result; seen.kept = localStorage.getItem('count'); seen.done = true; };
};
function put(value) { var tx = db.transaction('kv', 'readwrite'); tx.objectStore('kv').put(value, 'count'); return tx; }
addEventListener('pagehide', function (e) {
  localStorage.setItem('count', String(count));
  if (q.get('how') === 'now') { var tx = put(count); if (tx.commit) tx.commit(); }
  if (q.get('how') === 'after-read') db.transaction('kv').objectStore('kv').get('count').onsuccess = function () { put(count); };
  if (q.get('open')) {
    open = db.transaction('kv', 'readwrite');
    var big = new Uint8Array(1 << 20);
    for (var i = 0; i < 200; ++i) open.objectStore('kv').put(big, 'big' + i);
    if (q.get('open') === 'abort') open.abort();
    if (q.get('open') !== 'leave') db.close();
  }
  seen.persisted = e.persisted;
});
</script>`;

const server = createServer((req, res) => {
  res.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
  res.end(new URL(req.url, 'http://x').pathname === '/away' ? '<p>away</p>' : PAGE);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}/`;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function loaded(tab, seconds = 10) {
  for (let i = 0; i < seconds * 10; ++i) {
    const seen = await tab.eval(() => window.seen).catch(() => null);
    if (seen && seen.done) return seen;
    await sleep(100);
  }
  return null;
}

for (const engine of opt.engines.split(',')) {
  const browser = await launch(engine);
  try {
    const tab = browser.tab();
    console.log(`${engine} (${browser.version})`);
    for (const how of ['now', 'after-read']) {
      await tab.goto(`${base}?how=${how}&db=${how}-${Date.now()}`);
      await loaded(tab);
      let stored = 0;
      let kept = 0;
      const n = Number(opt.reloads);
      for (let k = 1; k <= n; ++k) {
        const value = 1000 * (how === 'now' ? 1 : 2) + k;
        await tab.eval((v) => { window.count = v; }, value);
        await tab.reload();
        const seen = await loaded(tab);
        if (seen && seen.stored === value) ++stored;
        if (seen && seen.kept === String(value)) ++kept;
      }
      console.log(`  write ${how === 'now' ? 'started in pagehide' : 'started after a read'}: IndexedDB kept ${stored}/${n} reloads, localStorage ${kept}/${n}`);
    }
    for (const open of ['leave', 'close', 'abort']) {
      // A database of its own each time: a page still waiting from the row before must not count.
      const page = `${base}?open=${open}&db=${open}-${Date.now()}`;
      await tab.goto(page);
      await loaded(tab);
      await tab.goto(`${base}away`);
      await sleep(300);
      const started = Date.now();
      await tab.goto(page);
      const seen = await loaded(tab, 10);
      console.log(`  a page kept for going back with a write open, ${open === 'leave' ? 'left as it is' : open === 'close' ? 'the connection closed' : 'the write aborted'}: ` +
                  `the next page's read ${seen ? `answered in ${Date.now() - started} ms` : 'did not answer within 10 s'}`);
    }
  } finally {
    await browser.close();
  }
}
server.close();

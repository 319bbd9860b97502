// The web build's two tools, without a browser: the static server (what it serves, with which
// type, never a file outside its folder; the compressed copies by what the browser accepts, this
// build's files cached for good and the rest revalidated) and the page's build step (the build id
// follows every file, the service worker keeps every file, each gets its compressed copies, a
// missing module stops it).
//   node --test tests/web/tools-test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { createServer } from '../../web/serve.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

function get(port, path, headers = {}) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('the server answers inside its folder only, with the right types', async () => {
  const top = mkdtempSync(join(tmpdir(), 'lo-serve-'));
  const root = join(top, 'web');
  mkdirSync(join(root, 'icons'), { recursive: true });
  writeFileSync(join(root, 'index.html'), '<!doctype html>');
  writeFileSync(join(root, 'loan-office.wasm'), Buffer.alloc(4000, 7));
  writeFileSync(join(root, 'loan-office.data'), Buffer.alloc(10, 1));
  writeFileSync(join(root, 'manifest.webmanifest'), '{}');
  writeFileSync(join(root, 'icons', 'icon-192.png'), Buffer.alloc(2000, 3));
  writeFileSync(join(top, 'secret.txt'), 'not for the network');
  const server = createServer(root);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  try {
    const cases = [
      ['/', 200, 'text/html; charset=utf-8'],
      ['/index.html?v=1', 200, 'text/html; charset=utf-8'],
      ['/loan-office.wasm?v=abc', 200, 'application/wasm'],
      ['/loan-office.data', 200, 'application/octet-stream'],
      ['/manifest.webmanifest', 200, 'application/manifest+json; charset=utf-8'],
      ['/icons/icon-192.png', 200, 'image/png'],
      ['/icons', 404],
      ['/missing.js', 404],
      ['/../secret.txt', 404],
      ['/%2e%2e/secret.txt', 404],
      ['/icons/..%2f..%2fsecret.txt', 404],
      ['/%00index.html', 404],
      ['/%E0%A4%A', 404],
    ];
    for (const [path, status, type] of cases) {
      const res = await get(port, path);
      assert.equal(res.status, status, path);
      if (type) assert.equal(res.headers['content-type'], type, path);
      if (status === 200) assert.equal(res.headers['cache-control'], 'no-cache', path);
      if (status !== 200) assert.ok(!res.body.includes('not for the network'), path);
    }

    // Compressed for a browser that takes it, the same bytes once inflated; pictures as they are.
    const wasm = await get(port, '/loan-office.wasm', { 'accept-encoding': 'gzip, br' });
    assert.equal(wasm.headers['content-encoding'], 'gzip');
    assert.deepEqual(gunzipSync(wasm.body), readFileSync(join(root, 'loan-office.wasm')));
    const png = await get(port, '/icons/icon-192.png', { 'accept-encoding': 'gzip' });
    assert.equal(png.headers['content-encoding'], undefined);

    // Unchanged since the browser's copy: 304; changed: the new bytes.
    const first = await get(port, '/index.html');
    const again = await get(port, '/index.html', { 'if-modified-since': first.headers['last-modified'] });
    assert.equal(again.status, 304);
    appendFileSync(join(root, 'index.html'), '<p>');
    const later = new Date(Date.parse(first.headers['last-modified']) + 5000);
    utimesSync(join(root, 'index.html'), later, later);  // a second later at least: HTTP dates have no finer grain
    const changed = await get(port, '/index.html', { 'if-modified-since': first.headers['last-modified'] });
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), '<!doctype html><p>');
  } finally {
    server.close();
    rmSync(top, { recursive: true, force: true });
  }
});

// What the browser receives, decoded as the browser decodes it.
const decoded = (res) => (res.headers['content-encoding'] === 'br' ? brotliDecompressSync(res.body)
  : res.headers['content-encoding'] === 'gzip' ? gunzipSync(res.body) : res.body);

test('the server sends the copies the browser takes and keeps this build\'s files for good', async () => {
  const root = mkdtempSync(join(tmpdir(), 'lo-serve-'));
  const wasm = Buffer.from('wasm module '.repeat(500));
  writeFileSync(join(root, 'loan-office.wasm'), wasm);
  writeFileSync(join(root, 'loan-office.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(root, 'loan-office.wasm.gz'), gzipSync(wasm));
  writeFileSync(join(root, 'index.html'), '<!doctype html>');
  writeFileSync(join(root, 'manifest.webmanifest'), '{}');
  writeFileSync(join(root, '.build-id'), 'abc123\n');
  const server = createServer(root);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  try {
    const encodings = [
      ['gzip, deflate, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip', 'gzip'],
      ['*', 'br'],
      ['identity', undefined],
      ['', undefined],
    ];
    for (const [accept, encoding] of encodings) {
      const res = await get(port, '/loan-office.wasm?v=abc123', { 'accept-encoding': accept });
      assert.equal(res.headers['content-encoding'], encoding, accept);
      assert.equal(res.headers['content-type'], 'application/wasm', accept);
      assert.equal(res.headers.vary, 'Accept-Encoding', accept);
      assert.deepEqual(decoded(res), wasm, accept);
    }

    // This build's files for good; another build's, the page and the manifest revalidated.
    const caching = [
      ['/loan-office.wasm?v=abc123', 'public, max-age=31536000, immutable'],
      ['/loan-office.wasm?v=0ld', 'no-cache'],
      ['/loan-office.wasm', 'no-cache'],
      ['/index.html?v=abc123', 'no-cache'],
      ['/', 'no-cache'],
      ['/manifest.webmanifest', 'no-cache'],
    ];
    for (const [path, cache] of caching) assert.equal((await get(port, path)).headers['cache-control'], cache, path);

    // Each copy is its own version to revalidate: the same one gives 304, another does not.
    const br = await get(port, '/loan-office.wasm', { 'accept-encoding': 'br' });
    const gz = await get(port, '/loan-office.wasm', { 'accept-encoding': 'gzip' });
    assert.notEqual(br.headers.etag, gz.headers.etag);
    assert.equal((await get(port, '/loan-office.wasm', { 'accept-encoding': 'br', 'if-none-match': br.headers.etag })).status, 304);
    assert.equal((await get(port, '/loan-office.wasm', { 'accept-encoding': 'gzip', 'if-none-match': br.headers.etag })).status, 200);

    // A file written after its copies is sent as it is now, never as its stale copies.
    const newer = Buffer.from('the next module '.repeat(500));
    writeFileSync(join(root, 'loan-office.wasm'), newer);
    const later = new Date(Date.now() + 5000);
    utimesSync(join(root, 'loan-office.wasm'), later, later);
    for (const accept of ['br', 'gzip, br']) {
      const res = await get(port, '/loan-office.wasm', { 'accept-encoding': accept });
      assert.deepEqual(decoded(res), newer, accept);
    }
  } finally {
    server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('the page build stamps one id over every file and keeps every file offline', () => {
  const out = mkdtempSync(join(tmpdir(), 'lo-page-'));
  const stamp = () => spawnSync(process.execPath, [join(repo, 'web/build-page.mjs'), '--out', out], { encoding: 'utf8' });
  try {
    assert.notEqual(stamp().status, 0, 'no module yet');
    for (const f of ['loan-office.js', 'loan-office.wasm', 'loan-office.data']) writeFileSync(join(out, f), f.repeat(300));
    writeFileSync(join(out, 'extra.txt'), 'extra '.repeat(300));
    mkdirSync(join(out, 'icons'));
    writeFileSync(join(out, 'icons/icon-192.png'), Buffer.alloc(3000, 1));
    const first = stamp();
    assert.equal(first.status, 0, first.stderr);
    const id = /build (\w+)/.exec(first.stdout)[1];
    const sw = readFileSync(join(out, 'sw.js'), 'utf8');
    assert.ok(sw.includes(`var BUILD = '${id}'`));
    assert.ok(readFileSync(join(out, 'boot.js'), 'utf8').includes(`var BUILD = '${id}'`));
    const kept = JSON.parse(/var FILES = (\[.*\]);/.exec(sw)[1]);
    for (const f of ['./', 'index.html', 'boot.js', 'sw.js', 'manifest.webmanifest',
                     `loan-office.js?v=${id}`, `loan-office.wasm?v=${id}`, `loan-office.data?v=${id}`]) {
      assert.ok(kept.includes(f), f);
    }

    assert.equal(readFileSync(join(out, '.build-id'), 'utf8'), `${id}\n`, 'the id the server caches under');
    for (const f of ['index.html', 'boot.js', 'sw.js', 'loan-office.js', 'loan-office.wasm', 'loan-office.data']) {
      const raw = readFileSync(join(out, f));
      assert.deepEqual(brotliDecompressSync(readFileSync(join(out, `${f}.br`))), raw, `${f}.br`);
      assert.deepEqual(gunzipSync(readFileSync(join(out, `${f}.gz`))), raw, `${f}.gz`);
    }
    assert.ok(!existsSync(join(out, 'icons/icon-192.png.br')), 'pictures are compressed already');
    assert.ok(!kept.some((f) => /\.(br|gz)$/.test(f)), 'the browser decodes the copies; it keeps the files');

    assert.equal(/build (\w+)/.exec(stamp().stdout)[1], id, 'the same files, the same id');
    appendFileSync(join(out, 'loan-office.data'), 'x');
    assert.notEqual(/build (\w+)/.exec(stamp().stdout)[1], id, 'a changed resource, another id');
    assert.deepEqual(gunzipSync(readFileSync(join(out, 'loan-office.data.gz'))), readFileSync(join(out, 'loan-office.data')),
                     'a changed file, new copies');
    rmSync(join(out, 'extra.txt'));
    stamp();
    assert.ok(!existsSync(join(out, 'extra.txt.br')) && !existsSync(join(out, 'extra.txt.gz')), 'no copies of a file that is gone');
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
});

test('the page build brings the manifest the baked icons and screenshots it finds, and drops the rest; the offline copy leaves out what only installing uses', () => {
  const top = mkdtempSync(join(tmpdir(), 'lo-manifest-'));
  const out = join(top, 'web');
  const icons = join(top, 'resources', 'icons', 'hicolor');
  const shots = join(top, 'shots');
  const place = (path, bytes) => { mkdirSync(dirname(path), { recursive: true }); writeFileSync(path, bytes); };
  try {
    mkdirSync(out);
    for (const f of ['loan-office.js', 'loan-office.wasm', 'loan-office.data']) writeFileSync(join(out, f), f);
    place(join(icons, '192x192', 'apps', 'loan-office.png'), 'any-192');
    place(join(icons, '..', 'maskable', '512x512', 'loan-office.png'), 'maskable-512');
    place(join(shots, 'office.png'), 'office');
    const run = spawnSync(process.execPath, [join(repo, 'web/build-page.mjs'), '--out', out, '--icons', icons, '--screenshots', shots],
                          { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const manifest = JSON.parse(readFileSync(join(out, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual(manifest.icons.map((i) => `${i.purpose} ${i.sizes}`), ['any 192x192', 'maskable 512x512']);
    assert.deepEqual(manifest.screenshots.map((s) => s.src), ['screenshots/office.png']);
    for (const [entry, bytes] of [[manifest.icons[0], 'any-192'], [manifest.icons[1], 'maskable-512'], [manifest.screenshots[0], 'office']]) {
      assert.equal(readFileSync(join(out, entry.src), 'utf8'), bytes, entry.src);
    }
    for (const missing of ['512x512 any icon', '192x192 maskable icon', 'screenshot shop.png']) assert.match(run.stderr, new RegExp(missing));
    // The browser fetches what only installing uses itself: the offline copy takes the icon the
    // page links, not the other icons nor the screenshots.
    const kept = JSON.parse(/var FILES = (\[.*\]);/.exec(readFileSync(join(out, 'sw.js'), 'utf8'))[1]);
    assert.ok(kept.includes('icons/icon-192.png'), kept.join(' '));
    assert.ok(!kept.includes('icons/maskable-512.png') && !kept.includes('screenshots/office.png'), kept.join(' '));
  } finally {
    rmSync(top, { recursive: true, force: true });
  }
});

// A small static server for the web build: the right types (application/wasm for the module),
// the compressed copies the page build leaves beside each file (FILE.br, FILE.gz) sent by what the
// browser accepts (gzip made on the spot when a file has none), the module's files asked for under
// this build's id (?v=<id>, the id in .build-id) cached for good, everything else revalidated
// (ETag, Last-Modified) so that a new build is seen at once. Loopback by default; another address
// only when asked.
//   node web/serve.mjs [--dir build/web] [--host 127.0.0.1] [--port 8080]
// Also a module: createServer(root) gives the http.Server the browser test listens with.
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};
const COMPRESSED = new Set(['.png', '.jpg', '.br', '.gz']);
// The copies beside a file, best first.
const COPIES = [['br', '.br'], ['gzip', '.gz']];
const FOR_GOOD = 'public, max-age=31536000, immutable';
const REVALIDATE = 'no-cache';

// The encodings an Accept-Encoding header takes (those with a weight above 0; * stands for any
// not named).
export function acceptedEncodings(header) {
  const weights = new Map();
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.toLowerCase().split(';');
    const name = token.trim();
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    weights.set(name, q ? Number(q[1]) : 1);
  }
  const star = weights.get('*');
  return new Set(['br', 'gzip'].filter((e) => (weights.has(e) ? weights.get(e) : star || 0) > 0));
}

// The file a request path names inside root, or null (outside it, or not a file).
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = resolve(root, '.' + normalize('/' + path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  let target = full;
  try {
    if (statSync(target).isDirectory()) target = join(target, 'index.html');
    return statSync(target).isFile() ? target : null;
  } catch {
    return null;
  }
}

export function createServer(dir, { log = () => {} } = {}) {
  const root = resolve(dir);
  const gzipped = new Map();  // path -> { mtime, body }
  const buildFile = join(root, '.build-id');
  let build = { mtime: null, id: null };
  // The id of the build in the folder now (none when it was not stamped).
  const currentBuild = () => {
    let mtime;
    try {
      mtime = statSync(buildFile).mtimeMs;
    } catch {
      return null;
    }
    if (build.mtime !== mtime) build = { mtime, id: readFileSync(buildFile, 'utf8').trim() };
    return build.id;
  };

  return http.createServer((req, res) => {
    const done = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(text);
      log(`${code} ${req.method} ${req.url}`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return done(405, 'method not allowed\n');
    const file = fileFor(root, req.url || '/');
    if (!file) return done(404, 'not found\n');
    const info = statSync(file);
    const ext = extname(file).toLowerCase();

    // What is sent: a compressed copy written after the file, gzip made here, or the file itself.
    const accepted = acceptedEncodings(req.headers['accept-encoding']);
    let encoding = null;
    let body = null;
    let sent = info;
    for (const [name, suffix] of COPIES) {
      if (!accepted.has(name)) continue;
      try {
        const copy = statSync(file + suffix);
        if (copy.isFile() && copy.mtimeMs >= info.mtimeMs) {
          encoding = name;
          body = file + suffix;
          sent = copy;
          break;
        }
      } catch {
        // no copy
      }
    }
    if (!encoding && accepted.has('gzip') && !COMPRESSED.has(ext) && info.size > 1024) {
      let entry = gzipped.get(file);
      if (!entry || entry.mtime !== info.mtimeMs) {
        entry = { mtime: info.mtimeMs, body: gzipSync(readFileSync(file)) };
        gzipped.set(file, entry);
      }
      encoding = 'gzip';
      body = entry.body;
    }

    const version = new URL(req.url || '/', 'http://here').searchParams.get('v');
    const forGood = version !== null && version === currentBuild() && ext !== '.html';
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': forGood ? FOR_GOOD : REVALIDATE,
      ETag: tag,
      'Last-Modified': info.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };

    // The browser's copy is this one: 304.
    const match = req.headers['if-none-match'];
    const since = req.headers['if-modified-since'];
    const unchanged = match !== undefined
      ? match.split(',').some((t) => t.trim().replace(/^W\//, '') === tag || t.trim() === '*')
      : since !== undefined && Date.parse(since) >= Math.floor(info.mtimeMs / 1000) * 1000;
    if (unchanged) {
      res.writeHead(304, headers);
      res.end();
      log(`304 ${req.url}`);
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = Buffer.isBuffer(body) ? body.length : sent.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else if (Buffer.isBuffer(body)) res.end(body);
    else createReadStream(body || file).pipe(res);
    log(`200 ${req.url}${encoding ? ` (${encoding})` : ''}`);
  });
}

function main(argv) {
  const opt = { dir: 'build/web', host: '127.0.0.1', port: '8080' };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in opt) || i + 1 >= argv.length) {
      console.error('usage: node web/serve.mjs [--dir DIR] [--host ADDRESS] [--port N]');
      process.exit(2);
    }
    opt[name] = argv[++i];
  }
  if (!existsSync(join(opt.dir, 'index.html'))) {
    console.error(`serve: ${opt.dir}/index.html is missing: run \`make web\` first`);
    process.exit(1);
  }
  const server = createServer(opt.dir, { log: (line) => process.stdout.write(`${line}\n`) });
  // A port in use (another server of the game, say) gives way to the next few.
  let port = Number(opt.port);
  server.on('error', (e) => {
    if (e.code === 'EADDRINUSE' && port !== 0 && port < Number(opt.port) + 20) {
      console.log(`serve: port ${port} is in use, trying ${port + 1}`);
      server.listen(++port, opt.host);
      return;
    }
    console.error(`serve: cannot listen on ${opt.host}:${port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(port, opt.host);
  server.on('listening', () => {
    const { port } = server.address();
    const shown = opt.host === '0.0.0.0' || opt.host === '::' ? null : opt.host;
    console.log(`serving ${resolve(opt.dir)}`);
    if (shown) {
      console.log(`  http://${shown.includes(':') ? `[${shown}]` : shown}:${port}/`);
    } else {
      console.log(`  http://127.0.0.1:${port}/   (this machine)`);
      for (const list of Object.values(networkInterfaces())) {
        for (const a of list || []) {
          if (a.family === 'IPv4' && !a.internal) console.log(`  http://${a.address}:${port}/   (other devices on this network)`);
        }
      }
    }
    console.log('Ctrl+C stops it.');
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));

// A small static server for the web build: the right types (application/wasm for the module),
// gzip where the browser takes it, and no caching surprises (every answer is revalidated, so a
// new build is seen at once). Loopback by default; another address only when asked.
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
const COMPRESSED = new Set(['.png', '.jpg']);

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
    const modified = info.mtime.toUTCString();
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Last-Modified': modified,
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };
    const since = req.headers['if-modified-since'];
    if (since && Date.parse(since) >= Math.floor(info.mtimeMs / 1000) * 1000) {
      res.writeHead(304, headers);
      res.end();
      log(`304 ${req.url}`);
      return;
    }
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !COMPRESSED.has(ext) && info.size > 1024) {
      let entry = gzipped.get(file);
      if (!entry || entry.mtime !== info.mtimeMs) {
        entry = { mtime: info.mtimeMs, body: gzipSync(readFileSync(file)) };
        gzipped.set(file, entry);
      }
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': entry.body.length });
      res.end(req.method === 'HEAD' ? undefined : entry.body);
    } else {
      res.writeHead(200, { ...headers, 'Content-Length': info.size });
      if (req.method === 'HEAD') res.end();
      else createReadStream(file).pipe(res);
    }
    log(`200 ${req.url}`);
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

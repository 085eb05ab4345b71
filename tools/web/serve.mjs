// A static server for the site on 127.0.0.1: the right types (application/wasm for the game),
// the compressed copies (.br, .gz) sent when the browser takes them, and no caching of the page
// and service worker themselves, so that a new version is seen at the next visit.
//   node serve.mjs --root build/web [--port 8080] [--mount /scenarios=tests/scenarios ...]
// Also a module: startServer({root, port, mounts}) -> {server, url, close(), requests}.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.scn': 'text/plain; charset=utf-8', '.sqlite': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// The file a request names under one of the roots, never outside it; null when there is none.
function resolve(roots, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  for (const [prefix, dir] of roots) {
    if (!decoded.startsWith(prefix)) continue;
    const rest = decoded.slice(prefix.length) || 'index.html';
    const file = path.resolve(dir, '.' + path.posix.normalize('/' + rest));
    if (file !== dir && !file.startsWith(dir + path.sep)) return null;
    let st;
    try {
      st = fs.statSync(file);
    } catch {
      continue;
    }
    if (st.isDirectory()) {
      const index = path.join(file, 'index.html');
      if (fs.existsSync(index)) return index;
      continue;
    }
    if (st.isFile()) return file;
  }
  return null;
}

export function startServer({ root, port = 0, mounts = {}, host = '127.0.0.1' }) {
  // Longest prefix first, the site itself last.
  const roots = Object.entries(mounts).map(([p, d]) => [p.endsWith('/') ? p : p + '/', path.resolve(d)])
    .sort((a, b) => b[0].length - a[0].length);
  roots.push(['/', path.resolve(root)]);
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    requests.push(url.pathname);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolve(roots, url.pathname);
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const ext = path.extname(file);
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', Vary: 'Accept-Encoding' };
    // The page and the worker are looked at every visit; the rest is named by the worker's cache.
    headers['Cache-Control'] = ['.html', '.webmanifest'].includes(ext) || file.endsWith('sw.js') || file.endsWith('page.js')
      ? 'no-cache' : 'public, max-age=3600';
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${encoding}\\b`).test(accepts) && fs.existsSync(file + suffix)) {
        headers['Content-Encoding'] = encoding;
        body = file + suffix;
        break;
      }
    }
    headers['Content-Length'] = fs.statSync(body).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      // Closing cuts every connection too, as a server that goes away does.
      const close = () => new Promise(r => { server.close(r); server.closeAllConnections(); });
      ok({ server, requests, url: `http://${host}:${bound}/`, close });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = { root: 'build/web', port: 8080, mounts: {} };
  for (let i = 2; i < process.argv.length; i += 2) {
    const [key, value] = [process.argv[i].replace(/^--/, ''), process.argv[i + 1]];
    if (key === 'mount') {
      const [prefix, dir] = value.split('=');
      args.mounts[prefix] = dir;
    } else args[key] = key === 'port' ? Number(value) : value;
  }
  const { url } = await startServer(args);
  console.log(`Serving ${args.root} at ${url} (Ctrl-C stops)`);
}

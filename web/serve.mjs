// A small static server for the browser build: the right types (application/wasm streams), and
// no caching of the page and the worker, so a new build is seen at once.
//   node web/serve.mjs FOLDER [HOST] [PORT]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
export function serve(folder, host = '127.0.0.1', port = 8000) {
  const root = normalize(folder + sep);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    // Nothing outside the folder, whatever the path says.
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    let info;
    try {
      info = statSync(file);
    } catch {
      info = null;
    }
    if (!info || !info.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const type = types[extname(file)] || 'application/octet-stream';
    const fresh = ['.html', '.webmanifest'].includes(extname(file)) || file.endsWith(`${sep}sw.js`);
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': info.size, 'Cache-Control': fresh ? 'no-cache' : 'max-age=3600' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(Number(port), host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, host, port] = process.argv.slice(2);
  serve(folder, host, port).then((server) => {
    const address = server.address();
    console.log(`serving ${folder} on http://${address.address}:${address.port}/`);
  });
}

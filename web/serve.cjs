// A static file server for the built page on 127.0.0.1, for the browser tests and scripts/web.sh.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

function serveSite(root, port, host = '127.0.0.1') {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    // Only files inside the site: no way out through "..".
    const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.url = `http://${host}:${server.address().port}`;
      resolve(server);
    });
  });
}

module.exports = { serveSite };

if (require.main === module) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8080);
  serveSite(root, port).then((s) => console.log(`Float Park is served at ${s.url}/ (Ctrl-C stops)`))
    .catch((e) => { console.error(`cannot serve ${root} on port ${port}: ${e.message}`); process.exit(1); });
}

// Serves a folder of the built page on a free local port, and starts
// Debian's headless Chromium through playwright-core; nothing here downloads
// a browser. The page's tests and bench/web-measure.mjs share it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { chromium } from 'playwright-core';

export { chromium };

const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The server takes addresses as long as Chromium's (2 MB), so the page
// sees whatever a user may put in its address.
export async function servePage(folder) {
  const server = createServer({ maxHeaderSize: 1 << 22 }, async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const name = path === '/' ? 'index.html' : path.slice(1);
    if (!/^[\w.-]+$/.test(name)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(folder, name));
      response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Chromium's sandbox cannot start as root.
export const launching = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
};

export async function launchBrowser() {
  return chromium.launch(launching);
}

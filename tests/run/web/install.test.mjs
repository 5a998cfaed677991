// The page as an installable app: its manifest as Chromium reads it, what
// Chromium says stands in the way of installing it (nothing), and the
// service worker that serves it without the network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  BLUE, PHONE, canvasPixels, closePage, launchWithProfile, openPageIn, pageFolder,
  pixelAt, waitForPicture, pageSession,
} from './harness.mjs';

const session = pageSession('install');

// The page once its service worker runs and controls it, in a context
// that keeps a profile: Chromium installs nothing from a private one.
async function openInstalled(kind = PHONE) {
  const context = await launchWithProfile(mkdtempSync(join(session.work, 'profile-')), kind);
  const page = await openPageIn(context, session.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitForPicture(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  return page;
}

test('the manifest is read without errors and names the app, its icons and its colours', async () => {
  const page = await openInstalled();
  const cdp = await page.context().newCDPSession(page);
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  assert.equal(url, `${session.server.url}manifest.webmanifest`);
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'ORBIVANE');
  assert.equal(manifest.short_name, 'ORBIVANE');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.equal(manifest.orientation, 'any');
  assert.equal(manifest.theme_color, '#000000');
  assert.equal(manifest.background_color, '#000000');
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    }, icon.src);
    assert.equal(`${size[0]}x${size[1]}`, icon.sizes, `${icon.src} is as large as it says`);
  }
  const missing = await page.evaluate(async () => {
    const links = [...document.querySelectorAll('link[href]')].map((link) => link.href);
    const found = await Promise.all(links.map(async (href) => (await fetch(href)).ok));
    return links.filter((_, at) => !found[at]);
  });
  assert.deepEqual(missing, [], 'the page\'s icons and manifest are there');
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await closePage(page);
});

test('once loaded, the page starts without the network, with its parameters too', async () => {
  const page = await openInstalled();
  await page.context().setOffline(true);
  for (const query of ['', '?time=12:00:00&play=~3']) {
    await page.goto(session.server.url + query);
    await waitForPicture(page);
    // Row 7's caption on the title screen's blue.
    assert.deepEqual(pixelAt(await canvasPixels(page), 4, 4), BLUE, `the help screen of ${query}`);
  }
  await closePage(page);
});

test('a new build\'s service worker keeps only its own cache, named by the build', async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  // A file of the same site that registers nothing, where an older build's
  // cache is left behind.
  await page.goto(`${session.server.url}manifest.webmanifest`);
  await page.evaluate(() => caches.open('orbivane-0000000000000000'));
  await page.goto(session.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => !(await caches.keys()).includes('orbivane-0000000000000000'));
  const worker = readFileSync(join(pageFolder, 'service-worker.js'), 'utf8');
  const name = worker.match(/const CACHE = '(orbivane-[0-9a-f]{16})'/)[1];
  assert.deepEqual(await page.evaluate(() => caches.keys()), [name]);
  await context.close();
});

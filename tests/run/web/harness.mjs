// What the page's tests share: the built page served and opened in Debian's
// headless Chromium (serve.mjs), the native program run for the same runs,
// and pictures compared.
import { mkdtempSync, rmSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { chromium, launchBrowser, launching, servePage as serveFolder } from './serve.mjs';

export const pageFolder = process.env.ORBIVANE_PAGE;
export const nativeProgram = process.env.ORBIVANE_NATIVE;
assert.ok(pageFolder && nativeProgram, 'set ORBIVANE_PAGE and ORBIVANE_NATIVE');

export const BLUE = [0, 0, 170];
export const YELLOW = [255, 255, 85];
export const BLACK = [0, 0, 0];

// A phone held upright, and the same phone turned.
export const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
export const PHONE_TURNED = { ...PHONE, viewport: { width: 844, height: 390 } };
export const DESKTOP = { viewport: { width: 960, height: 720 } };

export { launchBrowser };
export function servePage(folder = pageFolder) {
  return serveFolder(folder);
}


// A browser with a profile kept in folder, as one a user installs apps from
// (a new context of launchBrowser's is a private window), as one context of
// the given kind.
export async function launchWithProfile(folder, kind) {
  return chromium.launchPersistentContext(folder, { ...launching, ...kind });
}

// What a file of tests shares: the page's server and a browser, started
// before its tests and ended after them, and a scratch folder named for it.
export function pageSession(name) {
  const session = { work: mkdtempSync(join(tmpdir(), `orbivane-${name}-`)) };
  before(async () => {
    session.server = await servePage();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
    rmSync(session.work, { recursive: true, force: true });
  });
  return session;
}

// Opens the page with the given query in a new context of the given kind and
// waits for its first picture (unless told it will have none). page.faults
// collects the exceptions the page raised and the files it asked for in vain.
export async function openPage(browser, url, query = '', kind = DESKTOP, picture = true) {
  return openPageIn(await browser.newContext(kind), url + query, picture);
}

export async function openPageIn(context, url, picture = true) {
  const page = await context.newPage();
  page.faults = [];
  page.on('pageerror', (error) => {
    page.faults.push(error.message);
    console.error('page error:', error.message);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) page.faults.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(url);
  if (picture) await waitForPicture(page);
  return page;
}

// The first picture, and the panel, which beside it is laid out once it shows.
export async function waitForPicture(page) {
  await page.waitForFunction(() => window.orbivanePage.firstPicture !== null &&
                                   document.querySelector('#panel.waiting') === null);
}

export async function closePage(page) {
  await page.context().close();
}

export async function waitForEnd(page, timeout = 60_000) {
  await page.waitForFunction(() => window.orbivanePage.ended !== null, null, { timeout });
  return page.evaluate(() => window.orbivanePage);
}

// The canvas as { width, height, data } of RGBA bytes.
export async function canvasPixels(page) {
  const picture = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: Array.from(image.data) };
  });
  return { ...picture, data: Uint8Array.from(picture.data) };
}

export function pixelAt(picture, x, y) {
  const at = (y * picture.width + x) * 4;
  return [picture.data[at], picture.data[at + 1], picture.data[at + 2]];
}

export function mostFrequentColour(picture) {
  const counts = new Map();
  for (let at = 0; at < picture.data.length; at += 4) {
    const colour = `${picture.data[at]},${picture.data[at + 1]},${picture.data[at + 2]}`;
    counts.set(colour, (counts.get(colour) ?? 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1])[0][0];
}

export function differingPixels(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height], 'picture size');
  let count = 0;
  for (let at = 0; at < a.data.length; at += 4) {
    if (a.data[at] !== b.data[at] || a.data[at + 1] !== b.data[at + 1] ||
        a.data[at + 2] !== b.data[at + 2]) {
      count++;
    }
  }
  return count;
}

// A PNG file as { width, height, data } of RGBA bytes.
export function readPicture(file) {
  const size = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ');
  const data = execFileSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 26 });
  return { width: +size[0], height: +size[1], data };
}

// The native program on the offscreen display with its screenshot in
// screenshot, keys on standard input and the given options; its last screen
// and its run time in seconds.
export async function runNative(screenshot, options, keys = '') {
  const started = performance.now();
  const child = spawn(nativeProgram, ['--display=offscreen', `--screenshot=${screenshot}`, ...options],
                      { stdio: ['pipe', 'ignore', 'inherit'] });
  child.stdin.end(Buffer.from(keys, 'latin1'));
  const status = await new Promise((resolve) => child.on('exit', resolve));
  const seconds = (performance.now() - started) / 1000;
  assert.equal(status, 0, `native ${options.join(' ')}: exit status`);
  return { picture: readPicture(screenshot), seconds };
}

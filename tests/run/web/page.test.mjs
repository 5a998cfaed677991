// The page in headless Chromium: its title screen, its keys, its end, and
// scripted runs against the native program on the offscreen display.
//
//   ORBIVANE_PAGE=build/web ORBIVANE_NATIVE=build/test/orbivane node --test
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
  BLACK, BLUE, DESKTOP, YELLOW, canvasPixels, closePage, differingPixels, mostFrequentColour,
  openPage, openPageIn, pixelAt, readPicture, runNative, waitForEnd, pageSession,
} from './harness.mjs';

const session = pageSession('web');

// The title screen's lines: 1-based row and column, and the text (null: a
// rule of 35 horizontal lines).
const titleLines = [
  [6, 24, null],
  [7, 25, 'Zephyrcordage Continuous Display.'],
  [8, 24, null],
  [10, 25, 'Press B to change backround.'],
  [12, 25, 'Press F to change line color.'],
  [14, 25, 'Press M to MIX line colors.'],
  [16, 25, 'Press minus key for SLOWER.'],
  [18, 25, 'Press plus key for FASTER.'],
  [20, 25, 'Now press a key to begin...'],
];

function cellHasInk(row, column) {
  return titleLines.some(([r, c, text]) => {
    const length = text === null ? 35 : text.length;
    const character = text === null ? '-' : text[column - c];
    return r === row && column >= c && column < c + length && character !== ' ';
  });
}

// The colours of the 8 x 14 cell at a 1-based row and column.
function cellColours(picture, row, column) {
  const colours = new Set();
  for (let y = (row - 1) * 14; y < row * 14; y++) {
    for (let x = (column - 1) * 8; x < column * 8; x++) colours.add(pixelAt(picture, x, y).join());
  }
  return colours;
}

test('the title screen: yellow text on blue in exactly the cells of its lines', async () => {
  const page = await openPage(session.browser, session.server.url);
  const picture = await canvasPixels(page);
  assert.equal(picture.width, 640);
  assert.equal(picture.height, 350);
  const wrong = [];
  for (let row = 1; row <= 25; row++) {
    for (let column = 1; column <= 80; column++) {
      const colours = cellColours(picture, row, column);
      const expected = cellHasInk(row, column) ? [BLUE, YELLOW] : [BLUE];
      const same =
        colours.size === expected.length && expected.every((c) => colours.has(c.join()));
      if (!same) wrong.push(`${row},${column}: ${[...colours].join(' ')}`);
    }
  }
  assert.deepEqual(wrong, []);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await closePage(page);
});

test('a key starts the show, B changes the background, Esc ends and the page says so', async () => {
  const page = await openPage(session.browser, session.server.url);
  // Long enough for the page to sleep until a key comes.
  await page.waitForTimeout(500);
  await page.keyboard.press('x');
  await page.waitForTimeout(100);
  assert.equal((await canvasPixels(page)).height, 350, 'the 640x350 mode at once');
  await page.waitForTimeout(400);
  let picture = await canvasPixels(page);
  assert.equal(mostFrequentColour(picture), BLACK.join());
  const lines = picture.data.filter((_, at) => at % 4 === 2 && picture.data[at] === 170).length;
  assert.ok(lines > 100, `segments drawn in blue (${lines} pixels)`);

  await page.keyboard.press('b');
  await page.waitForTimeout(300);
  picture = await canvasPixels(page);
  assert.equal(mostFrequentColour(picture), BLUE.join(), 'background EGA colour 1');

  await page.keyboard.press('Escape');
  const state = await waitForEnd(page, 5000);
  assert.equal(state.ended, 0);
  assert.equal(await page.isVisible('#notice'), true);
  assert.match(await page.textContent('#notice'), /ORBIVANE has ended\./);
  assert.match(await page.textContent('#notice'), /Start again/);
  await closePage(page);
});

// What the Screenshot button saves, as RGBA.
async function screenshotButton(page, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
  assert.equal(download.suggestedFilename(), 'orbivane.png');
  const saved = join(session.work, `${name}.png`);
  await download.saveAs(saved);
  return readPicture(saved);
}

// A show of a hundred frames with its colours changed, in 4:3 (the default)
// and at the screen's own size: the native program's screenshots of the
// same run in the same shapes.
for (const [shape, query, size] of [
  ['4:3', '', [640, 480]],
  ['native', '&shape=native', [640, 350]],
]) {
  test(`the Screenshot button saves the screen in the ${shape} shape, as the program does`, async () => {
    const keys = `xB${q(20)}M${q(80)}`;
    const native = await runNativeAtNoon(`shape-${shape}`, keys, [`--shape=${shape}`]);
    const { page } = await runPageOpen(keys, query);
    const saved = await screenshotButton(page, `button-${shape}`);
    await closePage(page);
    assert.deepEqual([saved.width, saved.height], size);
    assert.equal(differingPixels(saved, native.picture), 0);
  });
}

test('the buttons: full screen, keys still reach the program', async () => {
  const page = await openPage(session.browser, session.server.url);
  await page.keyboard.press('x');
  await page.waitForTimeout(200);
  await screenshotButton(page, 'button');

  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.press('b');
  await page.waitForTimeout(300);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLUE.join(), 'B after the clicks');
  await closePage(page);
});

// An animation frame of the show changes the tiles of a few segments, about
// 20,000 pixels, a seventh of the whole rows from the first changed to the
// last. However many of the program's frames a slow machine runs between
// two animation frames, the tiles stay a small part of those rows.
test('during the show each animation frame puts only the tiles that changed', async () => {
  const context = await session.browser.newContext(DESKTOP);
  await context.addInitScript(() => {
    const puts = { pixels: 0, rows: 0 };
    window.orbivanePuts = puts;
    let top = Infinity;
    let bottom = -Infinity;
    let width = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
      const [left, above, across, down] = dirty.length === 4 ? dirty : [0, 0, image.width, image.height];
      puts.pixels += across * down;
      top = Math.min(top, y + above);
      bottom = Math.max(bottom, y + above + down);
      width = image.width;
      return put.call(this, image, x, y, ...dirty);
    };
    const endFrame = () => requestAnimationFrame(() => {
      if (bottom > top) puts.rows += width * (bottom - top);
      top = Infinity;
      bottom = -Infinity;
      endFrame();
    });
    endFrame();
  });
  const page = await openPageIn(context, session.server.url);
  await page.keyboard.press('x');
  await page.waitForTimeout(1000);
  await page.evaluate(() => Object.assign(window.orbivanePuts, { pixels: 0, rows: 0 }));
  await page.waitForTimeout(2000);
  const { pixels, rows } = await page.evaluate(() => window.orbivanePuts);
  await closePage(page);
  assert.ok(pixels > 0, 'the show was put');
  assert.ok(pixels < rows / 3, `${pixels} pixels put of ${rows} in the rows they span`);
});

// The page's visibility as the program sees it.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the show pauses while the page is hidden and goes on when it is shown', async () => {
  const page = await openPage(session.browser, session.server.url);
  await page.keyboard.press('x');
  await page.waitForTimeout(300);
  await setHidden(page, true);
  await page.waitForTimeout(300);
  const held = await canvasPixels(page);
  await page.waitForTimeout(1000);
  assert.equal(differingPixels(await canvasPixels(page), held), 0, 'nothing drawn while hidden');
  await setHidden(page, false);
  await page.waitForTimeout(300);
  assert.ok(differingPixels(await canvasPixels(page), held) > 0, 'the show goes on');
  await closePage(page);
});

// keys as the page's keys parameter: letters and digits, + and - as
// themselves, every other byte percent-encoded.
function keysParameter(keys) {
  return [...Buffer.from(keys, 'latin1')]
    .map((byte) => {
      const character = String.fromCharCode(byte);
      return /[A-Za-z0-9+-]/.test(character)
        ? character
        : '%' + byte.toString(16).toUpperCase().padStart(2, '0');
    })
    .join('');
}

// The native program with keys on standard input and the clock pinned to
// 12:00:00, as the page's scripted runs are.
function runNativeAtNoon(name, keys, options = []) {
  return runNative(join(session.work, `${name}.png`), ['--time-of-day=12:00:00', ...options], keys);
}

// The page's run of keys at 12:00:00, ended; the page stays open.
async function runPageOpen(keys, query = '') {
  const page = await openPage(session.browser, session.server.url,
                              `?keys=${keysParameter(keys)}&time=12:00:00${query}`);
  const state = await waitForEnd(page);
  assert.equal(state.ended, 0, 'page exit status');
  return { page, state };
}

async function runPage(keys, query = '') {
  const { page, state } = await runPageOpen(keys, query);
  const picture = await canvasPixels(page);
  await closePage(page);
  return { picture, seconds: (state.endedAt - state.firstPicture) / 1000 };
}

const q = (count) => 'q'.repeat(count);

for (const [name, keys] of [
  ['colours', `xBbB${q(30)}F${q(20)}fM${q(40)}`],
  ['show', `x${q(40)}++F${q(100)}M${q(200)}-f${q(60)}`],
]) {
  test(`a scripted run (${name}) leaves the same screen as the native program`, async () => {
    const native = await runNativeAtNoon(name, keys);
    const page = await runPage(keys);
    assert.equal(differingPixels(page.picture, native.picture), 0);
  });
}

// The page's printed text is on its screen, as --text-to-display puts it
// on the native program's.
for (const adapter of ['cga', 'mono']) {
  test(`adapter=${adapter} ends as the native program with --adapter=${adapter} does`, async () => {
    const native = await runNativeAtNoon(`adapter-${adapter}`, 'x',
                                         [`--adapter=${adapter}`, '--text-to-display']);
    const page = await runPage('x', `&adapter=${adapter}`);
    assert.equal(differingPixels(page.picture, native.picture), 0);
  });
}

// Segments per second at the start delay, the fastest and the slowest, in
// the page and natively: within 5 % of each other.
// The page and the native program agree within 5 % on a quiet machine (the
// rates are logged); a shared CI machine slows either run by a few per cent,
// so the test allows more. A pacing that ran only one frame a wake, or ran
// the missed frames of a pause, is off by far more than this.
const kRateTolerance = 0.15;

for (const [name, keys, frames] of [
  ['start', `x${q(1000)}`, 1000],
  ['fastest', `x${'+'.repeat(8)}${q(5000)}`, 5008],
  ['slowest', `x${'-'.repeat(6)}${q(20)}`, 26],
]) {
  test(`segments per second at the ${name} speed match the native program`, async () => {
    const native = await runNativeAtNoon(`rate-${name}`, keys);
    const page = await runPage(keys);
    const nativeRate = frames / native.seconds;
    const pageRate = frames / page.seconds;
    console.log(`${name}: page ${pageRate.toFixed(1)}/s, native ${nativeRate.toFixed(1)}/s`);
    assert.ok(Math.abs(pageRate / nativeRate - 1) < kRateTolerance,
              `page ${pageRate.toFixed(1)}/s against native ${nativeRate.toFixed(1)}/s`);
  });
}

// The page in headless Chromium: its title screen, its keys, its end, and
// scripted runs against the native program on the offscreen display.
//
//   ORBIVANE_PAGE=build/web ORBIVANE_NATIVE=build/test/orbivane node --test
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { canvasPixels, launchBrowser, openPage, pixelAt, servePage } from './harness.mjs';

const pageFolder = process.env.ORBIVANE_PAGE;
const nativeProgram = process.env.ORBIVANE_NATIVE;
const work = mkdtempSync(join(tmpdir(), 'orbivane-web-'));
let server;
let browser;

before(async () => {
  assert.ok(pageFolder && nativeProgram, 'set ORBIVANE_PAGE and ORBIVANE_NATIVE');
  server = await servePage(pageFolder);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

const BLUE = [0, 0, 170];
const YELLOW = [255, 255, 85];
const BLACK = [0, 0, 0];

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

function mostFrequentColour(picture) {
  const counts = new Map();
  for (let at = 0; at < picture.data.length; at += 4) {
    const colour = `${picture.data[at]},${picture.data[at + 1]},${picture.data[at + 2]}`;
    counts.set(colour, (counts.get(colour) ?? 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1])[0][0];
}

async function waitForEnd(page, timeout = 60_000) {
  await page.waitForFunction(() => window.orbivanePage.ended !== null, null, { timeout });
  return page.evaluate(() => window.orbivanePage);
}

test('the title screen: yellow text on blue in exactly the cells of its lines', async () => {
  const page = await openPage(browser, server.url);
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
  await page.close();
});

test('a key starts the show, B changes the background, Esc ends and the page says so', async () => {
  const page = await openPage(browser, server.url);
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
  await page.close();
});

test('the buttons: a screenshot at the screen\'s own size, full screen, keys still reach the program', async () => {
  const page = await openPage(browser, server.url);
  await page.keyboard.press('x');
  await page.waitForTimeout(200);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
  const saved = join(work, 'button.png');
  await download.saveAs(saved);
  assert.equal(download.suggestedFilename(), 'orbivane.png');
  assert.equal(execFileSync('identify', ['-format', '%m %w %h', saved]).toString(), 'PNG 640 350');

  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.press('b');
  await page.waitForTimeout(300);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLUE.join(), 'B after the clicks');
  await page.close();
});

// An animation frame of the show changes the tiles of a few segments, about
// 20,000 pixels. The rows from the first changed to the last come to about
// 145,000, a box around all of them to 84,000; frames three times as far
// apart, on a slow machine, stay under 60,000 in tiles.
test('during the show each animation frame puts only the tiles that changed', async () => {
  const page = await browser.newPage({ viewport: { width: 960, height: 720 } });
  await page.addInitScript(() => {
    const puts = { frames: 0, pixels: 0 };
    window.orbivanePuts = puts;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
      puts.pixels += dirty.length === 4 ? dirty[2] * dirty[3] : image.width * image.height;
      return put.call(this, image, x, y, ...dirty);
    };
    const countFrames = () => requestAnimationFrame(() => {
      puts.frames++;
      countFrames();
    });
    countFrames();
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.orbivanePage.firstPicture !== null);
  await page.keyboard.press('x');
  await page.waitForTimeout(1000);
  await page.evaluate(() => Object.assign(window.orbivanePuts, { frames: 0, pixels: 0 }));
  await page.waitForTimeout(2000);
  const { frames, pixels } = await page.evaluate(() => window.orbivanePuts);
  await page.close();
  assert.ok(frames > 0 && pixels > 0, 'the show was put');
  assert.ok(pixels / frames < 60_000, `${(pixels / frames).toFixed(0)} pixels a frame`);
});

// The page's visibility as the program sees it.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the show pauses while the page is hidden and goes on when it is shown', async () => {
  const page = await openPage(browser, server.url);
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
  await page.close();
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

// The native program on the offscreen display with keys on standard input
// and the clock pinned to 12:00:00, with options besides; its last screen
// as RGBA and its run time.
async function runNative(name, keys, options = []) {
  const screenshot = join(work, `${name}.png`);
  const started = performance.now();
  const child = spawn(
    nativeProgram,
    ['--display=offscreen', '--time-of-day=12:00:00', `--screenshot=${screenshot}`, ...options],
    { stdio: ['pipe', 'ignore', 'inherit'] },
  );
  child.stdin.end(Buffer.from(keys, 'latin1'));
  const status = await new Promise((resolve) => child.on('exit', resolve));
  const seconds = (performance.now() - started) / 1000;
  assert.equal(status, 0, `native ${name} exit status`);
  const size = execFileSync('identify', ['-format', '%w %h', screenshot]).toString().split(' ');
  const data = execFileSync('convert', [screenshot, '-depth', '8', 'rgba:-']);
  return { picture: { width: +size[0], height: +size[1], data }, seconds };
}

async function runPage(keys, parameters = '') {
  const page = await openPage(browser, server.url,
                              `?keys=${keysParameter(keys)}&time=12:00:00${parameters}`);
  const state = await waitForEnd(page);
  const picture = await canvasPixels(page);
  await page.close();
  assert.equal(state.ended, 0, 'page exit status');
  return { picture, seconds: (state.endedAt - state.firstPicture) / 1000 };
}

function differingPixels(a, b) {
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

const q = (count) => 'q'.repeat(count);

for (const [name, keys] of [
  ['colours', `xBbB${q(30)}F${q(20)}fM${q(40)}`],
  ['show', `x${q(40)}++F${q(100)}M${q(200)}-f${q(60)}`],
]) {
  test(`a scripted run (${name}) leaves the same screen as the native program`, async () => {
    const native = await runNative(name, keys);
    const page = await runPage(keys);
    assert.equal(differingPixels(page.picture, native.picture), 0);
  });
}

// The page's printed text is on its screen, as --text-to-display puts it
// on the native program's.
for (const adapter of ['cga', 'mono']) {
  test(`adapter=${adapter} ends as the native program with --adapter=${adapter} does`, async () => {
    const native = await runNative(`adapter-${adapter}`, 'x',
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
    const native = await runNative(`rate-${name}`, keys);
    const page = await runPage(keys);
    const nativeRate = frames / native.seconds;
    const pageRate = frames / page.seconds;
    console.log(`${name}: page ${pageRate.toFixed(1)}/s, native ${nativeRate.toFixed(1)}/s`);
    assert.ok(Math.abs(pageRate / nativeRate - 1) < kRateTolerance,
              `page ${pageRate.toFixed(1)}/s against native ${nativeRate.toFixed(1)}/s`);
  });
}

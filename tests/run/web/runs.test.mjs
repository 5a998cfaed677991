// Shareable runs: a live run's link replays it, in another page, to the
// same picture, and the native program's --keys takes the same text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
  BLACK, PHONE, canvasPixels, closePage, differingPixels, mostFrequentColour,
  openPage, runNative, pageSession,
} from './harness.mjs';

const session = pageSession('runs');

// Takes the page's link to its run (the link pauses the show) and returns
// it with the picture it stands for.
async function takeLink(page) {
  await page.click('#link');
  await page.waitForFunction(() => location.search.includes('play='));
  await page.waitForTimeout(100);
  return { link: await page.evaluate(() => location.href), picture: await canvasPixels(page) };
}

// Opens the link and waits for the replay to pause where the link was taken.
async function replay(link, kind) {
  const page = await openPage(session.browser, link, '', kind);
  await page.waitForFunction(() => window.orbivanePage.paused, null, { timeout: 60_000 });
  await page.waitForTimeout(100);
  return page;
}

// The key script and start time of a link, and the native program's
// picture of them.
async function nativePicture(link, name) {
  const parameters = new URL(link).searchParams;
  const play = new URL(link).search.match(/play=([^&]*)/)[1];
  const screenshot = join(session.work, `${name}.png`);
  return (await runNative(screenshot, [`--time-of-day=${parameters.get('time')}`, `--keys=${play}`]))
    .picture;
}

for (const [how, pause] of [
  ['paused with the Pause key', (page) => page.keyboard.press('Pause')],
  ['taken during the show', async () => {}],
]) {
  test(`a link ${how} replays the run to the same picture, and the show goes on from there`, async () => {
    const first = await openPage(session.browser, session.server.url);
    await first.waitForTimeout(200);
    for (const key of ['x', 'b', 'f', '+', 'm', '-']) {
      await first.keyboard.press(key);
      await first.waitForTimeout(150);
    }
    await pause(first);
    const taken = await takeLink(first);
    assert.match(taken.link, /\?time=\d\d:\d\d:\d\d\.\d\d&play=~\d+x~\d+b~\d+f~\d+\+~\d+m~\d+-~\d+$/);
    await closePage(first);

    const second = await replay(taken.link);
    const replayed = await canvasPixels(second);
    assert.equal(differingPixels(replayed, taken.picture), 0, 'the replay\'s picture');
    const background = mostFrequentColour(replayed);
    await second.keyboard.press('q');
    await second.waitForTimeout(200);
    assert.ok(differingPixels(await canvasPixels(second), replayed) > 0, 'the show goes on');
    await second.keyboard.press('b');
    await second.waitForTimeout(300);
    assert.notEqual(mostFrequentColour(await canvasPixels(second)), background, 'B steers it');
    await closePage(second);

    const native = await nativePicture(taken.link, `link-${how.split(' ')[0]}`);
    assert.equal(differingPixels(native, taken.picture), 0, 'the native program\'s --keys');
  });
}

test('on a phone, the strip\'s keys and the link make the same run, on the same adapter', async () => {
  const first = await openPage(session.browser, session.server.url, '?time=23:59:59.99&adapter=vga', PHONE);
  const box = await first.locator('#screen').boundingBox();
  await first.touchscreen.tap(box.x + 10, box.y + 10);
  for (const label of ['M', 'B', '+', 'F']) {
    await first.waitForTimeout(150);
    await first.tap(`#keys button:text-is("${label}")`);
  }
  await first.tap('#link');
  await first.waitForFunction(() => location.search.includes('play='));
  const link = await first.evaluate(() => location.href);
  assert.match(link, /\?time=23:59:59\.99&adapter=vga&play=~\d+%20~\d+m~\d+b~\d+\+~\d+f~\d+$/,
               'a tap is the space bar, the strip\'s keys the keyboard\'s');
  const picture = await canvasPixels(first);
  assert.notEqual(mostFrequentColour(picture), BLACK.join());
  await closePage(first);
  const second = await replay(link, PHONE);
  assert.equal(differingPixels(await canvasPixels(second), picture), 0);
  await closePage(second);
});

// The page in a hand: a phone's touch screen, without a keyboard. Taps on
// the picture and on the strip of the program's keys, the pause, and the
// page's layout held upright and turned.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  BLACK, BLUE, DESKTOP, PHONE, PHONE_TURNED, canvasPixels, closePage, differingPixels,
  mostFrequentColour, openPage, openPageIn, waitForEnd, pageSession,
} from './harness.mjs';

const session = pageSession('phone');

async function tapPicture(page) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

const tapKey = (page, label) => page.tap(`#keys button:text-is("${label}")`);

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

for (const [held, kind] of [['upright', PHONE], ['turned', PHONE_TURNED]]) {
  test(`held ${held}, every control is large enough for a finger and off the picture`, async () => {
    const page = await openPage(session.browser, session.server.url, '', kind);
    const picture = await page.locator('#screen').boundingBox();
    const { width, height } = kind.viewport;
    assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, 'the picture is 4:3');
    assert.ok(picture.width > width * 0.6 || picture.height > height * 0.6 - 1,
              `the picture is large (${picture.width}x${picture.height})`);
    const controls = await page.locator('#panel button:visible').all();
    assert.equal(controls.length, 10, 'seven keys, full screen, screenshot, link');
    for (const control of controls) {
      const box = await control.boundingBox();
      const label = await control.textContent();
      assert.ok(box.width >= 44 && box.height >= 44, `${label}: ${box.width}x${box.height}`);
      assert.ok(!overlaps(box, picture), `${label} covers the picture`);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width &&
                box.y + box.height <= height, `${label} is off the screen`);
      const opacity = await control.evaluate((element) => getComputedStyle(element.parentElement).opacity);
      assert.equal(opacity, '1', `${label} is seen without hovering`);
    }
    await closePage(page);
  });
}

// Beside a picture as wide as the stage allows, the panel's text is laid out
// only after the first picture is shown: the picture must be where it will
// stay, in each layout.
for (const [name, kind] of [['desktop', DESKTOP], ['upright', PHONE], ['turned', PHONE_TURNED]]) {
  test(`${name}, the first picture is where the picture stays once the panel is laid out`, async () => {
    const context = await session.browser.newContext(kind);
    await context.addInitScript(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...rest) {
        window.firstBox ??= document.getElementById('screen').getBoundingClientRect().toJSON();
        return put.apply(this, rest);
      };
    });
    const page = await openPageIn(context, session.server.url);
    const [first, last] = await page.evaluate(() => [
      window.firstBox, document.getElementById('screen').getBoundingClientRect().toJSON()]);
    assert.deepEqual(first, last);
    await closePage(page);
  });
}

test('a tap leaves the help screen; the strip\'s B changes the background and its Esc ends', async () => {
  const page = await openPage(session.browser, session.server.url, '', PHONE);
  await page.waitForTimeout(300);
  await tapPicture(page);
  await page.waitForTimeout(400);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLACK.join(), 'the show, on black');
  await tapKey(page, 'B');
  await page.waitForTimeout(300);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLUE.join(), 'background colour 1');
  await tapKey(page, 'Esc');
  const state = await waitForEnd(page, 5000);
  assert.equal(state.ended, 0);
  assert.match(await page.textContent('#notice'), /ORBIVANE has ended\./);
  assert.deepEqual(page.faults, []);
  await closePage(page);
});

test('the strip\'s Pause holds the show and says so; a tap goes on without reaching the program', async () => {
  const page = await openPage(session.browser, session.server.url, '', PHONE);
  await tapPicture(page);
  await page.waitForTimeout(300);
  await tapKey(page, 'Pause');
  await page.waitForTimeout(300);
  const held = await canvasPixels(page);
  await page.waitForTimeout(700);
  assert.equal(differingPixels(await canvasPixels(page), held), 0, 'nothing drawn while paused');
  assert.equal(await page.isVisible('#notice'), true);
  assert.match(await page.textContent('#notice'), /Paused/);
  // B ends the pause and is not passed on: the background stays black.
  await tapKey(page, 'B');
  await page.waitForTimeout(300);
  const after = await canvasPixels(page);
  assert.ok(differingPixels(after, held) > 0, 'the show goes on');
  assert.equal(mostFrequentColour(after), BLACK.join(), 'the key that ended the pause did nothing else');
  assert.equal(await page.isVisible('#notice'), false);
  await tapKey(page, 'Pause');
  await page.waitForTimeout(300);
  const again = await canvasPixels(page);
  await page.waitForTimeout(500);
  assert.equal(differingPixels(await canvasPixels(page), again), 0, 'paused again');
  await tapPicture(page);
  await page.waitForTimeout(300);
  assert.ok(differingPixels(await canvasPixels(page), again) > 0, 'a tap goes on');
  await closePage(page);
});

test('with a keyboard, the strip shows until a key is typed; the Pause key holds the show', async () => {
  const page = await openPage(session.browser, session.server.url, '', DESKTOP);
  assert.equal(await page.isVisible('#keys'), true, 'a mouse can start the show');
  await page.keyboard.press('x');
  await page.waitForTimeout(300);
  assert.equal(await page.isVisible('#keys'), false);
  assert.equal(await page.isVisible('#controls'), true);
  await page.keyboard.press('Pause');
  await page.waitForTimeout(300);
  const held = await canvasPixels(page);
  await page.waitForTimeout(500);
  assert.equal(differingPixels(await canvasPixels(page), held), 0);
  await page.keyboard.press('b');
  await page.waitForTimeout(300);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLACK.join(), 'b only went on');
  await page.keyboard.press('b');
  await page.waitForTimeout(300);
  assert.equal(mostFrequentColour(await canvasPixels(page)), BLUE.join());
  await closePage(page);
});

test('in another page\'s frame, a click gives the page the keys, and they stay inside', async () => {
  const context = await session.browser.newContext(DESKTOP);
  const host = await context.newPage();
  await host.setContent(`<div style="height: 3000px">
    <iframe src="${session.server.url}" width="640" height="520" allow="fullscreen"></iframe></div>`);
  const frame = host.frames()[1];
  await frame.waitForFunction(() => window.orbivanePage && window.orbivanePage.firstPicture !== null);
  await host.click('iframe');
  for (const key of ['Space', 'ArrowDown', 'PageDown', 'b']) await host.keyboard.press(key);
  await host.waitForTimeout(300);
  assert.equal(await host.evaluate(() => window.scrollY), 0, 'the host page did not scroll');
  assert.equal(mostFrequentColour(await canvasPixels(frame)), BLUE.join(),
               'the click left the help screen and b reached the program');
  await context.close();
});

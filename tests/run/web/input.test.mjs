// What the page makes of parameters it cannot take: a message in the page's
// words and a way to start again without them; never an exception.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DESKTOP, closePage, openPage, waitForEnd, pageSession } from './harness.mjs';

const session = pageSession('input');

const hex = (byte) => '%' + byte.toString(16).toUpperCase().padStart(2, '0');
const everyByte = Array.from({ length: 256 }, (_, byte) => hex(byte)).join('');
// Every character an address carries as itself, but those that end a
// parameter (& #) or begin a byte (%).
const everyCharacter = Array.from({ length: 95 }, (_, at) => String.fromCharCode(32 + at))
  .filter((character) => !'&#%'.includes(character)).join('');
const megabyte = 'q'.repeat(1 << 20);

// query, and the message expected (null: the run goes on, for the page's
// own end).
const cases = [
  ['?keys=x%zzB', /^keys= in the address: '%zz' at character 2: '%' needs two hex digits after it$/],
  ['?keys=xB%', /^keys= in the address: '%' at character 3: '%' needs two hex digits/],
  ['?play=x%4', /^play= in the address: '%4' at character 2:/],
  ['?play=x~B', /^play= in the address: '~' at character 2 needs the number of polls/],
  ['?play=x~', /^play= in the address: '~' at character 2 needs the number of polls/],
  ['?play=~0', /^play= in the address: '~0' at character 1: the number of polls is from 1 to 1000000000$/],
  [`?play=x~${'9'.repeat(40)}`, /^play= in the address: '~99999999999\.\.\.' at character 2: the number of polls/],
  [`?keys=${megabyte}`, /^keys= in the address: is 1048576 characters long, more than 65536$/],
  [`?play=${megabyte}`, /^play= in the address: is 1048576 characters long, more than 65536$/],
  [`?time=${megabyte}`, /^time= in the address needs HH:MM:SS or HH:MM:SS\.hh, not 'qqqqqqqqqqqq\.\.\.'$/],
  ['?time=24:00:00', /^time= in the address needs HH:MM:SS or HH:MM:SS\.hh, not '24:00:00'$/],
  ['?time=12%3A00%3A00', /^time= in the address needs .*, not '12%3A00%3A00'$/],
  [`?time=${everyByte}`, /^time= in the address needs .*, not '%00%01%02%03\.\.\.'$/],
  [`?time=${everyCharacter}`, /^time= in the address needs .*, not /],
  ['?shape=wide', /^shape= in the address is native or 4:3, not 'wide'$/],
  ['?keys=x&play=x', /^keys= and play= in the address do not go together/],
  [`?keys=${everyByte}`, null],
  [`?keys=${everyCharacter}`, null],
  [`?play=${everyByte}`, null],
];

for (const [query, message] of cases) {
  const shown = query.length > 40 ? `${query.slice(0, 40)}... (${query.length} characters)` : query;
  test(`${shown}: ${message === null ? 'a run' : 'a message'}, and no exception`, async () => {
    const page = await openPage(session.browser, session.server.url, query, DESKTOP, false);
    const state = await waitForEnd(page);
    const notice = await page.textContent('#notice-text');
    if (message === null) {
      // Every byte includes Esc, which ends the show; the run ends with 0.
      assert.equal(state.ended, 0, notice);
    } else {
      assert.equal(state.ended, 2);
      assert.match(notice, message);
      await Promise.all([page.waitForURL((url) => url.search === ''), page.click('#again')]);
    }
    assert.deepEqual(page.faults, []);
    await closePage(page);
  });
}

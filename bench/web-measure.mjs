// Measures the page in Debian's headless Chromium: load to first picture,
// and the processor time of the whole browser (every process) and of the
// page's main thread (CDP's TaskDuration) on the title screen and during
// the show at the start speed.
//
//   node bench/web-measure.mjs build/web [seconds]
// after the page's tests have installed playwright-core in tests/web.
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium, servePage } from '../tests/run/web/harness.mjs';

const folder = resolve(process.argv[2] ?? 'build/web');
const seconds = Number(process.argv[3] ?? 10);
const ticksPerSecond = 100;

// utime + stime of pid and all its descendants, in seconds.
function treeCpu(root) {
  const parents = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(+name, +fields[1]);
      cpu.set(+name, (+fields[11] + +fields[12]) / ticksPerSecond);
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => pid === root || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let total = 0;
  for (const [pid, time] of cpu) if (inTree(pid)) total += time;
  return total;
}

async function measure(page, browserPid, label) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const task = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration')
      .value;
  const [cpu0, task0, t0] = [treeCpu(browserPid), await task(), performance.now()];
  await page.waitForTimeout(seconds * 1000);
  const [cpu1, task1, t1] = [treeCpu(browserPid), await task(), performance.now()];
  const wall = (t1 - t0) / 1000;
  console.log(`${label}: browser ${((100 * (cpu1 - cpu0)) / wall).toFixed(1)} % of a core, ` +
              `page main thread ${((100 * (task1 - task0)) / wall).toFixed(1)} %`);
}

const server = await servePage(folder);
const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
const browserServer = await chromium.launchServer({ executablePath: '/usr/bin/chromium', args });
const browser = await chromium.connect(browserServer.wsEndpoint());
const loads = [];
for (let i = 0; i < 5; i++) {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.orbivanePage.firstPicture !== null);
  loads.push(await page.evaluate(() => window.orbivanePage.firstPicture));
  await page.close();
}
loads.sort((a, b) => a - b);
console.log(`load to first picture: median ${loads[2].toFixed(0)} ms (${loads.map((l) => l.toFixed(0)).join(', ')})`);

const page = await browser.newPage({ viewport: { width: 960, height: 720 } });
await page.goto(server.url);
await page.waitForFunction(() => window.orbivanePage.firstPicture !== null);
await page.waitForTimeout(1000);
const pid = browserServer.process().pid;
await measure(page, pid, 'title screen');
await page.keyboard.press('x');
await measure(page, pid, 'show, start speed');
await browser.close();
await browserServer.close();
server.close();

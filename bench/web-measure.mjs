// Measures the page beside its floor (bench/web-floor.html: the show's trail
// putting only the box that changed at each animation frame) in Debian's
// headless Chromium, in interleaved rounds: load to first picture, in a
// fresh browser context each time, and during the show the processor time
// of the whole browser (every process) and of the page's main thread, with
// the time its tasks took (CDP's TaskDuration, which counts waits too);
// then the page's title screen alone. Medians over rounds.
// First, what the page weighs as a server compressing it would send it.
//
//   node bench/web-measure.mjs build/test/tests/run/web [seconds] [rounds]
// once the page's tests have run: that folder holds the page they built and
// their playwright-core.
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const tests = resolve(process.argv[2] ?? 'build/test/tests/run/web');
const seconds = Number(process.argv[3] ?? 10);
const rounds = Number(process.argv[4] ?? 5);
const { chromium, launching, servePage } = await import(
  pathToFileURL(join(tests, 'node', 'serve.mjs')).href);
const loadsPerRound = 3;
const ticksPerSecond = 100;

// The processes of pid's tree, each with its utime + stime in seconds.
function treeProcesses(root) {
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
  return new Map([...cpu].filter(([pid]) => inTree(pid)));
}

// Processor time, in seconds, of all the processes and of the renderers'
// main threads: the page's own, whichever renderer holds it, as only the
// measured page is open. A renderer is the process with a thread named
// Compositor, and its main thread is the one whose id is the process's.
// schedstat counts in nanoseconds, where stat counts ticks.
function browserCpu(root) {
  const processes = treeProcesses(root);
  let all = 0;
  for (const time of processes.values()) all += time;
  let main = 0;
  for (const pid of processes.keys()) {
    try {
      const threads = readdirSync(`/proc/${pid}/task`);
      const renders = threads.some(
        (thread) => readFileSync(`/proc/${pid}/task/${thread}/comm`, 'utf8').trim() === 'Compositor');
      if (renders) main += Number(readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
    } catch {
      // gone meanwhile
    }
  }
  return { all, main };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const pageFiles = ['index.html', 'orbivane.js', 'orbivane.wasm', 'service-worker.js',
                   'manifest.webmanifest'];
const weights = pageFiles.map((name) => {
  const bytes = readFileSync(join(tests, 'page', name));
  return { name, bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
});
console.log(weights.map((w) => `${w.name} ${w.bytes} B (${w.gzipped} gzipped)`).join(', '));
const kilobytes = weights.reduce((sum, w) => sum + w.gzipped, 0) / 1024;
console.log(`page weight, gzip -9: ${kilobytes.toFixed(1)} KB\n`);

const server = await servePage(join(tests, 'page'));
const floorServer = await servePage(dirname(fileURLToPath(import.meta.url)));
const browserServer = await chromium.launchServer(launching);
const browser = await chromium.connect(browserServer.wsEndpoint());
const browserPid = browserServer.process().pid;

const pages = {
  orbivane: { url: server.url, start: (page) => page.keyboard.press('x') },
  floor: { url: `${floorServer.url}web-floor.html`, start: async () => {} },
};

async function open(which, context) {
  const page = await context.newPage({ viewport: { width: 960, height: 720 } });
  await page.goto(pages[which].url);
  await page.waitForFunction(() => window.orbivanePage.firstPicture !== null);
  return page;
}

async function loadTime(which) {
  const context = await browser.newContext();
  const page = await open(which, context);
  const time = await page.evaluate(() => window.orbivanePage.firstPicture);
  await context.close();
  return time;
}

// Percent of a core: the whole browser's and the page's main thread's.
async function cpu(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const task = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration')
      .value;
  const sample = async () => [browserCpu(browserPid), await task(), performance.now()];
  const [cpu0, task0, t0] = await sample();
  await page.waitForTimeout(seconds * 1000);
  const [cpu1, task1, t1] = await sample();
  const wall = (t1 - t0) / 1000;
  return {
    browser: (100 * (cpu1.all - cpu0.all)) / wall,
    main: (100 * (task1 - task0)) / wall,
    mainCpu: (100 * (cpu1.main - cpu0.main)) / wall,
  };
}

async function showCpu(which) {
  const context = await browser.newContext();
  const page = await open(which, context);
  await pages[which].start(page);
  // The trail grows to its full length first.
  await page.waitForTimeout(1500);
  const used = await cpu(page);
  await context.close();
  return used;
}

const figures = {};
for (const which of ['orbivane', 'floor']) figures[which] = { load: [], main: [], mainCpu: [], browser: [] };
for (let round = 0; round < rounds; round++) {
  const order = round % 2 === 0 ? ['orbivane', 'floor'] : ['floor', 'orbivane'];
  for (let i = 0; i < loadsPerRound; i++) {
    for (const which of order) figures[which].load.push(await loadTime(which));
  }
  for (const which of order) {
    const used = await showCpu(which);
    figures[which].main.push(used.main);
    figures[which].mainCpu.push(used.mainCpu);
    figures[which].browser.push(used.browser);
  }
  console.log(`round ${round + 1}: ` + ['orbivane', 'floor'].map((which) => {
    const f = figures[which];
    return `${which} load ${f.load.slice(-loadsPerRound).map((l) => l.toFixed(0)).join('/')} ms, ` +
           `main ${f.main.at(-1).toFixed(1)} % (processor ${f.mainCpu.at(-1).toFixed(1)} %), ` +
           `browser ${f.browser.at(-1).toFixed(1)} %`;
  }).join('; '));
}

console.log('\n| figure | ORBIVANE | floor | ratio |\n|---|---|---|---|');
for (const [name, key, unit] of [
  ['load → first picture', 'load', ' ms'],
  ['the show: page main thread, its tasks', 'main', ' %'],
  ['the show: page main thread, processor time', 'mainCpu', ' %'],
  ['the show: whole browser', 'browser', ' %'],
]) {
  const ours = median(figures.orbivane[key]);
  const floor = median(figures.floor[key]);
  const digits = unit === ' ms' ? 0 : 1;
  console.log(`| ${name} | ${ours.toFixed(digits)}${unit} | ${floor.toFixed(digits)}${unit} | ` +
              `${(ours / floor).toFixed(2)}× |`);
}

const context = await browser.newContext();
const title = await open('orbivane', context);
await title.waitForTimeout(1000);
const idle = await cpu(title);
console.log(`\ntitle screen: page main thread ${idle.main.toFixed(1)} % ` +
            `(processor ${idle.mainCpu.toFixed(1)} %), whole browser ${idle.browser.toFixed(1)} %`);
await context.close();
await browser.close();
await browserServer.close();
server.close();
floorServer.close();

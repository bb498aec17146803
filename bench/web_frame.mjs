// web_frame.mjs SITE_DIR FLOOR_PAGE [SECONDS] [ROUNDS] -- the browser page's CPU per frame shown in
// headless Chromium, beside the floor page (web_floor.html) that only expands and puts a frame of
// the same size each animation frame. SITE_DIR (what `make web` builds) and the floor are served on
// 127.0.0.1; each round opens the game (F1 starts the scene) and the floor, each in a browser of
// its own, the game first in odd rounds and the floor first in even ones (whichever goes first
// pays for the machine's warming up), lets SETTLE seconds pass (3: in its first two seconds or so
// the browser compiles the game's hot WebAssembly again, optimised, a cost of the start and not of
// each frame), and reads the CPU of every thread of the browser's processes (the browser, its
// renderer, its GPU and utility processes) over SECONDS (4) while counting the frames the page put
// on its canvas. The floor is measured twice: as it is, and keeping the browser's sound output
// playing and listening for gamepads, as the game's page must (web_floor.html?sound&gamepads).
// Prints each round and the median ratios over ROUNDS (4) with their ranges, by the benchmarks'
// one median (bench/support/summary.awk).
// A measurement, not a test: it fails only when something could not be run.
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {resolve} from 'node:path';
import {sleep, serve, launch, close} from '../tests/web/page.mjs';

const [siteDir, floorPage] = process.argv.slice(2, 4).map((p) => p && resolve(p));
const seconds = Number(process.argv[4] || 4), rounds = Number(process.argv[5] || 4);
const settle = Number(process.env.SETTLE || 3);
if (!siteDir || !floorPage) {
  console.error('usage: node web_frame.mjs SITE_DIR FLOOR_PAGE [SECONDS] [ROUNDS]');
  process.exit(2);
}

// The process and every process below it.
function family(root) {
  const parent = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      parent.set(+entry, +stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {}
  }
  const all = [root];
  for (let i = 0; i < all.length; i++)
    for (const [pid, ppid] of parent) if (ppid === all[i]) all.push(pid);
  return all;
}

// CPU time of every thread of the processes so far, in nanoseconds.
function cpuNs(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      for (const task of readdirSync(`/proc/${pid}/task`))
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'latin1').split(' ')[0]);
    } catch {}
  }
  return total;
}

// One page in a browser of its own, started by start(page): microseconds of CPU per frame it put,
// and the frames.
async function measure(url, frames, start) {
  const browser = await launch('document-user-activation-required');
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(frames + ' > 0', {timeout: 20000});
    await start(page);
    await sleep(settle * 1000);
    const pids = family(browser.process().pid);
    const count0 = await page.evaluate(frames), cpu0 = cpuNs(pids);
    await sleep(seconds * 1000);
    const count1 = await page.evaluate(frames), cpu1 = cpuNs(pids);
    const shown = count1 - count0;
    return {us: shown > 0 ? (cpu1 - cpu0) / 1000 / shown : 0, shown};
  } finally {
    await close(browser);
  }
}

// "median (lowest-highest)" of the values, each printed with format.
const summaryAwk = new URL('support/summary.awk', import.meta.url).pathname;
const summary = (values, format) =>
  execFileSync('awk', ['-v', `f=${format}`, '-f', summaryAwk], {input: values.join('\n') + '\n'}).toString();
const server = await serve(siteDir, {routes: {'/floor.html': floorPage}});
const base = `http://127.0.0.1:${server.address().port}`;
// The floor as it is, and the floor that also keeps the browser's sound output playing and listens
// for gamepads (web_floor.html?sound&gamepads): what the page cannot do without.
const kinds = [
  {name: 'page', url: '/', frames: '(Module.seaStats ? Module.seaStats.frames : 0)'},
  {name: 'floor', url: '/floor.html', frames: 'window.floorFrames'},
  {name: 'floor with sound and gamepads', url: '/floor.html?sound&gamepads', frames: 'window.floorFrames'},
];
const figures = new Map(kinds.map((kind) => [kind.name, []]));
const ratios = [], mustRatios = [];
try {
  for (let round = 1; round <= rounds; round++) {
    // Odd rounds in the order above, even ones the other way round: each pair goes either way.
    const order = round % 2 ? kinds : [...kinds].reverse();
    const us = {};
    for (const kind of order)
      us[kind.name] = await measure(base + kind.url, kind.frames, (page) => page.keyboard.press('F1'));
    for (const kind of kinds) figures.get(kind.name).push(us[kind.name].us / 1000);
    const page = us.page.us, ratio = page / us.floor.us, mustRatio = page / us[kinds[2].name].us;
    ratios.push(ratio), mustRatios.push(mustRatio);
    console.log(`round ${round} (${order[0].name} first): ` +
                kinds.map((kind) => `${kind.name} ${(us[kind.name].us / 1000).toFixed(2)} ms/frame (${us[kind.name].shown} frames)`).join(', ') +
                `; ratio ${ratio.toFixed(2)}x, ${mustRatio.toFixed(2)}x to the floor with sound and gamepads`);
  }
  console.log(`browser frame: ` + kinds.map((kind) => `${kind.name} ${summary(figures.get(kind.name), '%.2f')} ms`).join(', ') +
              `; ratio ${summary(ratios, '%.2f')}x, ${summary(mustRatios, '%.2f')}x to the floor with sound and gamepads ` +
              `(median of ${rounds} rounds, alternated; range in brackets)`);
} finally {
  await close(server);
}

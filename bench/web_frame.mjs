// web_frame.mjs SITE_DIR FLOOR_PAGE [SECONDS] [ROUNDS] -- the browser page's CPU per frame shown in
// headless Chromium, beside the floor page (web_floor.html) that only expands and puts a frame of
// the same size each animation frame. SITE_DIR (what `make web` builds) and the floor are served on
// 127.0.0.1. The floor is measured twice: as it is, and keeping the browser's sound output playing
// and listening for gamepads, as the game's page must (web_floor.html?sound&gamepads). Each round
// opens the game (F1 starts the scene) and both floors, each in a browser of its own, in the order
// above in odd rounds and the other way round in even ones, lets SETTLE seconds pass (3: in its
// first two seconds or so the browser compiles the game's hot WebAssembly again, optimised, a cost
// of the start and not of each frame), and reads the CPU of every thread of each browser's
// processes (the browser, its renderer, its GPU and utility processes) over the same SECONDS (4)
// while counting the frames each page put on its canvas. The three run at once, so that a spell of
// the shared machine (another's build, a busy neighbour) weighs on each round's three alike: one
// after the other, such spells moved the ratio of a round by half. Prints each round and the
// median ratios over ROUNDS (4) with their ranges, by the benchmarks' one median
// (bench/support/summary.awk).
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

// A page in a browser of its own, once it has put its first frame and been given F1.
async function open(kind) {
  const browser = await launch('document-user-activation-required');
  const page = await browser.newPage();
  await page.goto(base + kind.url);
  await page.waitForFunction(kind.frames + ' > 0', {timeout: 20000});
  await page.keyboard.press('F1');
  return {kind, browser, page};
}

// The pages open at once, SETTLE seconds on: microseconds of CPU per frame each put over the same
// SECONDS, and the frames, by the kind's name.
async function measure(opened) {
  await sleep(settle * 1000);
  for (const one of opened) one.pids = family(one.browser.process().pid);
  for (const one of opened) one.count0 = await one.page.evaluate(one.kind.frames), one.cpu0 = cpuNs(one.pids);
  await sleep(seconds * 1000);
  for (const one of opened) one.count1 = await one.page.evaluate(one.kind.frames), one.cpu1 = cpuNs(one.pids);
  const figures = {};
  for (const one of opened) {
    const shown = one.count1 - one.count0;
    figures[one.kind.name] = {us: shown > 0 ? (one.cpu1 - one.cpu0) / 1000 / shown : 0, shown};
  }
  return figures;
}

const server = await serve(siteDir, {routes: {'/floor.html': floorPage}});
const base = `http://127.0.0.1:${server.address().port}`;
// "median (lowest-highest)" of the values, each printed with format.
const summaryAwk = new URL('support/summary.awk', import.meta.url).pathname;
const summary = (values, format) =>
  execFileSync('awk', ['-v', `f=${format}`, '-f', summaryAwk], {input: values.join('\n') + '\n'}).toString();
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
    // Opened in the order above in odd rounds, the other way round in even ones.
    const order = round % 2 ? kinds : [...kinds].reverse();
    const opened = [];
    let us;
    try {
      for (const kind of order) opened.push(await open(kind));
      us = await measure(opened);
    } finally {
      for (const one of opened) await close(one.browser);
    }
    for (const kind of kinds) figures.get(kind.name).push(us[kind.name].us / 1000);
    const page = us.page.us, ratio = page / us.floor.us, mustRatio = page / us[kinds[2].name].us;
    ratios.push(ratio), mustRatios.push(mustRatio);
    console.log(`round ${round} (${order[0].name} opened first): ` +
                kinds.map((kind) => `${kind.name} ${(us[kind.name].us / 1000).toFixed(2)} ms/frame (${us[kind.name].shown} frames)`).join(', ') +
                `; ratio ${ratio.toFixed(2)}x, ${mustRatio.toFixed(2)}x to the floor with sound and gamepads`);
  }
  console.log(`browser frame: ` + kinds.map((kind) => `${kind.name} ${summary(figures.get(kind.name), '%.2f')} ms`).join(', ') +
              `; ratio ${summary(ratios, '%.2f')}x, ${summary(mustRatios, '%.2f')}x to the floor with sound and gamepads ` +
              `(median of ${rounds} rounds, the pages at once, opened in alternate orders; range in brackets)`);
} finally {
  await close(server);
}

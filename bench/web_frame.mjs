// web_frame.mjs SITE_DIR FLOOR_PAGE [SECONDS] [ROUNDS] -- the browser page's CPU per frame shown in
// headless Chromium, beside the floor page (web_floor.html) that only expands and puts a frame of
// the same size each animation frame. SITE_DIR (what `make web` builds) and the floor are served on
// 127.0.0.1; each round opens the game (F1 starts the scene) and the floor, each in a browser of
// its own, the game first in odd rounds and the floor first in even ones (whichever goes first
// pays for the machine's warming up), lets one second pass, and reads the CPU of every thread of
// the browser's processes (the browser, its renderer, its GPU and utility processes) over SECONDS
// (4) while counting the frames the page put on its canvas. Prints each round and the median ratio
// over ROUNDS (4) with its range, by the benchmarks' one median (bench/support/summary.awk).
// A measurement, not a test: it fails only when something could not be run.
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {resolve} from 'node:path';
import {sleep, serve, launch, close} from '../tests/web/page.mjs';

const [siteDir, floorPage] = process.argv.slice(2, 4).map((p) => p && resolve(p));
const seconds = Number(process.argv[4] || 4), rounds = Number(process.argv[5] || 4);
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

// One page in a browser of its own: microseconds of CPU per frame it put, and the frames.
async function measure(url, frames, start) {
  const browser = await launch('document-user-activation-required');
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(frames + ' > 0', {timeout: 20000});
    if (start) await start(page);
    await sleep(1000);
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
const ratios = [], games = [], floors = [];
try {
  for (let round = 1; round <= rounds; round++) {
    const measureGame = () => measure(base + '/', '(Module.seaStats ? Module.seaStats.frames : 0)', async (page) => {
      await page.keyboard.press('F1');
    });
    const measureFloor = () => measure(base + '/floor.html', 'window.floorFrames');
    let game, floor;
    if (round % 2) {
      game = await measureGame();
      floor = await measureFloor();
    } else {
      floor = await measureFloor();
      game = await measureGame();
    }
    const ratio = game.us / floor.us;
    games.push(game.us), floors.push(floor.us), ratios.push(ratio);
    console.log(`round ${round} (${round % 2 ? 'page' : 'floor'} first): page ${(game.us / 1000).toFixed(2)} ms/frame (${game.shown} frames), ` +
                `floor ${(floor.us / 1000).toFixed(2)} ms/frame (${floor.shown} frames), ratio ${ratio.toFixed(2)}x`);
  }
  const ms = games.map((us) => us / 1000), floorMs = floors.map((us) => us / 1000);
  console.log(`browser frame: page ${summary(ms, '%.2f')} ms, floor ${summary(floorMs, '%.2f')} ms, ` +
              `ratio ${summary(ratios, '%.2f')}x (median of ${rounds} rounds, alternated; range in brackets)`);
} finally {
  await close(server);
}

// flotsam_web.mjs PAGE_DIR EXPECTED.ppm OUT_DIR -- plays the second game's page (site/flotsam/) in
// headless Chromium as a user would: serves PAGE_DIR on 127.0.0.1, checks that it holds only the
// page's files and is titled Flotsam once it runs, that the first frame on the canvas is exactly
// the test host's title (EXPECTED.ppm, from flotsam_frames title), then presses F1, holds Right and
// then Left, writing the canvas after each as OUT_DIR/right.ppm and left.ppm for flotsam_frames
// scene, checks that sound was played, and that Escape ends the program with 0 and the page then
// says so; then that the best score is kept in the page's storage and is the best of the page's
// next visit.
import {readFileSync, writeFileSync, readdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fail, holdKey, serve, launch, read, inPage, stats, waitFor, canvasPixels, ppm, run} from './page.mjs';

const [pageDir, expectedPath, outDir] = process.argv.slice(2).map((p) => p && resolve(p));
if (!outDir) {
  console.error('usage: node flotsam_web.mjs PAGE_DIR EXPECTED.ppm OUT_DIR');
  process.exit(2);
}

// The canvas as a binary PPM's bytes.
const canvasPpm = async () => ppm(await canvasPixels());

async function main() {
  const files = readdirSync(pageDir).sort();
  const wanted = ['flotsam.data', 'flotsam.js', 'flotsam.wasm', 'index.html'];
  if (JSON.stringify(files) !== JSON.stringify(wanted)) fail(`the page's folder holds ${files.join(', ')}`);
  const port = (await serve(pageDir)).address().port;
  const browser = await launch('no-user-gesture-required');
  const problems = [];
  const page = await browser.newPage();
  await read(page);
  page.on('pageerror', (error) => problems.push(String(error)));
  const said = [];
  page.on('console', (message) => said.push(message.text()));
  page.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico'))
      problems.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(`http://127.0.0.1:${port}/`);
  await waitFor('no frame on the canvas', (s) => s.frames >= 1, 20000);
  // The program names the page from its record as it starts.
  if ((await page.title()) !== 'Flotsam') fail(`the page is titled "${await page.title()}"`);
  const title = await canvasPpm();
  writeFileSync(join(outDir, 'title.ppm'), title);
  if (!title.equals(readFileSync(expectedPath))) fail('the first frame is not the test host\'s title');
  await page.screenshot({path: join(outDir, 'title.png')});
  console.log('title: exactly the test host\'s');

  await page.keyboard.press('F1');
  await waitFor('F1 did not start a round', (s) => s.frames >= 5, 5000);
  await holdKey(page, 'ArrowRight', 500);
  writeFileSync(join(outDir, 'right.ppm'), await canvasPpm());
  await page.screenshot({path: join(outDir, 'right.png')});
  await holdKey(page, 'ArrowLeft', 300);
  writeFileSync(join(outDir, 'left.ppm'), await canvasPpm());
  const playing = await stats();
  console.log(`playing: ${playing.frames} frames, sound ${playing.audioState}, ${playing.audioPlayedNonZero} samples heard`);
  if (!(playing.audioMixedNonZero > 0 || playing.audioPlayedNonZero > 0)) fail('no sound was played');

  // The page's sound keys say their lines under the game's own name; muted and heard again, so that
  // the next visit starts as this one did.
  await page.keyboard.press('F8');
  await page.keyboard.press('F8');
  const heard = 'flotsam: sound at 100%';
  for (let waited = 0; waited < 3000 && !said.includes(heard); waited += 50)
    await new Promise((resolve) => setTimeout(resolve, 50));
  if (!said.includes('flotsam: sound muted (F8 to hear it again)') || !said.includes(heard))
    fail(`F8 twice did not say the sound's lines under the game's name: ${JSON.stringify(said.filter((l) => /sound/.test(l)))}`);
  const engine = said.filter((line) => line.startsWith('sea-scroll:'));
  if (engine.length) fail(`lines under the engine's name: ${JSON.stringify(engine)}`);
  console.log('sound keys: their lines under the game\'s name');

  await page.keyboard.press('Escape');
  const ended = await waitFor('Escape did not end the program', (s) => s.exitCode !== null, 5000);
  if (ended.exitCode !== 0) fail(`the program ended with ${ended.exitCode}`);
  const endShown = await inPage(`!document.getElementById('ended').hidden`);
  if (!endShown) fail('the page does not say that the game has ended');
  console.log('end: status 0, the page says the game has ended');

  // The best score: the round's, counted at Escape, kept in the page's storage when above 0; the
  // next visit of the page starts from it (a stand-in when the round caught nothing).
  const bestOf = (lines) => {
    const found = lines.map((line) => /^flotsam: best score (\d+)$/.exec(line)).filter(Boolean);
    return found.length ? Number(found[found.length - 1][1]) : null;
  };
  let best = bestOf(said);
  if (best === null) fail('no best-score line: ' + said.join(' | '));
  const key = 'saved:/:best.txt';
  const stored = await inPage(`localStorage.getItem('${key}')`);
  if (best > 0 && stored !== Buffer.from(`${best}\n`).toString('base64'))
    fail(`the page's storage holds ${stored} for a best of ${best}`);
  if (best === 0) {
    if (stored !== null) fail(`a best of 0 was stored: ${stored}`);
    best = 17;
    await inPage(`localStorage.setItem('${key}', btoa('17\\n'))`);
  }
  said.length = 0;
  await page.reload();
  await waitFor('no frame on the canvas after a reload', (s) => s.frames >= 1, 20000);
  await page.keyboard.press('Escape');
  await waitFor('Escape did not end the second visit', (s) => s.exitCode !== null, 5000);
  if (bestOf(said) !== best) fail(`the next visit's best is ${bestOf(said)}, not ${best}`);
  console.log(`best: ${best}, kept in the page's storage for the next visit`);
  if (problems.length) fail('errors in the page: ' + problems.join('; '));
}

await run(main);

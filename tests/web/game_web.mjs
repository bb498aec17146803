// game_web.mjs PAGE_DIR NAME TITLE OUT_DIR [X Y] -- a game's page (site/NAME/ of a browser build) in
// headless Chromium: serves PAGE_DIR on 127.0.0.1, checks that it holds the page's files alone, that
// the game names the page TITLE (its record's) once it runs, writes the first frames' canvas as
// OUT_DIR/first.ppm for scenecheck, with X Y clicks the picture's pixel (X, Y) wherever the page
// shows the canvas and writes the canvas after it as OUT_DIR/clicked.ppm, and that Escape ends the
// program with 0.
import {writeFileSync, readdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fail, serve, launch, read, waitFor, canvasPixels, ppm, run} from './page.mjs';

const [pageDir, name, title, outDir, clickX, clickY] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node game_web.mjs PAGE_DIR NAME TITLE OUT_DIR');
  process.exit(2);
}

async function main() {
  const root = resolve(pageDir);
  const files = readdirSync(root).sort();
  const wanted = [`${name}.data`, `${name}.js`, `${name}.wasm`, 'index.html'].sort();
  if (JSON.stringify(files) !== JSON.stringify(wanted)) fail(`the page's folder holds ${files.join(', ')}`);
  const port = (await serve(root)).address().port;
  const browser = await launch('no-user-gesture-required');
  const problems = [];
  const page = await browser.newPage();
  await read(page);
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico'))
      problems.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(`http://127.0.0.1:${port}/`);
  await waitFor('no frames on the canvas', (s) => s.frames >= 3, 20000);
  if ((await page.title()) !== title) fail(`the page is titled "${await page.title()}", not "${title}"`);
  writeFileSync(join(outDir, 'first.ppm'), ppm(await canvasPixels()));
  await page.screenshot({path: join(outDir, 'first.png')});
  console.log(`page titled "${title}", first frames shown`);

  if (clickX !== undefined) {
    // The canvas is scaled to fit its box, keeping its shape: the pixel's centre on the page.
    const at = await page.evaluate((x, y) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
      const left = box.left + (box.width - canvas.width * scale) / 2;
      const top = box.top + (box.height - canvas.height * scale) / 2;
      return {x: left + (x + 0.5) * scale, y: top + (y + 0.5) * scale};
    }, +clickX, +clickY);
    await page.mouse.click(at.x, at.y);
    await new Promise((done) => setTimeout(done, 300));
    writeFileSync(join(outDir, 'clicked.ppm'), ppm(await canvasPixels()));
    console.log(`clicked the picture at (${clickX}, ${clickY})`);
  }

  await page.keyboard.press('Escape');
  const ended = await waitFor('Escape did not end the program', (s) => s.exitCode !== null, 5000);
  if (ended.exitCode !== 0) fail(`the program ended with ${ended.exitCode}`);
  if (problems.length) fail('errors in the page: ' + problems.join('; '));
  console.log('end: status 0');
}

await run(main);

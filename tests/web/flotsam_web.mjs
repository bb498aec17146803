// flotsam_web.mjs PAGE_DIR EXPECTED.ppm OUT_DIR -- plays the second game's page (site/flotsam/) in
// headless Chromium as a user would: serves PAGE_DIR on 127.0.0.1, checks that it holds only the
// page's files and is titled Flotsam once the game runs, that the first frame on the canvas is exactly the test host's
// title (EXPECTED.ppm, from flotsam_frames title), then presses F1, holds Right and then Left,
// writing the canvas after each as OUT_DIR/right.ppm and left.ppm for flotsam_frames scene, checks
// that sound was played, and that Escape ends the program with 0 and the page then says so.
import {createServer} from 'node:http';
import {readFileSync, writeFileSync, existsSync, readdirSync} from 'node:fs';
import {join, extname, resolve} from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageDir, expectedPath, outDir] = process.argv.slice(2).map((p) => p && resolve(p));
if (!outDir) {
  console.error('usage: node flotsam_web.mjs PAGE_DIR EXPECTED.ppm OUT_DIR');
  process.exit(2);
}
let browser = null;
let server = null;
function fail(message) {
  console.log('FAIL: ' + message);
  const error = new Error(message);
  error.reported = true;
  throw error;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
function serve() {
  server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = join(pageDir, name === '/' ? 'index.html' : name.replace(/^\/+/, ''));
    if (!file.startsWith(pageDir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'});
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server.address().port)));
}

let session = null;
async function inPage(expression) {
  const reply = await session.send('Runtime.evaluate', {expression, returnByValue: true});
  if (reply.exceptionDetails) fail(`in the page: ${expression}: ${reply.exceptionDetails.text}`);
  return reply.result.value;
}
const stats = () => inPage('(window.Module && Module.seaStats) ? JSON.parse(JSON.stringify(Module.seaStats)) : null');
async function waitFor(what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await stats();
    if (s && predicate(s)) return s;
    if (Date.now() > until) fail(`${what} (after ${timeoutMs} ms; figures: ${JSON.stringify(s)})`);
    await sleep(20);
  }
}

// The canvas as a binary PPM's bytes, and as RGB beside the expected title.
async function canvasPpm() {
  const encoded = await inPage(`(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  })()`);
  return Buffer.concat([Buffer.from(`P6\n${encoded.width} ${encoded.height}\n255\n`, 'latin1'),
                        Buffer.from(encoded.data, 'base64')]);
}

async function main() {
  const files = readdirSync(pageDir).sort();
  const wanted = ['flotsam.data', 'flotsam.js', 'flotsam.wasm', 'index.html'];
  if (JSON.stringify(files) !== JSON.stringify(wanted)) fail(`the page's folder holds ${files.join(', ')}`);
  const port = await serve();
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=800,640', '--autoplay-policy=no-user-gesture-required'],
    defaultViewport: {width: 800, height: 640},
  });
  const problems = [];
  const page = await browser.newPage();
  session = await page.createCDPSession();
  page.on('pageerror', (error) => problems.push(String(error)));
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
  await page.keyboard.down('ArrowRight');
  await sleep(500);
  await page.keyboard.up('ArrowRight');
  writeFileSync(join(outDir, 'right.ppm'), await canvasPpm());
  await page.screenshot({path: join(outDir, 'right.png')});
  await page.keyboard.down('ArrowLeft');
  await sleep(300);
  await page.keyboard.up('ArrowLeft');
  writeFileSync(join(outDir, 'left.ppm'), await canvasPpm());
  const playing = await stats();
  console.log(`playing: ${playing.frames} frames, sound ${playing.audioState}, ${playing.audioPlayedNonZero} samples heard`);
  if (!(playing.audioMixedNonZero > 0 || playing.audioPlayedNonZero > 0)) fail('no sound was played');

  await page.keyboard.press('Escape');
  const ended = await waitFor('Escape did not end the program', (s) => s.exitCode !== null, 5000);
  if (ended.exitCode !== 0) fail(`the program ended with ${ended.exitCode}`);
  const said = await inPage(`!document.getElementById('ended').hidden`);
  if (!said) fail('the page does not say that the game has ended');
  console.log('end: status 0, the page says the game has ended');
  if (problems.length) fail('errors in the page: ' + problems.join('; '));
}

try {
  await main();
} catch (error) {
  if (!error.reported) console.log('FAIL: ' + (error.stack || error));
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  if (server) server.close();
}

// game_web.mjs PAGE_DIR NAME TITLE OUT_DIR -- a game's page (site/NAME/ of a browser build) in
// headless Chromium: serves PAGE_DIR on 127.0.0.1, checks that it holds the page's files alone, that
// the game names the page TITLE (its record's) once it runs, writes the first frames' canvas as
// OUT_DIR/first.ppm for scenecheck, and that Escape ends the program with 0.
import {createServer} from 'node:http';
import {readFileSync, writeFileSync, existsSync, readdirSync} from 'node:fs';
import {join, extname, resolve} from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageDir, name, title, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node game_web.mjs PAGE_DIR NAME TITLE OUT_DIR');
  process.exit(2);
}
const root = resolve(pageDir);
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
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = join(root, path === '/' ? 'index.html' : path.replace(/^\/+/, ''));
    if (!file.startsWith(root) || !existsSync(file)) {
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
  const files = readdirSync(root).sort();
  const wanted = [`${name}.data`, `${name}.js`, `${name}.wasm`, 'index.html'].sort();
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
  await waitFor('no frames on the canvas', (s) => s.frames >= 3, 20000);
  if ((await page.title()) !== title) fail(`the page is titled "${await page.title()}", not "${title}"`);
  writeFileSync(join(outDir, 'first.ppm'), await canvasPpm());
  await page.screenshot({path: join(outDir, 'first.png')});
  console.log(`page titled "${title}", first frames shown`);

  await page.keyboard.press('Escape');
  const ended = await waitFor('Escape did not end the program', (s) => s.exitCode !== null, 5000);
  if (ended.exitCode !== 0) fail(`the program ended with ${ended.exitCode}`);
  if (problems.length) fail('errors in the page: ' + problems.join('; '));
  console.log('end: status 0');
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

// page.mjs -- what the browser drivers share (tests/web/web_window.mjs, tests/web/flotsam_web.mjs
// and bench/web_frame.mjs): a page's files served on 127.0.0.1 as a web server serves them,
// headless Chromium, the page read through a session of its own (which, unlike puppeteer's own
// evaluation, is no user gesture), the page's figures waited for, keys held, the canvas read as a
// picture, and a driver's run that says FAIL once and closes whatever it opened.
import {createServer} from 'node:http';
import {readFileSync, existsSync} from 'node:fs';
import {join, extname} from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Says FAIL and the message, and throws an error that run() knows has been reported.
export function fail(message) {
  console.log('FAIL: ' + message);
  const error = new Error(message);
  error.reported = true;
  throw error;
}

// The servers and browsers opened, closed at the end of run() if still open.
const opened = new Set();
export async function close(thing) {
  if (!opened.delete(thing)) return;
  if (thing.listening !== undefined) thing.close();
  else await thing.close();
}

// ---- the page's files, served as a web server would (wasm needs its own type to stream)
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
// serve(DIR, {routes, noStore}): serves the absolute folder DIR (index.html for /), and each path
// of routes ({'/floor.html': FILE}) from its own file; noStore forbids the browser to keep what it
// was given. Resolves to the listening server (its port: server.address().port).
export function serve(dir, {routes = {}, noStore = false} = {}) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const routed = routes[name];
    const file = routed || join(dir, name === '/' ? 'index.html' : name.replace(/^\/+/, ''));
    if ((!routed && !file.startsWith(dir)) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream'};
    if (noStore) headers['Cache-Control'] = 'no-store';
    response.writeHead(200, headers);
    response.end(readFileSync(file));
  });
  opened.add(server);
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// Headless Chromium (CHROMIUM, or /usr/bin/chromium) in an 800 by 640 window; autoplay is its
// policy for sound: 'document-user-activation-required' waits for the visitor's first gesture, as
// a desktop browser does, 'no-user-gesture-required' does not.
export async function launch(autoplay) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // CI runs as root, where Chromium's sandbox cannot start.
    args: ['--no-sandbox', '--disable-gpu', '--window-size=800,640', `--autoplay-policy=${autoplay}`],
    defaultViewport: {width: 800, height: 640},
  });
  opened.add(browser);
  return browser;
}

// ---- the page being played, read through a session of its own
let session = null;
// read(PAGE): the page that inPage, stats, waitFor and canvasPixels read from now on.
export async function read(page) {
  session = await page.createCDPSession();
}

export async function inPage(expression) {
  const reply = await session.send('Runtime.evaluate', {expression, returnByValue: true});
  if (reply.exceptionDetails) fail(`in the page: ${expression}: ${reply.exceptionDetails.text}`);
  return reply.result.value;
}

// The figures the program keeps on the page (Module.seaStats), or null before it has any.
export function stats() {
  return inPage('(window.Module && Module.seaStats) ? JSON.parse(JSON.stringify(Module.seaStats)) : null');
}

// The figures once predicate holds of them, or a failure saying what did not come (and the last
// figures) after timeoutMs.
export async function waitFor(what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await stats();
    if (s && predicate(s)) return s;
    if (Date.now() > until) fail(`${what} (after ${timeoutMs} ms; figures: ${JSON.stringify(s)})`);
    await sleep(20);
  }
}

// Keys are held as a person holds them, ms long.
export async function holdKey(page, key, ms = 100) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// The canvas's pixels as RGBA bytes, exactly as the page holds them: {width, height, rgba}.
export async function canvasPixels() {
  const encoded = await inPage(`(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  })()`);
  return {width: encoded.width, height: encoded.height, rgba: Buffer.from(encoded.data, 'base64')};
}

// A picture from canvasPixels as a binary PPM's bytes.
export function ppm(picture) {
  const header = Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`, 'latin1');
  const rgb = Buffer.alloc(3 * picture.width * picture.height);
  for (let i = 0, n = picture.width * picture.height; i < n; i++)
    picture.rgba.copy(rgb, 3 * i, 4 * i, 4 * i + 3);
  return Buffer.concat([header, rgb]);
}

// Runs a driver's main: a failure not yet reported says FAIL with its stack, either sets the exit
// status 1, and the servers and browsers still open are closed.
export async function run(main) {
  try {
    await main();
  } catch (error) {
    if (!error.reported) console.log('FAIL: ' + (error.stack || error));
    process.exitCode = 1;
  } finally {
    for (const thing of [...opened].reverse()) await close(thing).catch(() => {});
  }
}

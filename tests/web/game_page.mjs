// game_page.mjs -- what the checks of a game's page share: the failure that names itself, the page's
// folder served on 127.0.0.1 as a web server would (wasm needs its own type to stream), headless
// Chromium on it, the page's figures (Module.seaStats) waited for, and the canvas as a binary PPM.
import {createServer} from 'node:http';
import {readFileSync, existsSync} from 'node:fs';
import {join, extname} from 'node:path';
import puppeteer from 'puppeteer-core';

export function fail(message) {
  console.log('FAIL: ' + message);
  const error = new Error(message);
  error.reported = true;
  throw error;
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};

// Serves pageDir (a full path); resolves to {server, port}.
export function serve(pageDir) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = join(pageDir, name === '/' ? 'index.html' : name.replace(/^\/+/, ''));
    if (!file.startsWith(pageDir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream'});
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({server, port: server.address().port})));
}

// Chromium (CHROMIUM, else /usr/bin/chromium) with sound allowed before a gesture; resolves to
// {browser, page, problems, inPage, stats, waitFor, canvasPpm}, problems filling with the page's
// errors and failed requests.
export async function openPage(port) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=800,640', '--autoplay-policy=no-user-gesture-required'],
    defaultViewport: {width: 800, height: 640},
  });
  const problems = [];
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico'))
      problems.push(`${response.status()} ${response.url()}`);
  });
  async function inPage(expression) {
    const reply = await session.send('Runtime.evaluate', {expression, returnByValue: true});
    if (reply.exceptionDetails) fail(`in the page: ${expression}: ${reply.exceptionDetails.text}`);
    return reply.result.value;
  }
  const stats = () =>
    inPage('(window.Module && Module.seaStats) ? JSON.parse(JSON.stringify(Module.seaStats)) : null');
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
  await page.goto(`http://127.0.0.1:${port}/`);
  return {browser, page, problems, inPage, stats, waitFor, canvasPpm};
}

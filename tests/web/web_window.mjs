// web_window.mjs WEB_DIR EXPECTED.ppm OUT_DIR SCENARIO -- plays the browser build in headless
// Chromium as a user would, one scenario a run, so that the scenarios run side by side:
//   desktop     serves WEB_DIR on 127.0.0.1; the first frame on the canvas is exactly the test
//               host's title frame (EXPECTED.ppm, from tools/titleframe); F1, the arrow keys steer
//               the ship, sound, Escape gives the frame-rate box and Enter answers it; the program
//               ends with 0 and the page offers "Play again", which starts a new run; WEB_DIR holds
//               only the page's files
//   taps        a 0 ms tap of F1 starts the scene in 10 of 10 loads
//   fullscreen  the full-screen button and Alt+Enter ask for full screen
//   phone       on an emulated phone the on-screen buttons start, steer, pause and end
//   gamepad     a stand-in gamepad does the same
//   file        opened as a file, the page says it needs a web server
//   screenshot  Print Screen downloads a PNG that is the test host's title frame, pixel for pixel;
//               Scroll Lock, F1 and Scroll Lock again download a GIF of the scene at its pace
// tools/scenecheck (SCENECHECK, run in GAME_DIR, a copy of the game's files) judges the canvas's
// pictures: the title pixel for pixel, and each running frame against the model of the scene,
// which also says where the ship is. Figures are printed, not asserted: the download sizes
// gzipped, the time to the first title frame, and the frame rate of the running scene.
// Screenshots go to OUT_DIR; the one of the running scene is also written to SCREENSHOT if set.
import {readFileSync, writeFileSync, copyFileSync, existsSync, readdirSync, mkdirSync, rmSync, statSync} from 'node:fs';
import {spawnSync} from 'node:child_process';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {fail, sleep, serve, launch, read, inPage, stats, waitFor, holdKey, canvasPixels, ppm, run} from './page.mjs';

const [webDir, expectedPath, outDir] = process.argv.slice(2, 5).map((p) => p && resolve(p));
const scenario = process.argv[5];
const scenecheck = process.env.SCENECHECK, gameDir = process.env.GAME_DIR;
if (!scenario || !scenecheck || !gameDir) {
  console.error('usage: SCENECHECK=PROGRAM GAME_DIR=DIR node web_window.mjs WEB_DIR EXPECTED.ppm OUT_DIR SCENARIO');
  process.exit(2);
}

let browser = null;

// ---- pictures, judged by tools/scenecheck
// Writes the canvas's pixels as OUT_DIR/NAME.ppm, and returns its path.
function savePpm(picture, name) {
  const path = join(outDir, name + '.ppm');
  writeFileSync(path, ppm(picture));
  return path;
}

// scenecheck's verdict: {pass, line}; a picture it cannot read fails the test.
function judge(...args) {
  const check = spawnSync(scenecheck, args, {cwd: gameDir, encoding: 'utf8'});
  if (check.status !== 0 && check.status !== 1) fail(`scenecheck ${args.join(' ')}: ${check.stderr || check.error}`);
  return {pass: check.status === 0, line: check.stdout.trim()};
}

// Where the ship is: the top-left corner scenecheck finds for the canvas's picture (saved as NAME),
// which must be exactly a frame of the running scene; null when none of the ship is on it.
async function shipAt(name) {
  const verdict = judge('scene', savePpm(await canvasPixels(), name));
  if (!verdict.pass) fail(`${name}: the canvas is no frame of the running scene (${verdict.line})`);
  const [, x, y, seen] = verdict.line.match(/ ship (-?\d+) (-?\d+) (\w+) /);
  return seen === 'seen' ? {x: +x, y: +y} : null;
}

// A new page to play in, whose errors go into problems; inPage and the figures then read it. The
// page counts its requests for full screen (window.fullscreenAsks).
async function openPage(problems, viewport = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.fullscreenAsks = 0;
    const ask = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function(...args) {
      window.fullscreenAsks++;
      return ask.apply(this, args);
    };
  });
  await read(page);
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('requestfailed', (request) => problems.push('failed: ' + request.url()));
  page.on('response', (response) => {
    // The browser asks for an icon by itself; the page has none to give.
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico'))
      problems.push(`${response.status()} ${response.url()}`);
  });
  page.on('console', (message) => {
    // A failed load is reported above, with its address.
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource'))
      problems.push(message.text());
  });
  return page;
}

const visible = (id) => inPage(`(e => !!e && !e.hidden && e.offsetParent !== null)(document.getElementById('${id}'))`);

// Waits until the scene runs: frames keep coming after the title's one.
async function sceneStarts(what, timeoutMs = 3000) {
  await waitFor(what, (s) => s.frames >= 10, timeoutMs);
}

// Holds a touch on the page's button for the key, for ms.
async function touchButton(page, key, ms = 0) {
  const box = await (await page.$(`#touch button[data-key="${key}"]`)).boundingBox();
  if (!box) fail(`no on-screen button for ${key}`);
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(ms);
  await page.touchscreen.touchEnd();
}

// ---- the scenarios, each on a page of its own
async function desktop(url) {
  const problems = [];
  const page = await openPage(problems);

  // ---- the title: the first frame, exactly as the test host presents it
  await page.goto(url);
  const title = await waitFor('no frame on the canvas', (s) => s.frames >= 1, 20000);
  console.log(`first title frame: ${title.firstFrameMs.toFixed(0)} ms after navigation`);
  const titlePpm = savePpm(await canvasPixels(), 'title');
  const same = judge('same', titlePpm, expectedPath);
  console.log(`title: ${same.line}`);
  if (!same.pass) fail(`the first frame is not the test host's title frame: ${same.line}`);
  await sleep(300);
  const presented = (await stats()).frames;
  if (presented !== 1) fail(`the title was presented ${presented} times`);
  // Until the first key press or click the sound waits, and the page says how to start it.
  const hint = () => inPage(`!document.getElementById('sound-hint').hidden`);
  if (!(await hint())) fail('no "start the sound" hint before the first key press');
  if (title.audioState !== 'suspended') fail(`the sound is ${title.audioState} before any gesture`);
  await page.screenshot({path: join(outDir, 'title.png')});

  // ---- F1 starts the scene; the arrows move the ship
  await holdKey(page, 'F1');
  await waitFor('F1 did not start the scene', (s) => s.frames >= 10, 5000);
  const start = await shipAt('started');
  const changed = judge('moved', titlePpm, join(outDir, 'started.ppm'));
  if (!changed.pass) fail(`F1 did not change the picture: ${changed.line}`);
  if (await hint()) fail('the sound hint stayed after a key press');
  await waitFor('the first key press did not start the sound', (s) => s.audioState === 'running', 5000);
  if (!start) fail('no ship on the running scene');
  await holdKey(page, 'ArrowRight', 500);
  await sleep(100);
  const right = await shipAt('right');
  await holdKey(page, 'ArrowDown', 400);
  await sleep(100);
  const down = await shipAt('down');
  if (!right || !down) fail('the ship left the screen');
  console.log(`ship: (${start.x.toFixed(0)}, ${start.y.toFixed(0)}) -> right (${right.x.toFixed(0)}, ` +
              `${right.y.toFixed(0)}) -> down (${down.x.toFixed(0)}, ${down.y.toFixed(0)})`);
  if (right.x - start.x < 20 || Math.abs(right.y - start.y) > 5) fail('ArrowRight did not move the ship right');
  if (down.y - right.y < 15 || Math.abs(down.x - right.x) > 5) fail('ArrowDown did not move the ship down');

  // ---- the frame rate of the running scene, and sound from the mixer through the output
  const before = await stats();
  const t0 = Date.now();
  await sleep(2000);
  const after = await stats();
  console.log(`running: ${((after.frames - before.frames) * 1000 / (Date.now() - t0)).toFixed(1)} frames a second`);
  await page.screenshot({path: join(outDir, 'running.png')});
  if (process.env.SCREENSHOT) copyFileSync(join(outDir, 'running.png'), process.env.SCREENSHOT);
  const sound = await waitFor('no sound came out', (s) => s.audioPlayedNonZero > 0, 30000);
  console.log(`audio: ${sound.audioKind}, ${sound.audioPlayed} frames played, ${sound.audioPlayedNonZero} not silent`);

  // ---- Escape: one "Frame Rate" box with the report, in a modal dialog; Enter answers it
  await holdKey(page, 'Escape');
  const boxed = await waitFor('no box after Escape', (s) => s.boxes.length >= 1, 5000);
  for (let tries = 0; !(await inPage(`document.getElementById('box').open`)); tries++) {
    if (tries === 100) fail('the box is not shown as an open dialog');
    await sleep(50);
  }
  await sleep(300);
  const box = (await stats()).boxes;
  if (box.length !== 1) fail(`${box.length} boxes after Escape: ${JSON.stringify(box)}`);
  if (box[0].title !== 'Frame Rate') fail(`the box is titled "${box[0].title}"`);
  if (!/^\d+ Frames for \d+ Seconds = \d+ FPS\.$/.test(box[0].text)) fail(`the report reads "${box[0].text}"`);
  const shown = await inPage(`document.getElementById('box').textContent`);
  if (!shown.includes(box[0].text) || !shown.includes('Frame Rate')) fail('the dialog does not show the report');
  console.log(`report: ${boxed.boxes[0].text}`);
  const whileBoxed = (await stats()).audioPlayed;
  await page.screenshot({path: join(outDir, 'report.png')});
  await sleep(500);
  if ((await stats()).audioPlayed <= whileBoxed) fail('the sound stopped while the box was up');

  await holdKey(page, 'Enter');
  const ended = await waitFor('the program did not end after Enter', (s) => s.exitCode !== null, 5000);
  if (ended.exitCode !== 0) fail(`the program ended with ${ended.exitCode}`);
  if (await inPage(`document.getElementById('box').open`)) fail('the box is still open after Enter');
  const line = await inPage(`(e => (e.hidden ? '' : e.textContent))(document.getElementById('ended'))`);
  if (!line.includes('The game has ended')) fail(`the page does not say "The game has ended": "${line}"`);
  if (await visible('keys')) fail('the key list is still shown after the end');
  if (!(await visible('again'))) fail('no "Play again" button after the end');
  if (ended.boxes.length !== 1) fail(`${ended.boxes.length} boxes shown in all`);
  await page.screenshot({path: join(outDir, 'ended.png')});
  // ---- "Play again": a new run, from the title
  await page.click('#again');
  await sleep(200);
  await waitFor('"Play again" brought no title', (s) => s.frames >= 1 && s.exitCode === null, 20000);
  await sleep(200);
  await page.keyboard.press('F1');
  await sceneStarts('F1 did not start the scene after "Play again"');
  console.log('play again: a new run, started with F1');

  // ---- only the page's files are served (and the second game's page, flotsam/, its own folder)
  const files = readdirSync(webDir).sort();
  const wanted = ['demo.data', 'demo.js', 'demo.wasm', 'flotsam', 'index.html'];
  if (JSON.stringify(files) !== JSON.stringify(wanted)) fail(`the web folder holds ${files.join(', ')}, not only ${wanted.join(', ')}`);

  if (problems.length) fail('errors on the page: ' + problems.join('; '));
}

async function taps(url) {
  const problems = [];
  const page = await openPage(problems);
  // ---- a 0 ms tap of F1, ten times: the press and release come together, and still start the scene
  let started = 0;
  for (let run = 0; run < 10; run++) {
    await page.goto(url);
    await waitFor('no title to tap F1 on', (s) => s.frames >= 1, 20000);
    await sleep(100 + 37 * run);  // taps at different points of the title's rest
    await page.keyboard.press('F1');
    await sleep(600);
    if ((await stats()).frames >= 10) started++;
  }
  console.log(`0 ms taps of F1: the scene started ${started} times of 10`);
  if (started !== 10) fail(`a 0 ms tap of F1 started the scene only ${started} times of 10`);

  if (problems.length) fail('errors on the page: ' + problems.join('; '));
}

async function fullscreen(url) {
  const problems = [];
  const page = await openPage(problems);
  await page.goto(url);
  await waitFor('no title to ask for full screen on', (s) => s.frames >= 1, 20000);
  // ---- full screen: the button and Alt+Enter ask for it, and the Return stays the page's
  const isFullscreen = () => inPage('!!document.fullscreenElement');
  const asks = () => inPage('window.fullscreenAsks');
  await page.click('#fullscreen');
  await sleep(300);
  if ((await asks()) !== 1) fail('the full-screen button did not ask for full screen');
  const byButton = await isFullscreen();
  await page.click('#fullscreen');
  await sleep(300);
  if (await isFullscreen()) fail('the full-screen button did not leave full screen');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await sleep(300);
  if ((await asks()) !== 2) fail('Alt+Enter did not ask for full screen');
  const byKeys = await isFullscreen();
  console.log(`full screen: the button ${byButton ? 'went' : 'asked'}, Alt+Enter ${byKeys ? 'went' : 'asked'}`);
  if (problems.length) fail('errors on the page: ' + problems.join('; '));
  await page.close();

}

async function phone(url) {
  // ---- a phone: the on-screen buttons start, steer, pause, resume and end
  const phoneProblems = [];
  const phone = await openPage(phoneProblems, {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  await phone.goto(url);
  await waitFor('no title on the phone', (s) => s.frames >= 1, 20000);
  if (!(await visible('touch'))) fail('no on-screen buttons on a touch screen');
  await touchButton(phone, '112');
  await sceneStarts('the on-screen F1 did not start the scene');
  const from = await shipAt('phone-from');
  await touchButton(phone, '39', 500);
  await sleep(100);
  const to = await shipAt('phone-to');
  if (!from || !to || to.x - from.x < 20) fail('the on-screen right arrow did not move the ship right');
  await touchButton(phone, 'pause');
  await sleep(300);
  const pausedAt = (await stats()).frames;
  await sleep(300);
  if ((await stats()).frames !== pausedAt) fail('the on-screen F5/F4 did not pause the scene');
  await touchButton(phone, 'pause');
  await waitFor('the on-screen F5/F4 did not resume the scene', (s) => s.frames > pausedAt + 5, 3000);
  await phone.screenshot({path: join(outDir, 'phone.png')});
  await touchButton(phone, '27');
  await waitFor('the on-screen Esc gave no box', (s) => s.boxes.length >= 1, 5000);
  console.log(`phone: started, steered (${from.x.toFixed(0)} -> ${to.x.toFixed(0)}), paused, resumed, ended`);
  if (phoneProblems.length) fail('errors on the phone: ' + phoneProblems.join('; '));
  await phone.close();

}

async function gamepad(url) {
  // ---- a gamepad (a stand-in for the Gamepad API): A starts, the stick steers, Start pauses and
  // resumes, Back ends the run and answers the box; unplugged, it lets go of what it held
  const padProblems = [];
  const padPage = await openPage(padProblems);
  await padPage.evaluateOnNewDocument(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
    window.testPad = {index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0]};
    navigator.getGamepads = () => [window.testPad.connected ? window.testPad : null];
  });
  await padPage.goto(url);
  await waitFor('no title for the gamepad', (s) => s.frames >= 1, 20000);
  const pad = (change) => inPage(`(() => { const p = window.testPad; ${change}; })()`);
  const press = async (button, ms = 100) => {
    await pad(`p.buttons[${button}].pressed = true`);
    await sleep(ms);
    await pad(`p.buttons[${button}].pressed = false`);
    await sleep(100);
  };
  await pad(`window.dispatchEvent(new Event('gamepadconnected'))`);
  await press(0);
  await sceneStarts('the gamepad\'s A did not start the scene');
  const padFrom = await shipAt('pad-from');
  await pad('p.axes[0] = 1');
  await sleep(500);
  await pad('p.axes[0] = 0.2');  // inside the dead zone: at rest
  await sleep(200);
  const padTo = await shipAt('pad-to');
  await sleep(200);
  const padStill = await shipAt('pad-still');
  if (!padFrom || !padTo || padTo.x - padFrom.x < 20) fail('the gamepad\'s stick did not move the ship right');
  if (Math.abs(padStill.x - padTo.x) > 1) fail('the stick inside its dead zone still moved the ship');
  await press(9);
  const padPaused = (await stats()).frames;
  await sleep(300);
  if ((await stats()).frames !== padPaused) fail('the gamepad\'s Start did not pause the scene');
  await press(9);
  await waitFor('the gamepad\'s Start did not resume the scene', (s) => s.frames > padPaused + 5, 3000);
  await pad('p.buttons[14].pressed = true');  // D-pad left, held as the gamepad goes
  await sleep(300);
  await pad('p.connected = false');
  await sleep(200);
  const unplugged = await shipAt('unplugged');
  await sleep(300);
  if (Math.abs((await shipAt('unplugged-later')).x - unplugged.x) > 1) fail('an unplugged gamepad still steers');
  await pad('p.connected = true; p.buttons[14].pressed = false');
  await sleep(100);
  await press(8);
  await waitFor('the gamepad\'s Back gave no box', (s) => s.boxes.length >= 1, 5000);
  await sleep(300);
  await press(8);
  const padEnded = await waitFor('the gamepad\'s Back did not answer the box', (s) => s.exitCode !== null, 5000);
  if (padEnded.exitCode !== 0) fail(`after the gamepad's Back the program ended with ${padEnded.exitCode}`);
  console.log(`gamepad: started, steered (${padFrom.x.toFixed(0)} -> ${padTo.x.toFixed(0)}), paused, resumed, unplugged, ended`);
  if (padProblems.length) fail('errors with the gamepad: ' + padProblems.join('; '));
  await padPage.close();

}

async function file(url) {
  // ---- opened as a file: the page says what it needs, in words, on a desktop and on a phone, and
  // shows nothing that needs the program: the keys, the full-screen button, the touch buttons.
  const fileViews = [['a desktop', null],
                     ['a phone', {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1}]];
  for (const [where, viewport] of fileViews) {
    const filePage = await openPage([], viewport);
    await filePage.goto('file://' + join(webDir, 'index.html'));
    await sleep(500);
    const said = await inPage(`document.getElementById('status').textContent`);
    if (!said.includes('needs a web server') || !said.includes('python3 -m http.server'))
      fail(`opened as a file on ${where}, the page says "${said}"`);
    const shownThere = await inPage(`['keys', 'fullscreen', 'touch', 'sound-hint']
        .filter((id) => { const e = document.getElementById(id);
                          return e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'; })`);
    if (shownThere.length) fail(`opened as a file on ${where}, the page still shows ${shownThere.join(', ')}`);
    console.log(`as a file on ${where}: "${said}"`);
    await filePage.close();
  }
}

async function sound(url) {
  // ---- F8 mutes the page's sound (the mixer's output is silent while the scene plays on), the
  // page keeps the mute in its storage for the next visit, and F8 brings the sound back.
  const problems = [];
  const page = await openPage(problems);
  const mixedOver = async (ms) => {
    const before = await stats();
    await sleep(ms);
    const after = await stats();
    return {mixed: after.audioMixedNonZero - before.audioMixedNonZero, played: after.audioPlayed - before.audioPlayed};
  };
  await page.goto(url);
  await waitFor('no title', (s) => s.frames >= 1, 20000);
  await holdKey(page, 'F1');
  await sceneStarts('F1 did not start the scene');
  await waitFor('no sound came out', (s) => s.audioMixedNonZero > 0, 30000);
  await holdKey(page, 'F8');
  await sleep(300);  // what was queued before the key plays out
  const muted = await mixedOver(3000);
  console.log(`muted: ${muted.played} frames played, ${muted.mixed} samples not silent`);
  if (muted.played <= 0) fail('the sound stopped playing instead of going silent');
  if (muted.mixed !== 0) fail(`muted, the mixer still gave ${muted.mixed} samples that are not silent`);
  if ((await stats()).frames < 60) fail('the scene stopped while muted');

  // The next visit starts muted.
  await page.goto(url);
  await waitFor('no title on the second visit', (s) => s.frames >= 1, 20000);
  await holdKey(page, 'F1');
  await sceneStarts('F1 did not start the scene on the second visit');
  await waitFor('no sound output on the second visit', (s) => s.audioPlayed > 0, 10000);
  const still = await mixedOver(3000);
  if (still.mixed !== 0) fail(`the second visit was not muted: ${still.mixed} samples not silent`);
  await holdKey(page, 'F8');
  await waitFor('F8 did not bring the sound back', (s) => s.audioMixedNonZero > 0, 30000);
  console.log('the mute was kept for the next visit, and F8 brought the sound back');
  if (problems.length) fail('errors on the page: ' + problems.join('; '));
}


async function screenshot(url) {
  const problems = [];
  const page = await openPage(problems);
  const downloads = join(outDir, 'downloads');
  mkdirSync(downloads, {recursive: true});
  for (const name of readdirSync(downloads)) rmSync(join(downloads, name));
  const downloading = await page.createCDPSession();
  await downloading.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.goto(url);
  await waitFor('no title to take a picture of', (s) => s.frames >= 1, 20000);
  // ---- Print Screen downloads the frame on screen as a PNG: the title, as the test host shows it
  await page.keyboard.press('PrintScreen');
  const pngs = async () => readdirSync(downloads).filter((name) => name.endsWith('.png'));
  let names = [];
  for (let i = 0; i < 100 && names.length === 0; i++) {
    await sleep(100);
    names = await pngs();
  }
  if (names.length !== 1) fail(`Print Screen gave ${names.length} PNG downloads: ${readdirSync(downloads).join(', ')}`);
  const name = names[0];
  if (!/^sea-scroll-\d{8}-\d{6}\.png$/.test(name)) fail(`the download is named ${name}`);
  const png = join(downloads, name);
  // ImageMagick reads the PNG (the page's own writer's) into a PPM for scenecheck.
  const ppm = join(outDir, 'screenshot.ppm');
  const converted = spawnSync('convert', [png, ppm], {encoding: 'utf8'});
  if (converted.status !== 0) fail(`the PNG does not decode: ${converted.stderr}`);
  const same = judge('same', ppm, expectedPath);
  console.log(`Print Screen: ${name}, ${statSync(png).size} bytes; against the test host's title: ${same.line}`);
  if (!same.pass) fail(`the screenshot is not the test host's title frame: ${same.line}`);
  // ---- the key stays the page's: the program saw none, the title is still up
  if ((await stats()).frames !== 1) fail('the picture key reached the program');

  // ---- F1 starts the scene; Scroll Lock begins a GIF of it, and Scroll Lock again downloads the
  // GIF: whole, at the page's own pace (ImageMagick reads every frame and its delay), and the page
  // not much slower for capturing (not half its rate). The browser has no thread to code the frames
  // on, so each is coded as it is shown; a starved machine shows fewer frames a second, and the GIF
  // keeps that pace too.
  await holdKey(page, 'F1');
  await sceneStarts('F1 did not start the scene');
  const rateOver = async (milliseconds) => {
    const before = (await stats()).frames, from = Date.now();
    await sleep(milliseconds);
    return ((await stats()).frames - before) / ((Date.now() - from) / 1000);
  };
  const plain = await rateOver(2000);
  await page.keyboard.press('ScrollLock');
  const rate = await rateOver(2000);
  await page.keyboard.press('ScrollLock');
  let gifs = [];
  for (let i = 0; i < 100 && gifs.length === 0; i++) {
    await sleep(100);
    gifs = readdirSync(downloads).filter((name) => name.endsWith('.gif'));
  }
  if (gifs.length !== 1) fail(`Scroll Lock gave ${gifs.length} GIF downloads: ${readdirSync(downloads).join(', ')}`);
  const gif = join(downloads, gifs[0]);
  const read = spawnSync('identify', ['-format', '%T\n', gif], {encoding: 'utf8'});
  if (read.status !== 0 || read.stderr) fail(`the GIF does not decode: ${read.stderr}`);
  const delays = read.stdout.trim().split('\n').map(Number);
  const seconds = delays.reduce((a, b) => a + b, 0) / 100;
  // The first and last frames' delays are cut by the key presses; those between are the scene's.
  const running = delays.slice(1, -1), runningSeconds = running.reduce((a, b) => a + b, 0) / 100;
  const gifRate = running.length / runningSeconds;
  console.log(`Scroll Lock: ${gifs[0]}, ${statSync(gif).size} bytes, ${delays.length} frames over ${seconds.toFixed(2)} s, ` +
              `${gifRate.toFixed(1)} a second; the page showed ${rate.toFixed(1)} a second while capturing, ` +
              `${plain.toFixed(1)} just before`);
  if (delays.length < 20) fail(`the GIF holds ${delays.length} frames`);
  if (Math.abs(gifRate - rate) > 0.1 * rate) {
    fail(`the GIF's frames came ${gifRate.toFixed(1)} a second, the page's ${rate.toFixed(1)}`);
  }
  if (rate < 0.5 * plain) fail(`capturing slowed the page from ${plain.toFixed(1)} to ${rate.toFixed(1)} frames a second`);
  if (problems.length) fail('errors on the page: ' + problems.join('; '));
  await page.close();
}

const scenarios = {desktop, taps, fullscreen, phone, gamepad, file, screenshot, sound};

async function main() {
  if (!scenarios[scenario]) fail(`no scenario "${scenario}": ${Object.keys(scenarios).join(', ')}`);
  if (scenario === 'desktop') {
    for (const name of ['demo.wasm', 'demo.js']) {
      const bytes = readFileSync(join(webDir, name));
      console.log(`size: ${name} ${bytes.length} bytes, ${gzipSync(bytes, {level: 9}).length} gzipped`);
    }
  }
  const port = (await serve(webDir, {noStore: true})).address().port;
  const url = `http://127.0.0.1:${port}/`;
  // Sound waits for the visitor's first gesture, as in a desktop browser.
  browser = await launch('document-user-activation-required');
  await scenarios[scenario](url);
  console.log('PASS');
}

await run(main);

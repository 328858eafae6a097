// The browser build played in Chromium as on a phone: a phone's screen, touch events at screen
// positions, the page reloaded and its tab closed in between. Positions come from the running
// game (where the named object is drawn); the taps and drags are real touches on the page.
//   node web/test/browser_test.mjs SITE_DIR SHOT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(process.env.LK_PUPPETEER || 'puppeteer-core');

const [siteArg, shots] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!site || !shots) {
  console.error('usage: browser_test.mjs SITE_DIR SHOT_DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
fs.mkdirSync(shots, { recursive: true });
for (const f of fs.readdirSync(shots)) if (f.endsWith('.png')) fs.rmSync(path.join(shots, f));

// --- a static server on the loopback address only ---
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, name);
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const levels = fs.readFileSync(path.join(root, 'scenes/levels.txt'), 'utf8').split('\n')
  .map(l => l.trim()).filter(l => l && !l.startsWith('#') && !l.startsWith('-'));
const walkthroughs = {};
for (const dir of fs.readdirSync(path.join(root, 'scenes'))) {
  const f = path.join(root, 'scenes', dir, 'walkthrough.txt');
  if (!fs.existsSync(f)) continue;
  const text = fs.readFileSync(f, 'utf8');
  const m = /^scene\s+(\S+)/m.exec(text);
  if (m) walkthroughs[m[1]] = { file: f, text };
}

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const browser = await puppeteer.launch({
  executablePath: process.env.LK_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--disable-background-networking'],
});
let page, shotNo = 0, passed = 0, failed = 0;
const log = [];
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function openPage() {
  page = await browser.newPage();
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  // nothing but the game's own server is reached
  await page.setRequestInterception(true);
  page.on('request', r => (r.url().startsWith(url.replace('index.html', '')) ? r.continue() : r.abort()));
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile Safari/537.36' });
  await load(() => page.goto(url));
}
async function load(how) {
  await how();
  await page.waitForFunction('window.lkFirstFrameMs !== undefined', { timeout: 30000 });
  await frames(5);
}
async function frames(n) {
  await page.evaluate(n => new Promise(r => { let k = 0; const f = () => (++k >= n ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }), n);
}
async function shot(name) {
  const file = path.join(shots, String(++shotNo).padStart(2, '0') + '-' + name + '.png');
  await page.screenshot({ path: file });
  return file;
}
const ask = (fn, arg) => page.evaluate((fn, arg) => Module.ccall(fn, 'string', ['string'], [arg]), fn, arg);
const scene = () => ask('lk_web_scene', '');

// The page point (CSS pixels) of a game screen point: the 480 x 800 picture is letterboxed
// into the canvas, which fills the viewport.
async function pagePoint(target) {
  const a = await ask('lk_web_point', target);
  if (a.startsWith('error')) throw new Error(`${target}: ${a}`);
  return toPage(a);
}
async function toPage(a) {
  const [gx, gy] = a.split(' ').map(Number);
  const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  const s = Math.min(r[2] / 480, r[3] / 800);
  return [r[0] + (r[2] - 480 * s) / 2 + gx * s, r[1] + (r[3] - 800 * s) / 2 + (800 - gy) * s];
}
// The game shows full-screen ads between levels; a player closes them with their button.
let adsClosed = 0;
async function closeAd() {
  const a = await ask('lk_web_ad', '');
  if (!a) return false;
  await sleep(300);
  const [x, y] = await toPage(a);
  await page.touchscreen.tap(x, y);
  await frames(3);
  ++adsClosed;
  return true;
}
async function tap(target) {
  while (await closeAd()) {}
  const [x, y] = await pagePoint(target);
  await page.touchscreen.tap(x, y);
  await frames(3);
}
async function drag(from, to, steps) {
  while (await closeAd()) {}
  const [x0, y0] = await pagePoint(from);
  const [x1, y1] = await pagePoint(to);
  await page.touchscreen.touchStart(x0, y0);
  await frames(2);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    await frames(1);
  }
  // the finger rests at the end a moment, as a player's does: on a busy machine the frames
  // here are long, and what the drag reaches must see it there before it lets go
  await sleep(250);
  await page.touchscreen.touchEnd();
  await frames(3);
}
// An expectation of the script language, given a moment: the game runs on the real clock here.
async function expect(line, within = 2000) {
  const until = Date.now() + within;
  for (;;) {
    const why = await ask('lk_web_check', line);
    if (why === '') return;
    if (Date.now() > until) throw new Error(`${line}: ${why.replace(/^browser:\d+: /, '')}`);
    if (!(await closeAd())) await sleep(50);
  }
}

// Plays a level's walkthrough by touch: its taps, drags, waits and expectations.
async function play(name) {
  const w = walkthroughs[name];
  if (!w) throw new Error(`${name} has no walkthrough`);
  for (const raw of w.text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const words = line.split(/\s+/);
    const cmd = words[0];
    if (cmd === 'scene') await expect(`expect scene ${words[1]}`);
    else if (cmd === 'tap' || cmd === 'click') await tap(words.slice(1).join(' '));
    else if (cmd === 'drag') {
      const at = words.indexOf('to');
      const rest = words.slice(at + 1);
      // "to X Y [N]" or "to OBJECT [N]"
      let steps = 10, dest = rest;
      if (rest.length === 3 || (rest.length === 2 && isNaN(Number(rest[0])))) { steps = Number(rest[rest.length - 1]); dest = rest.slice(0, -1); }
      await drag(words.slice(1, at).join(' '), dest.join(' '), steps);
    } else if (cmd === 'wait') await sleep(Number(words[1]) * 1000);
    else if (cmd === 'expect') await expect(line);
    else throw new Error(`${path.relative(root, w.file)}: '${cmd}' is not played in the browser test`);
  }
  // The exit door asks for a full-screen ad a second and a half later (when the last one is
  // long enough ago): a player closes it as it comes, before the next level's first move.
  await sleep(1800);
  while (await closeAd()) {}
}

// Each step builds on the one before: after a failure the rest are not played.
let skipped = 0;
async function step(name, fn) {
  if (failed) { ++skipped; console.log(`skip ${name}`); return; }
  const t0 = Date.now();
  try {
    await fn();
    ++passed;
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message}`);
    try { console.log(`     picture: ${await shot('failed')}`); } catch {}
  }
}

await step('the main menu draws on a fresh phone', async () => {
  await openPage();
  if ((await scene()) !== 'MainMenu') throw new Error(`first scene is ${await scene()}`);
  const px = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (px[0] !== phone.width * phone.deviceScaleFactor || px[1] !== phone.height * phone.deviceScaleFactor)
    throw new Error(`the canvas has ${px} pixels, not the screen's at its pixel ratio`);
  const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, window.innerHeight]);
  if (scroll[0] > scroll[1]) throw new Error('the page scrolls');
  await shot('main-menu');
});

await step('Continue opens level 1', async () => {
  await tap('Continue');
  await expect(`expect scene ${levels[0]}`);
  await frames(10);
  await shot('level-1');
});

await step('level 1 played by touch: the bell opens the door, the exit leads to level 2', async () => {
  await play(levels[0]);
  await frames(10);
  await shot('level-2');
});

await step('the progress is in IndexedDB and survives a reload', async () => {
  await page.waitForFunction('Module.lkSaves > 0 && !Module.lkSaving', { timeout: 10000 });
  await load(() => page.reload());
  await expect('expect scene MainMenu');
  await tap('Continue');
  await expect(`expect scene ${levels[1]}`);
  await frames(10);
  await shot('after-reload-level-2');
});

// On to the first level whose walkthrough drags.
let dragged = false;
for (let i = 1; i < levels.length && !dragged; ++i) {
  const name = levels[i];
  if (!walkthroughs[name]) break;
  dragged = /^\s*drag\s/m.test(walkthroughs[name].text);
  await step(`level ${i + 1} (${name}) played by touch${dragged ? ', dragging' : ''}`, async () => {
    await play(name);
    await frames(10);
    await shot(`after-level-${i + 1}`);
  });
  if (failed) break;
}
if (!dragged && !failed) await step('a drag level', async () => { throw new Error('no level within reach drags'); });

await step('a closed tab keeps the progress', async () => {
  const expected = await scene();
  await page.waitForFunction('!Module.lkSaving', { timeout: 10000 });
  await page.close();
  await openPage();
  await tap('Continue');
  await expect(`expect scene ${expected}`);
  await shot('new-tab');
});

await step('Escape is the Back key: the in-level menu opens, its Menu button leads out', async () => {
  await page.keyboard.press('Escape');
  await sleep(800);
  await shot('back-key-menu');
  await tap('menu_button');
  await expect('expect scene MainMenu');
});

await step("the browser's Back is the Back key too", async () => {
  await tap('Continue');
  const until = Date.now() + 5000;
  while ((await scene()) === 'MainMenu' && Date.now() < until) await sleep(50);
  if ((await scene()) === 'MainMenu') throw new Error('Continue did not leave the main menu');
  await sleep(500);
  await page.goBack();
  await sleep(800);
  await tap('menu_button');
  await expect('expect scene MainMenu');
});

await step('a store link opens in a new tab without a way back', async () => {
  await page.evaluate(() => { window.open = (u, n, f) => { window.lkOpened = [u, n, f]; return {}; }; });
  await tap('Rate');
  const opened = await page.evaluate(() => window.lkOpened);
  if (!opened || !/^https:\/\//.test(opened[0]) || opened[1] !== '_blank' || !/noopener/.test(opened[2]))
    throw new Error(`opened ${JSON.stringify(opened)}`);
});

await step('a damaged save is set aside and the game starts from defaults', async () => {
  await page.evaluate(() => new Promise(r => {
    FS.writeFile('/save/latchkey/prefs.json', '{"LastLevel": 3, "Sou');
    FS.syncfs(false, r);
  }));
  await load(() => page.reload());
  const files = await page.evaluate(() => FS.readdir('/save/latchkey'));
  if (!files.some(f => f.startsWith('prefs.json.damaged-'))) throw new Error(`the save folder holds ${files}`);
  const kept = await page.evaluate(() => {
    const f = FS.readdir('/save/latchkey').find(n => n.startsWith('prefs.json.damaged-'));
    return FS.readFile('/save/latchkey/' + f, { encoding: 'utf8' });
  });
  if (kept !== '{"LastLevel": 3, "Sou') throw new Error('the damaged copy differs from what was stored');
  await tap('Continue');
  await expect(`expect scene ${levels[0]}`);
  await shot('damaged-save-level-1');
});

await browser.close();
server.close();
const errors = log.filter(l => /page error|Aborted|exception/i.test(l));
if (errors.length) { console.log('page errors:\n  ' + errors.join('\n  ')); ++failed; }
console.log(`(${adsClosed} full-screen ads closed by their button on the way)`);
console.log(`browser: ${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exit(failed ? 1 : 0);

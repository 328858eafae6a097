// What the browser test and the browser benchmark share: the site served on the loopback address,
// Chromium on a phone's screen with touch, questions to the running game (app/WebProbe.cpp), and
// touch actions at the screen positions it answers, including a level's walkthrough played by touch.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(process.env.LK_PUPPETEER || 'puppeteer-core');

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const sleep = ms => new Promise(r => setTimeout(r, ms));
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The level table's scene names in play order, and each built level's walkthrough by scene.
export const levels = fs.readFileSync(path.join(root, 'scenes/levels.txt'), 'utf8').split('\n')
  .map(l => l.trim()).filter(l => l && !l.startsWith('#') && !l.startsWith('-'));
export const walkthroughs = {};
for (const dir of fs.readdirSync(path.join(root, 'scenes'))) {
  const f = path.join(root, 'scenes', dir, 'walkthrough.txt');
  if (!fs.existsSync(f)) continue;
  const text = fs.readFileSync(f, 'utf8');
  const m = /^scene\s+(\S+)/m.exec(text);
  if (m) walkthroughs[m[1]] = { file: f, text };
}

export class Phone {
  // Serves SITE on 127.0.0.1 (a free port) and starts Chromium (with ARGS besides the usual);
  // pictures go to SHOTS.
  static async start(site, shots, args = []) {
    const p = new Phone();
    p.site = path.resolve(site);
    p.shots = shots;
    p.shotNo = 0;
    p.log = [];
    p.adsClosed = 0;
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      for (const f of fs.readdirSync(shots)) if (f.endsWith('.png')) fs.rmSync(path.join(shots, f));
    }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
    p.server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      const file = path.join(p.site, name);
      if (!file.startsWith(p.site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404); res.end(); return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      fs.createReadStream(file).pipe(res);
    });
    await new Promise(r => p.server.listen(0, '127.0.0.1', r));
    p.base = `http://127.0.0.1:${p.server.address().port}/`;
    p.browser = await puppeteer.launch({
      executablePath: process.env.LK_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--disable-background-networking', ...args],
    });
    return p;
  }
  async stop() {
    await this.browser.close();
    this.server.close();
  }

  // A new tab on the game, its first frame drawn. CONTEXT: a browser context (fresh storage).
  async openPage(context, drawn = true) {
    this.page = await (context || this.browser).newPage();
    this.page.on('console', m => this.log.push(m.text()));
    this.page.on('pageerror', e => this.log.push('page error: ' + e.message));
    // nothing but the game's own server is reached
    await this.page.setRequestInterception(true);
    this.page.on('request', r => (r.url().startsWith(this.base) ? r.continue() : r.abort()));
    await this.page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile Safari/537.36' });
    if (this.beforeScripts) await this.page.evaluateOnNewDocument(this.beforeScripts);
    await this.load(() => this.page.goto(this.base + 'index.html'), drawn);
  }
  async load(how, drawn = true) {
    await how();
    if (!drawn) return;
    await this.page.waitForFunction('window.lkFirstFrameMs !== undefined', { timeout: 30000 });
    await this.frames(5);
  }
  async frames(n) {
    await this.page.evaluate(n => new Promise(r => { let k = 0; const f = () => (++k >= n ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }), n);
  }
  async shot(name) {
    const file = path.join(this.shots, String(++this.shotNo).padStart(2, '0') + '-' + name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }
  ask(fn, arg) { return this.page.evaluate((fn, arg) => Module.ccall(fn, 'string', ['string'], [arg]), fn, arg); }
  scene() { return this.ask('lk_web_scene', ''); }

  // The page point (CSS pixels) of a target: the game's 480 x 800 picture is letterboxed into
  // the canvas, which fills the viewport.
  async pagePoint(target) {
    const a = await this.ask('lk_web_point', target);
    if (a.startsWith('error')) throw new Error(`${target}: ${a}`);
    return this.toPage(a);
  }
  async toPage(a) {
    const [gx, gy] = a.split(' ').map(Number);
    const r = await this.page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
    const s = Math.min(r[2] / 480, r[3] / 800);
    return [r[0] + (r[2] - 480 * s) / 2 + gx * s, r[1] + (r[3] - 800 * s) / 2 + (800 - gy) * s];
  }
  // The game shows full-screen ads between levels; a player closes them with their button.
  async closeAd() {
    const a = await this.ask('lk_web_ad', '');
    if (!a) return false;
    await sleep(300);
    const [x, y] = await this.toPage(a);
    await this.page.touchscreen.tap(x, y);
    await this.frames(3);
    ++this.adsClosed;
    return true;
  }
  async tap(target) {
    while (await this.closeAd()) {}
    const [x, y] = await this.pagePoint(target);
    await this.page.touchscreen.tap(x, y);
    await this.frames(3);
  }
  async drag(from, to, steps) {
    while (await this.closeAd()) {}
    const [x0, y0] = await this.pagePoint(from);
    const [x1, y1] = await this.pagePoint(to);
    const t = this.page.touchscreen;
    await t.touchStart(x0, y0);
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      await t.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      await this.frames(1);
    }
    // the finger rests at the end a moment, as a player's does: on a busy machine the frames
    // here are long, and what the drag reaches must see it there before it lets go
    await sleep(250);
    await t.touchEnd();
    await this.frames(3);
  }
  // An expectation of the script language, given a moment: the game runs on the real clock here.
  async expect(line, within = 2000) {
    const until = Date.now() + within;
    for (;;) {
      const why = await this.ask('lk_web_check', line);
      if (why === '') return;
      if (Date.now() > until) throw new Error(`${line}: ${why.replace(/^browser:\d+: /, '')}`);
      if (!(await this.closeAd())) await sleep(50);
    }
  }
  // Plays a level's walkthrough by touch: its taps, drags, waits and expectations.
  async play(name) {
    const w = walkthroughs[name];
    if (!w) throw new Error(`${name} has no walkthrough`);
    for (const raw of w.text.split('\n')) {
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const words = line.split(/\s+/);
      const cmd = words[0];
      if (cmd === 'scene') await this.expect(`expect scene ${words[1]}`);
      else if (cmd === 'tap' || cmd === 'click') await this.tap(words.slice(1).join(' '));
      else if (cmd === 'drag') {
        const at = words.indexOf('to');
        const rest = words.slice(at + 1);
        // "to X Y [N]" or "to OBJECT [N]"
        let steps = 10, dest = rest;
        if (rest.length === 3 || (rest.length === 2 && isNaN(Number(rest[0])))) { steps = Number(rest[rest.length - 1]); dest = rest.slice(0, -1); }
        await this.drag(words.slice(1, at).join(' '), dest.join(' '), steps);
      } else if (cmd === 'wait') await sleep(Number(words[1]) * 1000);
      else if (cmd === 'expect') await this.expect(line);
      else throw new Error(`${path.relative(root, w.file)}: '${cmd}' is not played in the browser test`);
    }
    // The exit door asks for a full-screen ad a second and a half later (when the last one is
    // long enough ago): a player closes it as it comes, before the next level's first move.
    await sleep(1800);
    while (await this.closeAd()) {}
  }
}

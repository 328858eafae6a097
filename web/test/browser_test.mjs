// The browser build played in Chromium as on a phone: a phone's screen, touch events at screen
// positions, the page reloaded and its tab closed in between. Positions come from the running
// game (where the named object is drawn); the taps and drags are real touches on the page.
//   node web/test/browser_test.mjs SITE_DIR SHOT_DIR
import { Phone, levels, walkthroughs, sleep, phone as screen } from './harness.mjs';

const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error('usage: browser_test.mjs SITE_DIR SHOT_DIR');
  process.exit(2);
}
const p = await Phone.start(site, shots);
let passed = 0, failed = 0;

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
    try { console.log(`     picture: ${await p.shot('failed')}`); } catch {}
  }
}

await step('the main menu draws on a fresh phone', async () => {
  await p.openPage();
  if ((await p.scene()) !== 'MainMenu') throw new Error(`first scene is ${await p.scene()}`);
  const px = await p.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (px[0] !== screen.width * screen.deviceScaleFactor || px[1] !== screen.height * screen.deviceScaleFactor)
    throw new Error(`the canvas has ${px} pixels, not the screen's at its pixel ratio`);
  const scroll = await p.page.evaluate(() => [document.documentElement.scrollHeight, window.innerHeight]);
  if (scroll[0] > scroll[1]) throw new Error('the page scrolls');
  await p.shot('main-menu');
});

const audio = () => p.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
// (headless Chromium lets a page play sound before any touch, so only the after is seen here)
await step('Continue opens level 1, and the sound plays from that first touch on', async () => {
  await p.tap('Continue');
  await p.expect(`expect scene ${levels[0]}`);
  const after = await audio();
  if (after !== 'running') throw new Error(`the sound is ${after} after the first touch`);
  await p.frames(10);
  await p.shot('level-1');
});

await step("the arrow keys tilt until the device's motion arrives, then the motion does", async () => {
  const tilt = async () => (await p.ask('lk_web_acceleration', '')).split(' ').map(Number);
  const flat = await tilt();
  if (Math.abs(flat[0]) > 0.01 || Math.abs(flat[2] + 1) > 0.01) throw new Error(`lying flat reads ${flat}`);
  await p.page.keyboard.down('ArrowRight');
  await sleep(600);
  const right = await tilt();
  await p.page.keyboard.up('ArrowRight');
  if (!(right[0] > 0.4)) throw new Error(`the right arrow tilts to ${right}`);
  // turned a little to the left, screen up: the browser reports gravity along +z and -x
  await p.page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion',
    { accelerationIncludingGravity: { x: 4.905, y: 0, z: 8.496 } })));
  await p.frames(3);
  const moved = await tilt();
  const want = [-0.5, 0, -0.866];
  if (moved.some((v, i) => Math.abs(v - want[i]) > 0.01)) throw new Error(`the motion reads ${moved}, not ${want}`);
});

await step('level 1 played by touch: the bell opens the door, the exit leads to level 2', async () => {
  await p.play(levels[0]);
  await p.frames(10);
  await p.shot('level-2');
});

await step('the progress is in IndexedDB and survives a reload', async () => {
  await p.page.waitForFunction('Module.lkSaves > 0 && !Module.lkSaving', { timeout: 10000 });
  await p.load(() => p.page.reload());
  await p.expect('expect scene MainMenu');
  await p.tap('Continue');
  await p.expect(`expect scene ${levels[1]}`);
  await p.frames(10);
  await p.shot('after-reload-level-2');
});

// On to the first level whose walkthrough drags.
let dragged = false;
for (let i = 1; i < levels.length && !dragged; ++i) {
  const name = levels[i];
  if (!walkthroughs[name]) break;
  dragged = /^\s*drag\s/m.test(walkthroughs[name].text);
  await step(`level ${i + 1} (${name}) played by touch${dragged ? ', dragging' : ''}`, async () => {
    await p.play(name);
    await p.frames(10);
    await p.shot(`after-level-${i + 1}`);
  });
  if (failed) break;
}
if (!dragged && !failed) await step('a drag level', async () => { throw new Error('no level within reach drags'); });

await step('a closed tab keeps the progress', async () => {
  const expected = await p.scene();
  await p.page.waitForFunction('!Module.lkSaving', { timeout: 10000 });
  await p.page.close();
  await p.openPage();
  await p.tap('Continue');
  await p.expect(`expect scene ${expected}`);
  await p.shot('new-tab');
});

await step('Escape is the Back key: the in-level menu opens, its Menu button leads out', async () => {
  await p.page.keyboard.press('Escape');
  await sleep(800);
  await p.shot('back-key-menu');
  await p.tap('menu_button');
  await p.expect('expect scene MainMenu');
});

await step("the browser's Back is the Back key too", async () => {
  await p.tap('Continue');
  const until = Date.now() + 5000;
  while ((await p.scene()) === 'MainMenu' && Date.now() < until) await sleep(50);
  if ((await p.scene()) === 'MainMenu') throw new Error('Continue did not leave the main menu');
  await sleep(500);
  await p.page.goBack();
  await sleep(800);
  await p.tap('menu_button');
  await p.expect('expect scene MainMenu');
});

await step('a store link opens in a new tab without a way back', async () => {
  await p.page.evaluate(() => { window.open = (u, n, f) => { window.lkOpened = [u, n, f]; return {}; }; });
  await p.tap('Rate');
  const opened = await p.page.evaluate(() => window.lkOpened);
  if (!opened || !/^https:\/\//.test(opened[0]) || opened[1] !== '_blank' || !/noopener/.test(opened[2]))
    throw new Error(`opened ${JSON.stringify(opened)}`);
});

await step('a damaged save is set aside and the game starts from defaults', async () => {
  await p.page.evaluate(() => new Promise(r => {
    FS.writeFile('/save/latchkey/prefs.json', '{"LastLevel": 3, "Sou');
    FS.syncfs(false, r);
  }));
  await p.load(() => p.page.reload());
  const files = await p.page.evaluate(() => FS.readdir('/save/latchkey'));
  if (!files.some(f => f.startsWith('prefs.json.damaged-'))) throw new Error(`the save folder holds ${files}`);
  const kept = await p.page.evaluate(() => {
    const f = FS.readdir('/save/latchkey').find(n => n.startsWith('prefs.json.damaged-'));
    return FS.readFile('/save/latchkey/' + f, { encoding: 'utf8' });
  });
  if (kept !== '{"LastLevel": 3, "Sou') throw new Error('the damaged copy differs from what was stored');
  await p.tap('Continue');
  await p.expect(`expect scene ${levels[0]}`);
  await p.shot('damaged-save-level-1');
});

await step('turned on its side the picture stays whole, letterboxed, at the pixel ratio, and level 1 plays', async () => {
  await p.page.setViewport({ ...screen, width: screen.height, height: screen.width });
  await sleep(300);
  await p.frames(5);
  const px = await p.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  if (px[0] !== screen.height * screen.deviceScaleFactor || px[1] !== screen.width * screen.deviceScaleFactor)
    throw new Error(`the canvas has ${px} pixels after the turn`);
  await p.shot('landscape');
  // and the touches still land where the picture shows things: level 1 once more
  await p.play(levels[0]);
  await p.page.setViewport(screen);
});

const logged = p.log;
await p.stop();

// Without WebGL or WebAssembly the page says so instead of failing silently.
const noWasm = () => { delete window.WebAssembly; };
for (const [what, args, before] of [['WebGL', ['--disable-webgl', '--disable-3d-apis']], ['WebAssembly', [], noWasm]]) {
  const q = await Phone.start(site, null, args);
  q.beforeScripts = before;
  await step(`without ${what} the page says what is missing`, async () => {
    await q.openPage(null, false);
    const text = await q.page.evaluate(() => {
      const m = document.getElementById('message');
      return getComputedStyle(m).display !== 'none' ? m.textContent : '';
    });
    if (!text.includes(what)) throw new Error(`the page shows "${text}"`);
  });
  await q.stop();
}

const errors = logged.filter(l => /page error|Aborted|exception/i.test(l));
if (errors.length) { console.log('page errors:\n  ' + errors.join('\n  ')); ++failed; }
console.log(`(${p.adsClosed} full-screen ads closed by their button on the way)`);
console.log(`browser: ${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exit(failed ? 1 : 0);

// The browser build's budgets, in headless Chromium on a phone's screen:
//   download: latchkey.wasm + .js + .data gzipped          <= 4 MB
//   page load (navigation start) to the first drawn frame   <= 1.5 s (fresh storage, median of 5)
//   a level's frame: main-thread time per frame, on average <= 4 ms (every built level, 2 s each)
//   node bench/web_bench.mjs SITE_DIR [LEVELS]   (LEVELS: how many levels to time, default all)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Phone, levels, walkthroughs, sleep } from '../web/test/harness.mjs';

const [site, maxLevels] = process.argv.slice(2);
if (!site) { console.error('usage: web_bench.mjs SITE_DIR [LEVELS]'); process.exit(2); }
const MB = 1e6;
let over = 0;
const verdict = (ok) => { if (!ok) ++over; return ok ? 'within' : 'OVER'; };

// --- download ---
let raw = 0, gz = 0;
for (const f of ['latchkey.wasm', 'latchkey.js', 'latchkey.data', 'index.html']) {
  const bytes = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length; gz += z;
  console.log(`${f.padEnd(15)} ${(bytes.length / MB).toFixed(2)} MB, gzipped ${(z / MB).toFixed(2)} MB`);
}
console.log(`download: ${(gz / MB).toFixed(2)} MB gzipped (${(raw / MB).toFixed(2)} MB as served): ${verdict(gz <= 4 * MB)} 4 MB`);

// --- load to first frame ---
const p = await Phone.start(site, null);
const loads = [];
for (let i = 0; i < 5; ++i) {
  const ctx = await p.browser.createBrowserContext();  // nothing cached, nothing stored
  await p.openPage(ctx);
  loads.push(await p.page.evaluate(() => window.lkFirstFrameAt));
  await ctx.close();
}
loads.sort((a, b) => a - b);
const median = loads[2];
console.log(`load to the main menu's first frame: median ${median.toFixed(0)} ms (${loads.map(x => x.toFixed(0)).join(', ')}): ${verdict(median <= 1500)} 1500 ms`);

// --- a level's frame ---
// Each built level is opened as a player who has reached it would: the stored progress names it
// and Continue opens it.
await p.openPage();
const cdp = await p.page.createCDPSession();
await cdp.send('Performance.enable');
const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
const built = levels.map((name, i) => ({ name, number: i + 1 })).filter(l => walkthroughs[l.name]);
const timed = [];
for (const l of built.slice(0, maxLevels ? Number(maxLevels) : built.length)) {
  await p.page.evaluate(n => new Promise(r => {
    FS.writeFile('/save/latchkey/prefs.json', JSON.stringify({ LastLevel: n }));
    FS.syncfs(false, r);
  }), l.number);
  await p.load(() => p.page.reload());
  await p.tap('Continue');
  await p.expect(`expect scene ${l.name}`, 5000);
  await sleep(500);  // its pictures are drawn once: the steady frames are what is timed
  await p.page.evaluate(() => { window.lkBenchFrames = 0; const f = () => { ++window.lkBenchFrames; requestAnimationFrame(f); }; requestAnimationFrame(f); });
  const t0 = await taskSeconds();
  await sleep(2000);
  const t1 = await taskSeconds();
  const n = await p.page.evaluate(() => window.lkBenchFrames);
  const ms = (t1 - t0) * 1000 / Math.max(1, n);
  timed.push({ ...l, ms, fps: n / 2 });
}
await p.stop();
timed.sort((a, b) => b.ms - a.ms);
const mean = timed.reduce((s, t) => s + t.ms, 0) / Math.max(1, timed.length);
for (const t of timed.slice(0, 5)) console.log(`  level ${t.number} (${t.name}): ${t.ms.toFixed(2)} ms a frame, ${t.fps.toFixed(0)} frames a second`);
console.log(`a level's frame, main thread: ${mean.toFixed(2)} ms on average over ${timed.length} levels, the slowest ${timed[0] ? timed[0].ms.toFixed(2) : '-'} ms: ${verdict(mean <= 4 && (!timed[0] || timed[0].ms <= 4))} 4 ms`);
process.exit(over ? 1 : 0);

// The web build as a phone's browser meets it, beside the desktop build on the same machine in
// the same run: what the page transfers before its first frame, the time from navigation to that
// frame, the avatar editor's idle frame, and the renderer's peak memory. Run by hand (it is not a
// test): bench/web/run.sh, or node bench/web/bench.mjs [--site build/web/site] [--native build/default].
//
// What is measured, and how:
// - transfer: the encoded (compressed) body and header bytes of every response that arrived before
//   the page printed "first frame", from Chromium's own network accounting; the site is served by
//   scripts/web-serve.py, which gzips as a web server would;
// - first frame: from the navigation's start to the console line "first frame", which the page
//   prints after it drew its first frame (a warm browser cache is avoided: a fresh profile per run);
// - idle frame: the page at 540 x 960 CSS pixels and DPR 2 (1080 x 1920 pixels, as the desktop
//   figure) is taken by taps to the avatar editor, its tutorial closed, and the time each
//   animation-frame callback takes on the page's main thread is recorded over 300 frames (the
//   app's whole frame: input, update and the WebGL calls; what the GPU process does after is not
//   in it). The desktop figure is bench/engine/frame_bench's "idle" case (the wall time of one
//   frame in the software renderer), run right before;
// - peak memory: the largest VmHWM (peak resident set) of Chromium's renderer processes, from
//   /proc, at the end of the idle run; the wasm memory's size is printed beside it (reserved, not
//   all touched).
import * as web from '../../tests/web/lib.mjs';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const site = path.resolve(web.arg('--site', path.join(web.root, 'build', 'web', 'site')));
const native = path.resolve(web.arg('--native', path.join(web.root, 'build', 'default')));
const kFrames = 300;
const goals = {transferMB: 20, firstFrameS: 3, frameRatio: 1.5, memoryMB: 512};
const verdict = (met) => (met ? 'met' : 'MISSED');

// The desktop's idle avatar-editor frame, in wall milliseconds.
function nativeIdleFrame() {
  const bench = path.join(native, 'bench', 'engine', 'frame_bench');
  if (!fs.existsSync(bench)) return null;
  const out = execFileSync(bench, ['idle'], {encoding: 'utf8'});
  const m = /^idle\s+([0-9.]+)/m.exec(out);
  return m ? Number(m[1]) : null;
}

// Chromium's processes of a given --type below this one (the browser is a child of node).
function processesOfType(rootPid, type) {
  const parent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const below = (pid) => {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === rootPid) return true;
    return false;
  };
  return [...parent.keys()].filter((pid) => {
    if (!below(pid)) return false;
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`);
    } catch {
      return false;
    }
  });
}

function peakKiB(pid) {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

// A browser of its own (playwright gives it a fresh temporary profile), so nothing is cached.
async function browser() {
  const b = await web.chromium.launch({executablePath: web.chromiumPath(), headless: true, args: web.kChromiumFlags,
                                          chromiumSandbox: web.kSandbox});
  const context = await b.newContext({viewport: {width: web.kWidth, height: web.kHeight}, deviceScaleFactor: 2, hasTouch: true});
  return {b, context, done: () => b.close()};
}

const nativeFrame = nativeIdleFrame();
const {server, base} = await web.serve(site);
let results;
try {
  // The first frame of a cold page and what it fetched to get there.
  const cold = await browser();
  const page = await web.openPage(cold.context, 'bench', {quiet: true});
  const responses = [];
  let framed = false;
  page.on('requestfinished', (request) => {
    if (!framed) responses.push(request.sizes().then((s) => ({url: request.url(), bytes: s.responseBodySize + s.responseHeadersSize})));
  });
  const first = page.waitForLine('first frame');
  const t0 = Date.now();
  await page.goto(`${base}index.html?data=bench${process.pid}`);
  await first;
  const firstFrameS = (Date.now() - t0) / 1000;
  framed = true;
  const fetched = await Promise.all(responses);
  const transferMB = fetched.reduce((n, r) => n + r.bytes, 0) / 1e6;

  // The avatar editor, idle: the taps of the smoke test, then the editor's tutorial closed.
  const touch = await web.touchscreen(page);
  const tap = async (fx, fy) => {
    await page.waitForTimeout(1200);
    await touch.tap(fx, fy);
  };
  await page.waitForLine('screen 02.Main');
  let next = page.waitForLine('screen 04.Scene');
  await tap(0.5, 0.611);
  await next;
  await tap(0.88, 0.141);
  await tap(0.17, 0.893);
  next = page.waitForLine('screen 05.Avatar');
  await tap(0.324, 0.625);
  await next;
  await tap(0.88, 0.141);
  await page.waitForTimeout(2000);
  const frameMs = await page.evaluate((count) => new Promise((resolve) => {
    // Each animation-frame callback timed on the page's thread; the app's frame is one of them.
    const times = [], starts = [];
    const original = window.requestAnimationFrame.bind(window);
    // Only emscripten's main loop is timed (its runner has this name in emscripten 3.1.6); any
    // other animation-frame callback of the page runs untimed.
    window.requestAnimationFrame = (callback) => original((t) => {
      if (callback.name !== 'Browser_mainLoop_runner') return callback(t);
      const start = performance.now();
      callback(t);
      times.push(performance.now() - start);
      starts.push(start);
    });
    const done = () => {
      window.requestAnimationFrame = original;
      const gaps = starts.slice(1).map((t, i) => t - starts[i]).sort((a, b) => a - b);
      times.sort((a, b) => a - b);
      resolve({median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)],
               gap: gaps[Math.floor(gaps.length / 2)], gap95: gaps[Math.floor(gaps.length * 0.95)]});
    };
    const wait = () => (times.length >= count ? done() : setTimeout(wait, 100));
    wait();
  }), kFrames);
  const wasmMB = await page.evaluate(() => (Module.wasmMemory ? Module.wasmMemory.buffer.byteLength / 1048576 : null));
  const renderers = processesOfType(process.pid, 'renderer');
  const memoryMB = Math.max(0, ...renderers.map(peakKiB)) / 1024;
  await cold.done();
  results = {transferMB, fetched, firstFrameS, frameMs, wasmMB, memoryMB};
} finally {
  server.kill();
}

const r = results;
const pad = (s, n) => String(s).padEnd(n);
console.log(`web benchmark on ${os.cpus().length} cores (${os.cpus()[0].model}), load ${os.loadavg()[0].toFixed(1)}`);
console.log(`${pad('what', 34)}${pad('web', 16)}${pad('desktop', 16)}${pad('goal', 18)}verdict`);
console.log(`${pad('sent before the first frame', 34)}${pad(r.transferMB.toFixed(1) + ' MB', 16)}${pad('-', 16)}${pad('<= ' + goals.transferMB + ' MB', 18)}${verdict(r.transferMB <= goals.transferMB)}`);
// The page's workers each fetch the script again (one of them per thread of the pool).
const byFile = new Map();
for (const f of r.fetched) {
  const name = new URL(f.url).pathname;
  const seen = byFile.get(name) || {count: 0, bytes: 0};
  byFile.set(name, {count: seen.count + 1, bytes: seen.bytes + f.bytes});
}
for (const [name, f] of byFile) console.log(`  ${pad(name + (f.count > 1 ? ` (${f.count}x)` : ''), 32)}${(f.bytes / 1e6).toFixed(2)} MB`);
console.log(`${pad('navigation to first frame', 34)}${pad(r.firstFrameS.toFixed(2) + ' s', 16)}${pad('-', 16)}${pad('<= ' + goals.firstFrameS + ' s', 18)}${verdict(r.firstFrameS <= goals.firstFrameS)}`);
const ratio = nativeFrame ? r.frameMs.median / nativeFrame : null;
console.log(`${pad('avatar editor idle frame', 34)}${pad(r.frameMs.median.toFixed(2) + ' ms', 16)}${pad(nativeFrame ? nativeFrame.toFixed(2) + ' ms' : 'no frame_bench', 16)}` +
            `${pad('<= ' + goals.frameRatio + 'x desktop', 18)}${ratio === null ? 'unknown' : `${ratio.toFixed(2)}x ${verdict(ratio <= goals.frameRatio)}`}`);
console.log(`  the page's frame: 95th percentile ${r.frameMs.p95.toFixed(2)} ms on the main thread; one every ${r.frameMs.gap.toFixed(1)} ms ` +
            `(95th percentile ${r.frameMs.gap95.toFixed(1)} ms); drawing is WebGL, whose work the GPU process does after the frame`);
console.log(`${pad('renderer peak resident memory', 34)}${pad(r.memoryMB.toFixed(0) + ' MB', 16)}${pad('-', 16)}${pad('< ' + goals.memoryMB + ' MB', 18)}${verdict(r.memoryMB < goals.memoryMB)}`);
console.log(`  wasm memory reserved: ${r.wasmMB === null ? 'unknown' : r.wasmMB.toFixed(0) + ' MB'} (fixed at start; only what is touched is resident)`);

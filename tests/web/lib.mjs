// What the browser tests and the web benchmark share: the site served with the headers a threaded
// page needs (scripts/web-serve.py), Debian's Chromium started by playwright-core, pages whose
// console lines can be waited for, the browser's own touch events, and a look into the stores the
// page keeps in IndexedDB.
import {chromium} from 'playwright-core';
export {chromium};
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const kLimit = 300_000; // a script's run, or the page's start, in milliseconds at the most
// The page the tests open: a phone's portrait screen in CSS pixels at a device pixel ratio of 2,
// so the canvas has the layout's 1080 x 1920 pixels.
export const kWidth = 540, kHeight = 960;

export function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
}

export function fail(message) {
  console.error(`web test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// The site, on a port the system picks.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), '--port', '0', '--dir', site, '--quiet'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (m) resolve({server, base: m[0]});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// The chromium on PATH, or the one BB_CHROMIUM names.
export function chromiumPath() {
  if (process.env.BB_CHROMIUM) return process.env.BB_CHROMIUM;
  let found = '';
  try {
    found = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  } catch {
    // Reported below.
  }
  if (!found) fail('no chromium on PATH (apt-get install chromium, or set BB_CHROMIUM)');
  return found;
}

// Chromium's sandbox stays on, except as root, where it cannot start; then playwright passes
// --no-sandbox itself.
export const kSandbox = process.getuid() !== 0;

export const kChromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                               '--disable-component-update', '--disable-sync'];

// A browser with a fresh profile, which `close` removes again. `touch` makes it a touch screen,
// as a phone's: the page gets touch events, and the app gets them as its pointer.
export async function launch({touch = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: kChromiumFlags,
    chromiumSandbox: kSandbox,
    viewport: {width: kWidth, height: kHeight},
    deviceScaleFactor: 2,
    hasTouch: touch,
    isMobile: false,
  });
  context.closeAll = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return context;
}

// A page whose console lines are printed and can be waited for.
export async function openPage(context, label, {quiet = false} = {}) {
  const page = await context.newPage();
  const lines = [];
  let waiters = [];
  page.on('console', (msg) => {
    const text = msg.text();
    lines.push(text);
    if (!quiet) console.log(`[${label}] ${text}`);
    waiters = waiters.filter((w) => !w(text));
  });
  page.on('pageerror', (error) => {
    lines.push(`page error: ${error.message}`);
    console.log(`[${label}] page error: ${error.message}`);
  });
  // Resolves with the first console line (from now on) that `test` accepts; `test` may be a
  // string, which the line must equal.
  page.waitForLine = (test, what) => new Promise((resolve, reject) => {
    const accept = typeof test === 'string' ? (t) => t === test : test;
    const timer = setTimeout(() => reject(new Error(`no console line ${what || test} within ${kLimit / 1000} s`)), kLimit);
    waiters.push((text) => {
      if (!accept(text)) return false;
      clearTimeout(timer);
      resolve(text);
      return true;
    });
  });
  page.lines = lines;
  return page;
}

export async function runScript(page, base, script, store, size = '540x960') {
  const done = page.waitForLine((t) => t === 'script passed' || t.startsWith('script failed'), `ending ${script}`);
  await page.goto(`${base}index.html?script=${script}&data=${store}&size=${size}`);
  return done;
}

// Lets the page draw `count` frames: the app reads its input once a frame, so each step of a
// touch gets a frame of its own, however fast or slow the machine is.
export async function frames(page, count = 1) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The browser's own touch events on the page (Chrome's Input.dispatchTouchEvent, as a finger on
// a phone's screen sends them), at places given as fractions of the page's width and height.
export async function touchscreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const at = (fx, fy) => ({x: fx * kWidth, y: fy * kHeight, id: 1, radiusX: 4, radiusY: 4, force: 1});
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  return {
    async tap(fx, fy) {
      await send('touchStart', [at(fx, fy)]);
      await frames(page, 2);
      await send('touchEnd', []);
      await frames(page, 2);
    },
    // A finger put down, moved in `steps` even steps with a frame each, held still for ten
    // frames and lifted: what a child's drag of an object looks like to the page.
    async drag(fx0, fy0, fx1, fy1, steps = 12) {
      await send('touchStart', [at(fx0, fy0)]);
      await frames(page, 3);
      for (let i = 1; i <= steps; ++i) {
        await send('touchMove', [at(fx0 + (fx1 - fx0) * i / steps, fy0 + (fy1 - fy0) * i / steps)]);
        await frames(page, 1);
      }
      await frames(page, 10);
      await send('touchEnd', []);
      await frames(page, 3);
    },
  };
}

// A file of a test store as the page left it in IndexedDB (emscripten's IDBFS keeps one database
// per mounted folder, one entry per path), or null when there is none. Read from a page of the
// site's origin that does not start the app.
export async function readStoreFile(context, base, store, file) {
  const page = await context.newPage();
  try {
    await page.goto(`${base}scripts/shell_walk.txt`);
    const bytes = await page.evaluate(([dir, key]) => new Promise((resolve, reject) => {
      const open = indexedDB.open(dir);
      open.onerror = () => reject(new Error(`cannot open the store ${dir}`));
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
        get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
        get.onerror = () => reject(get.error);
      };
    }), [`/bubblebloom/stores/${store}`, `/bubblebloom/stores/${store}/${file}`]);
    return bytes && Buffer.from(bytes);
  } finally {
    await page.close();
  }
}

// A saved record as JSON, read by the desktop build's records tool (the page has none).
export function decodeRecord(bytes, recordsTool) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-record-'));
  try {
    const file = path.join(dir, 'record');
    fs.writeFileSync(file, bytes);
    return JSON.parse(execFileSync(recordsTool, ['decode', file], {encoding: 'utf8'}));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

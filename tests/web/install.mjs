// The page as an installed app, in Debian's Chromium driven by playwright-core at phone size
// (540 x 960 CSS pixels, DPR 2): what it sends before the first frame (at most 20 MB), its web
// manifest and icons, its service worker and a start with the network off, sound after the first
// tap, pictures and GIFs as downloads, the parents' backup as a download and its restore from the
// file picker, the browser's back and Escape as the app's back key, and
// on a touch device held sideways the note that asks to turn it upright, fingers on the canvas,
// and the loading screen waiting for the part of the pictures that is still on its way.
//
// usage: node tests/web/install.mjs [--site build/web/site] [--shots DIR]
// Every wait is for a console line, an event or a state of the page, with a generous limit.
import {chromium} from 'playwright-core';
import {arg, chromiumPath as findChromium, kChromiumFlags, kLimit, kSandbox, openPage, root, serve} from './lib.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const site = path.resolve(arg('--site', path.join(root, 'build', 'web', 'site')));
const shots = arg('--shots', null);
const kFirstFrameBudget = 20 * 1000 * 1000; // bytes sent before the first frame
const kPhone = {width: 540, height: 960};

function fail(message) {
  console.error(`web install: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}
function check(ok, message) {
  if (!ok) fail(message);
  console.log(`web install: ok: ${message}`);
}



const shot = async (page, name) => {
  if (shots) await page.screenshot({path: path.join(shots, name)});
};
// A tap on the canvas at a fraction of the page; the window's pop-ins take a fraction of a
// second, which the tap waits out first (as the smoke test does).
const tap = async (page, x, y) => {
  await page.waitForTimeout(1000);
  await page.mouse.click(x * kPhone.width, y * kPhone.height);
};
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

const chromiumPath = findChromium();
const args = kChromiumFlags;
const {server, base} = await serve(site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-install-'));
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-downloads-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath, headless: true, args, chromiumSandbox: kSandbox, viewport: kPhone, deviceScaleFactor: 2,
  acceptDownloads: true, downloadsPath: downloads,
});
let browser = null;
try {
  // The first visit: every request the page makes before its first frame, with the bytes it
  // received for each (compressed, as the server sent them).
  const app = await openPage(context, 'app');
  const early = [];
  let counting = true;
  app.on('request', (request) => {
    if (counting) early.push(request);
  });
  const firstFrame = app.waitForLine('bubblebloom: first frame', 'of the first frame').then(() => { counting = false; });
  const menu = app.waitForLine('screen 02.Main', 'showing the menu');
  const offline = app.waitForLine('bubblebloom: the app works offline', 'of the service worker');
  await app.goto(`${base}index.html?data=i1&log=1`);
  await firstFrame;
  let total = 0;
  const rows = [];
  for (const request of early) {
    const response = await request.response();
    const sizes = await request.sizes();
    const sent = sizes.responseBodySize + sizes.responseHeadersSize;
    total += sent;
    const file = new URL(request.url()).pathname.replace(/^\//, '') || 'index.html';
    const local = path.join(site, file);
    const bytes = fs.existsSync(local) ? fs.statSync(local).size : 0;
    rows.push(`| \`${file}\` | ${mb(bytes)} MB | ${mb(sent)} MB | ${response ? response.status() : 'none'} |`);
  }
  console.log('web install: sent before the first frame:\n| File | Size | Sent | Status |\n|---|---|---|---|\n' +
              rows.join('\n') + `\n| **in all** | | **${mb(total)} MB** | |`);
  // What the page fetches after the first frame, for the record.
  for (const file of ['assets-rest.data', 'assets-rest.json', 'fonts/NotoSansCJK-Regular.ttc']) {
    const body = fs.readFileSync(path.join(site, file));
    console.log(`web install: fetched later: ${file}: ${mb(body.length)} MB, ${mb(zlib.gzipSync(body, {level: 6}).length)} MB sent`);
  }
  check(total <= kFirstFrameBudget, `${mb(total)} MB sent before the first frame (at most ${mb(kFirstFrameBudget)} MB)`);
  check(!early.some((r) => /assets-rest|NotoSansCJK-Regular/.test(r.url())),
        'the rest of the pictures and the whole CJK font come after the first frame');
  await menu;
  await app.waitForTimeout(1500); // the menu's entrance, for the picture only
  await shot(app, 'install-menu.png');

  // The manifest as the browser reads it, and its icons.
  const cdp = await context.newCDPSession(app);
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0,
        `the manifest is found and parses (${manifest.url}, ${manifest.errors.length} errors)`);
  const data = JSON.parse(manifest.data);
  check(data.name === 'Bubble Bloom' && data.short_name && ['fullscreen', 'standalone'].includes(data.display) &&
        data.orientation === 'portrait' && data.theme_color && data.background_color,
        `the manifest names the app, ${data.display}, ${data.orientation}, theme ${data.theme_color}`);
  for (const size of [192, 512]) {
    const icon = data.icons.find((i) => i.sizes === `${size}x${size}`);
    check(icon, `the manifest has an icon of ${size} pixels`);
    const got = await app.request.get(new URL(icon.src, manifest.url).href);
    const [w, h] = pngSize(await got.body());
    check(got.ok() && w === size && h === size, `icon ${icon.src} is a PNG of ${w} x ${h}`);
  }
  await offline;
  check(await app.evaluate(() => navigator.serviceWorker.controller !== null && crossOriginIsolated),
        'the service worker controls the page, which stays cross-origin isolated');

  // Sound: SDL's AudioContext plays after the first tap (on the sky, which does nothing).
  const before = await app.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  await tap(app, 0.5, 0.04);
  await app.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: kLimit});
  check(true, `the AudioContext runs after the first tap (it was ${before} before)`);

  // A picture and a GIF of the scene maker become downloads; the share button downloads too
  // where the browser has no Web Share API for files (Chromium on Linux).
  const scene = app.waitForLine('screen 04.Scene', 'showing the scene maker');
  await tap(app, 0.5, 0.611); // Play
  await scene;
  await tap(app, 0.88, 0.141); // the tutorial's close button
  await tap(app, 0.222, 0.651); // full screen
  const expectDownload = async (x, y, what, extension, least = 1000) => {
    const download = app.waitForEvent('download', {timeout: kLimit});
    await tap(app, x, y);
    const got = await download;
    const file = path.join(downloads, got.suggestedFilename());
    await got.saveAs(file);
    const bytes = fs.readFileSync(file);
    check(got.suggestedFilename().endsWith(extension) && bytes.length > least,
          `${what} downloads as ${got.suggestedFilename()} (${bytes.length} bytes)`);
    return got.suggestedFilename();
  };
  const picture = await expectDownload(0.269, 0.92, 'the camera\'s picture', '.png');
  check(app.lines.some((t) => t.startsWith('event gallery save ') && t.includes(picture)), 'the event log has the save');
  await app.waitForTimeout(1500); // the saved message, for the picture only
  await shot(app, 'install-saved.png');
  // The saved message's Share sends that very file: through the Web Share API where the browser
  // has it, else (headless Chromium) as a download of the same picture.
  const sharedSaved = await expectDownload(0.325, 0.625, 'the saved picture\'s Share', '.png');
  check(sharedSaved === picture, `the saved picture's Share sends the picture saved (${sharedSaved})`);
  await app.waitForTimeout(800);
  // The saved message's OK, right of its Share button.
  await tap(app, 0.675, 0.625);
  await expectDownload(0.5, 0.92, 'the GIF recorder\'s movie', '.gif');
  await tap(app, 0.675, 0.625);
  // The share leaves the capture's buttons hidden behind its cancel button, as on a phone.
  const canShare = await app.evaluate(() => !!(navigator.canShare && navigator.share));
  const shared = await expectDownload(0.731, 0.92, `the share button (Web Share API: ${canShare})`, '.png');
  check(app.lines.some((t) => t.startsWith('event share download ') && t.includes(shared)), 'the share is logged as a download');

  // Offline: the page starts again from the service worker's cache, isolated, and reaches the
  // scene maker with the rest of the pictures from the cache as well.
  await context.setOffline(true);
  const menuAgain = app.waitForLine('screen 02.Main', 'showing the menu offline');
  const restAgain = app.waitForLine('bubblebloom: the rest of the pictures is in', 'of the rest of the pictures offline');
  await app.reload();
  await menuAgain;
  await restAgain;
  check(await app.evaluate(() => crossOriginIsolated && typeof SharedArrayBuffer === 'function'),
        'offline, the page is cross-origin isolated and has its shared memory');
  const sceneAgain = app.waitForLine('screen 04.Scene', 'showing the scene maker offline');
  await tap(app, 0.5, 0.611);
  await sceneAgain;
  check(true, 'offline, the reloaded app starts and goes into the scene maker');
  await context.setOffline(false);

  // The parents' page: behind its gate (held three seconds), the backup arrives as a download and
  // the restore takes its file from the browser's file picker; here the backup of this store is
  // given back (nothing in it but the settings, which the store keeps).
  await tap(app, 0.920, 0.651); // the scene maker's menu
  await tap(app, 0.685, 0.304); // its settings
  await tap(app, 0.5, 0.716); // For parents
  await app.waitForTimeout(500);
  await app.mouse.move(0.5 * kPhone.width, 0.521 * kPhone.height);
  await app.mouse.down();
  await app.waitForTimeout(3500);
  await app.mouse.up();
  const backup = await expectDownload(0.5, 0.370, 'the backup', '.zip', 200);
  check(/^BubbleBloom-backup-[0-9]{8}-[0-9]{6}\.zip$/.test(backup), `the backup is named by its time (${backup})`);
  const chooser = app.waitForEvent('filechooser', {timeout: kLimit});
  const restored = app.waitForLine((t) => t.includes('restore: Restored 0 avatars, 0 scenes and 0 movies.'),
                                   'the restore of the backup');
  await tap(app, 0.5, 0.4635); // Restore from a backup
  await (await chooser).setFiles(path.join(downloads, backup));
  await restored;
  check(true, 'the backup picked in the file picker is restored');
  await shot(app, 'install-restored.png');

  // The system's back: the browser's back gives the app its back key; in the menu that is the
  // app's own quit, as on a phone. Escape does the same.
  for (const [how, press] of [['the browser\'s back', () => app.goBack()], ['Escape', () => app.keyboard.press('Escape')]]) {
    const shown = app.waitForLine('screen 02.Main', 'showing the menu');
    await app.goto(`${base}index.html?data=i1&log=1`);
    await shown;
    await app.waitForTimeout(1000);
    const quit = app.waitForLine('event quit', `of the app's quit after ${how}`);
    await press();
    await quit;
    check(app.url().includes('data=i1'), `${how} in the menu is the app's back key, and the page stays`);
  }
  const blocked = app.lines.filter((t) => t.includes('Blocking on the main thread'));
  if (blocked.length) fail(`the page's main thread blocked: ${blocked[0]}`);
  const errors = app.lines.filter((t) => t.startsWith('page error'));
  if (errors.length) fail(errors[0]);
  await app.close();

  // A phone: touch, and held sideways first.
  browser = await chromium.launch({executablePath: chromiumPath, headless: true, args, chromiumSandbox: kSandbox});
  const phone = await browser.newContext({viewport: {width: kPhone.height, height: kPhone.width}, deviceScaleFactor: 2,
                                          hasTouch: true, isMobile: true});
  // The rest of the pictures is held back until the loading screen shows.
  let letGo;
  const held = new Promise((resolve) => { letGo = resolve; });
  await phone.route('**/assets-rest.data', async (route) => {
    await held;
    await route.continue();
  });
  const touch = await openPage(phone, 'phone');
  const upright = touch.waitForLine('screen 02.Main', 'showing the menu');
  const sideways = touch.waitForLine('bubblebloom: first frame', 'of the first frame');
  await touch.goto(`${base}index.html?data=i2&log=1`);
  await sideways;
  check(await touch.evaluate(() => document.body.classList.contains('sideways') &&
                                   getComputedStyle(document.getElementById('turn')).display !== 'none'),
        'held sideways, the page asks to be turned upright');
  await touch.waitForTimeout(2000); // the note's turning phone, for the picture only
  await shot(touch, 'install-landscape.png');
  await touch.setViewportSize(kPhone);
  await touch.waitForFunction(() => !document.body.classList.contains('sideways'), null, {timeout: kLimit});
  check(true, 'turned upright, the note goes');
  await upright;
  await touch.waitForTimeout(1000);
  check(await touch.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width === Math.round(innerWidth * devicePixelRatio) && c.height === Math.round(innerHeight * devicePixelRatio);
  }), 'the canvas fills the page at the device pixel ratio');

  // Two fingers: the first one lands on Play and lifts, the second rests on the sky; the first
  // finger drives the pointer, so the tap plays.
  const touchCdp = await phone.newCDPSession(touch);
  const point = (x, y, id) => ({x: x * kPhone.width, y: y * kPhone.height, id});
  const loading = touch.waitForLine('screen 03.Loading', 'showing the loading screen');
  await touchCdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(0.5, 0.611, 1)]});
  await touchCdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [point(0.5, 0.611, 1), point(0.2, 0.05, 2)]});
  await touchCdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [point(0.2, 0.05, 2)]});
  await touchCdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await loading;
  check(true, 'a two-finger touch plays through the first finger');
  await touch.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: kLimit});
  check(true, 'after the touch the AudioContext runs');
  await touch.waitForTimeout(2000); // the loading screen goes on while the pictures are held back
  check(!touch.lines.includes('screen 04.Scene') && !(await touch.evaluate(() => Module.bbLate.assetsIn)),
        'the loading screen waits for the rest of the pictures');
  const sceneFromLoading = touch.waitForLine('screen 04.Scene', 'showing the scene maker');
  letGo();
  await sceneFromLoading;
  check(!touch.lines.some((t) => t.includes('missing asset')), 'the scene maker starts with every picture in place');
  await touch.close();
  console.log('web install: passed');
} finally {
  await context.close();
  if (browser) await browser.close();
  server.kill();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(downloads, {recursive: true, force: true});
}

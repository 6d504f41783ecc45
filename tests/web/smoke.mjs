// The web build in a real browser: Debian's Chromium driven by playwright-core, the site served
// with the headers a threaded page needs (scripts/web-serve.py). It walks the shell with the
// off-screen driver's script, saves an avatar and finds it again after the page is loaded anew
// on the same store, and opens the page in its window at phone size, where the interface thread
// must never block (emscripten warns on the console when it does).
//
// usage: node tests/web/smoke.mjs [--site build/web/site] [--shots DIR]
// Every wait is for a console line, with a generous limit; nothing is timed.
import {chromium} from 'playwright-core';
import {arg, chromiumPath as findChromium, kChromiumFlags, kSandbox, openPage, root, serve} from './lib.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const site = path.resolve(arg('--site', path.join(root, 'build', 'web', 'site')));
const shots = arg('--shots', null);

function fail(message) {
  console.error(`web smoke: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}



async function runScript(page, base, script, store, size = '540x960') {
  const done = page.waitForLine((t) => t === 'script passed' || t.startsWith('script failed'), 'ending the script');
  await page.goto(`${base}index.html?script=${script}&data=${store}&size=${size}`);
  return done;
}

const chromiumPath = findChromium();
const {server, base} = await serve(site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: kSandbox,
  args: kChromiumFlags,
  viewport: {width: 540, height: 960},
  deviceScaleFactor: 2,
});
try {
  // The shell's walk, as the desktop's scripted run does it.
  const walk = await openPage(context, 'walk');
  const walked = await runScript(walk, base, 'scripts/shell_walk.txt', 't1');
  if (walked !== 'script passed') fail(`shell_walk: ${walked}`);

  // A script runs only from the site's own folder and never on the user's own store.
  for (const query of ['script=scripts/shell_walk.txt', 'script=../shell_walk.txt&data=t1',
                       'script=/scripts/shell_walk.txt&data=t1', 'script=https://example.org/x.txt&data=t1']) {
    const refusal = walk.waitForLine((t) => t.startsWith('script failed: 0: refused'), `refusing ${query}`);
    await walk.goto(`${base}index.html?${query}`);
    await refusal;
  }
  await walk.close();

  // A second tab on a store another tab holds stops before it reads or writes anything.
  const first = await openPage(context, 'tab 1');
  const firstUp = first.waitForLine((t) => t === 'screen 01.Intro', 'starting the first tab');
  await first.goto(`${base}index.html?data=t7`);
  await firstUp;
  const second = await openPage(context, 'tab 2');
  const stopped = second.waitForLine((t) => t.includes('already open in another tab'), 'stopping the second tab');
  await second.goto(`${base}index.html?data=t7`);
  await stopped;
  if (second.lines.some((t) => t.startsWith('screen '))) fail('the second tab started the app');
  await second.close();
  await first.close();

  // An avatar saved, then found by a page loaded anew on the same store; a fresh store has none.
  const save = await openPage(context, 'avatar');
  const saved = await runScript(save, base, 'scripts/avatar_build.txt', 't2');
  if (saved !== 'script passed') fail(`avatar_build: ${saved}`);
  const found = await runScript(save, base, 'scripts/avatar_found.txt', 't2');
  if (found !== 'script passed') fail(`avatar_found after the reload: ${found}`);
  const fresh = await runScript(save, base, 'scripts/avatar_found.txt', 't3');
  if (!fresh.startsWith('script failed')) fail('avatar_found passed on a store without the avatar');
  await save.close();

  // The page in its window at phone size, driven by taps on the canvas as a child would: the
  // intro gives way to the menu, Play leads through the loading screen to the scene maker, and
  // its "+" into the avatar editor. The taps are at the places the 1080 x 1920 layout puts the
  // buttons in a 540 x 960 page. The page's console names each screen as it starts.
  const app = await openPage(context, 'window');
  const tap = async (x, y) => {
    // The window's pop-in and the dimming panel's fade take a fraction of a second; the tap
    // waits them out before it lands (a picture of the step, and nothing else, follows it).
    await app.waitForTimeout(1000);
    await app.mouse.click(x * 540, y * 960);
  };
  const shot = async (name) => {
    if (shots) await app.screenshot({path: path.join(shots, name)});
  };
  let next = app.waitForLine((t) => t === 'screen 02.Main', 'showing the menu');
  await app.goto(`${base}index.html?data=t4&log=1`);
  await next;
  await app.waitForTimeout(1500); // the menu's entrance, for the picture only
  await shot('window-menu.png');
  next = app.waitForLine((t) => t === 'screen 04.Scene', 'showing the scene maker');
  await tap(0.5, 0.611); // Play
  await next;
  await tap(0.88, 0.141); // the tutorial's close button
  await tap(0.17, 0.893); // the strip's "+"
  next = app.waitForLine((t) => t === 'screen 05.Avatar', 'showing the avatar editor');
  await tap(0.324, 0.625); // "add the avatar?": yes
  await next;
  await app.waitForTimeout(1500);
  await shot('window-avatar.png');
  const blocked = app.lines.filter((t) => t.includes('Blocking on the main thread'));
  if (blocked.length) fail(`the page's main thread blocked: ${blocked[0]}`);
  const errors = app.lines.filter((t) => t.startsWith('page error'));
  if (errors.length) fail(errors[0]);
  await app.close();

  // Thai and Japanese on a first launch: the scene maker's tutorial, shaped by HarfBuzz.
  for (const [language, store] of [[10, 't5'], [1, 't6']]) {
    const page = await openPage(context, `language ${language}`);
    next = page.waitForLine((t) => t === 'screen 04.Scene', 'showing the scene maker');
    const menuShown = page.waitForLine((t) => t === 'screen 02.Main', 'showing the menu');
    await page.goto(`${base}index.html?data=${store}&language=${language}`);
    await menuShown;
    await page.waitForTimeout(1000);
    await page.mouse.click(0.5 * 540, 0.611 * 960);
    await next;
    await page.waitForTimeout(1500);
    if (shots) await page.screenshot({path: path.join(shots, `window-tutorial-${language}.png`)});
    await page.close();
  }
  console.log('web smoke: passed');
} finally {
  await context.close();
  server.kill();
  fs.rmSync(profile, {recursive: true, force: true});
}

// A child's journeys through the web build in Debian's Chromium, each with the browser's own touch
// events for at least one drag (the page is a touch screen here, as a phone's): the shell, an
// avatar kept across a reload, a scene saved, loaded and captured, and a movie played in the
// studio. The off-screen scripts of tests/scripts and tests/web/scripts run in the page where they
// fit; what a touch drag did is read back from the saved files in IndexedDB (records through the
// desktop build's records tool), never guessed from timing.
//
// usage: node tests/web/journeys.mjs [--site build/web/site] [--records PATH] [--shots DIR] [--only NAME]
// Every wait is for a console line, with a generous limit, or for the page's own frames; the
// pauses before taps only let a window's pop-in end, as a child's eye would.
import * as web from './lib.mjs';
import fs from 'node:fs';
import path from 'node:path';

const site = path.resolve(web.arg('--site', path.join(web.root, 'build', 'web', 'site')));
const recordsTool = path.resolve(web.arg('--records', path.join(web.root, 'build', 'default', 'src', 'main', 'bubblebloom-records')));
const shots = web.arg('--shots', null);
const only = web.arg('--only', null);
if (!fs.existsSync(recordsTool)) web.fail(`no records tool at ${recordsTool} (build the desktop preset first, or pass --records)`);
if (shots) fs.mkdirSync(shots, {recursive: true});

// Places on the 540 x 960 page, as fractions of its width and height, where the 1080 x 1920 layout
// puts what the journeys touch.
const at = {
  play: [0.5, 0.611],                 // the menu's Play
  tutorialClose: [0.88, 0.141],       // the scene maker's tutorial
  strip0: [0.37, 0.893],              // the first saved avatar in the scene maker's strip
  categoryEtc: [0.437, 0.7335],       // the scene maker's tab of things
  etcBall: [0.104, 0.833],            // its first thing, the ball, which lands at ballPlaced
  ballPlaced: [0.370, 0.398],
  ballMoved: [0.741, 0.208],          // where the first drag takes it
  ballSaved: [0.711, 0.224],          // where it then shows (it follows the finger a little behind)
  ballAside: [0.3, 0.45],
  menu: [0.920, 0.651],
  menuSaveLoad: [0.685, 0.221],
  menuSetting: [0.685, 0.304],
  saveAdd: [0.5, 0.208],
  saveRow0Load: [0.406, 0.399],
  saveClose: [0.870, 0.0875],
  fullScreen: [0.222, 0.651],
  picture: [0.269, 0.919],
  avatarPlaced: [0.5, 0.5],          // a new avatar's body; the record keeps a point 48 units lower
  avatarMoved: [0.3, 0.35],
  musicSliderEnd: [0.741, 0.521],      // on the settings' music slider, beside its knob at the full end
  musicSliderQuarter: [0.428, 0.521],  // a quarter along its track
  settingClose: [0.865, 0.2625],
};
// The layout's units of a place on the page: 2 per CSS pixel, from the centre, with y up, as the
// saved records keep an object's position.
const units = ([fx, fy]) => [(fx - 0.5) * web.kWidth * 2, (0.5 - fy) * web.kHeight * 2];

// How far below the point a new avatar is touched at its record's position lies (canvas units).
const kAvatarFoot = 48;

// An object starts to follow the finger only once the finger has moved past the app's drag
// threshold, so it ends up to about that much short of the finger's end point; a drag that did
// nothing, or went the wrong way, is still far outside the slack.
function near(actual, expected, what, slack = 60) {
  if (!(Math.abs(actual - expected) <= slack)) web.fail(`${what} is ${actual}, not about ${expected}`);
  console.log(`web journeys: ${what}: ${actual} (about ${Math.round(expected * 100) / 100})`);
}

const {server, base} = await web.serve(site);
const context = await web.launch({touch: true});
let store = 0;
const freshStore = (name) => `j${process.pid}-${name}-${++store}`;

// The page in its window on `data`, started up to the menu, with the touch screen ready.
async function openWindow(label, data) {
  const page = await web.openPage(context, label);
  const menu = page.waitForLine('screen 02.Main', 'showing the menu');
  await page.goto(`${base}index.html?data=${data}&log=1`);
  await menu;
  const touch = await web.touchscreen(page);
  const settle = () => page.waitForTimeout(1200);
  page.tapAt = async (place) => {
    await settle();
    await touch.tap(...place);
  };
  page.dragAt = async (from, to) => {
    await settle();
    await touch.drag(...from, ...to);
  };
  page.shot = async (name) => {
    if (shots) await page.screenshot({path: path.join(shots, `${label}-${name}.png`), scale: 'css'});
  };
  // `knownStall` names a wait on the page's main thread that is known and not fixed yet: it is
  // printed instead of failing the journey, so that any other one still fails it.
  page.closeClean = async ({knownStall = null} = {}) => {
    await page.waitForTimeout(1000);
    const blocked = page.lines.filter((t) => t.includes('Blocking on the main thread'));
    if (blocked.length && knownStall) console.log(`web journeys: KNOWN: ${label}: the page's main thread blocked (${knownStall})`);
    else if (blocked.length) web.fail(`${label}: the page's main thread blocked: ${blocked[0]}`);
    const errors = page.lines.filter((t) => t.startsWith('page error'));
    if (errors.length) web.fail(`${label}: ${errors[0]}`);
    await page.close();
  };
  return page;
}

async function toSceneMaker(page, {firstVisit}) {
  const scene = page.waitForLine('screen 04.Scene', 'showing the scene maker');
  await page.tapAt(at.play);
  await scene;
  if (firstVisit) await page.tapAt(at.tutorialClose);
}

// The ball from the things' tab, dragged by touch to ballMoved, and the scene saved as a new one.
async function ballSceneSaved(page) {
  await page.tapAt(at.categoryEtc);
  await page.tapAt(at.etcBall);
  await page.dragAt(at.ballPlaced, at.ballMoved);
  await page.shot('ball-dragged');
  await page.tapAt(at.menu);
  await page.tapAt(at.menuSaveLoad);
  await page.tapAt(at.saveAdd);
  await page.shot('saved');
  await page.tapAt(at.saveClose);
}

async function record(data, file) {
  const bytes = await web.readStoreFile(context, base, data, file);
  if (!bytes) web.fail(`the store ${data} has no ${file}`);
  return web.decodeRecord(bytes, recordsTool);
}

const journeys = {
  // The shell's walk as the desktop's script does it, then by touch: the settings' music slider
  // dragged from its end to a quarter, which the settings file keeps when the window closes.
  async shell() {
    const walk = await web.openPage(context, 'shell script');
    const walked = await web.runScript(walk, base, 'scripts/shell_walk.txt', freshStore('walk'));
    if (walked !== 'script passed') web.fail(`shell_walk: ${walked}`);
    await walk.close();

    const data = freshStore('shell');
    const page = await openWindow('shell', data);
    await toSceneMaker(page, {firstVisit: true});
    await page.tapAt(at.menu);
    await page.tapAt(at.menuSetting);
    await page.shot('settings');
    await page.dragAt(at.musicSliderEnd, at.musicSliderQuarter);
    await page.shot('settings-dragged');
    await page.tapAt(at.settingClose);
    await page.closeClean();
    const prefs = await web.readStoreFile(context, base, data, 'prefs.dat');
    if (!prefs) web.fail('the settings were not saved');
    const m = /MusicVolume\D*([0-9.]+)/.exec(prefs.toString());
    if (!m) web.fail(`the settings file has no music volume:\n${prefs}`);
    near(Number(m[1]), 0.25, 'the music volume after the drag', 0.1);
  },

  // An avatar saved by the desktop's script, found by a page loaded anew on the same store, then
  // taken from the scene maker's strip and dragged by touch into a scene that is saved with it.
  async avatar() {
    const data = freshStore('avatar');
    const page = await web.openPage(context, 'avatar script');
    const saved = await web.runScript(page, base, 'scripts/avatar_build.txt', data);
    if (saved !== 'script passed') web.fail(`avatar_build: ${saved}`);
    const found = await web.runScript(page, base, 'scripts/avatar_found.txt', data);
    if (found !== 'script passed') web.fail(`avatar_found after the reload: ${found}`);
    const fresh = await web.runScript(page, base, 'scripts/avatar_found.txt', freshStore('empty'));
    if (!fresh.startsWith('script failed')) web.fail('avatar_found passed on a store without the avatar');
    await page.close();

    const avatar = await record(data, 'Avatar/0');
    if (avatar.sHat !== 'M003014U' || avatar.bMirror !== true) web.fail(`the saved avatar is not the script's: ${avatar.sHat}`);
    const win = await openWindow('avatar', data);
    await toSceneMaker(win, {firstVisit: false});
    await win.shot('strip');
    await win.tapAt(at.strip0);
    await win.shot('avatar-placed');
    await win.dragAt(at.avatarPlaced, at.avatarMoved);
    await win.tapAt(at.menu);
    await win.tapAt(at.menuSaveLoad);
    await win.tapAt(at.saveAdd);
    await win.closeClean();
    const scene = await record(data, 'Scene/0');
    if (scene.iCountAvatar !== 1 || !scene.SAvatarImage[0]) web.fail('the scene was saved without the avatar');
    const [x, y] = units(at.avatarMoved);
    near(scene.iAvatarX[0], x, 'the avatar\'s x after the touch drag');
    near(scene.iAvatarY[0], y - kAvatarFoot, 'the avatar\'s y after the touch drag');
  },

  // A scene with the ball dragged by touch, saved, the ball moved away, the saved scene loaded,
  // and a picture taken of it full screen.
  async scene() {
    const data = freshStore('scene');
    const page = await openWindow('scene', data);
    await toSceneMaker(page, {firstVisit: true});
    await ballSceneSaved(page);
    await page.dragAt(at.ballSaved, at.ballAside);
    await page.shot('moved-away');
    await page.tapAt(at.menu);
    await page.tapAt(at.menuSaveLoad);
    await page.tapAt(at.saveRow0Load);
    await page.shot('loaded');
    await page.tapAt(at.fullScreen);
    // The gallery's event line says the picture was taken; install.mjs checks that pictures
    // arrive as downloads.
    const captured = page.waitForLine((t) => /^event gallery save BubbleBloom\/Pictures [0-9_]+\.png [0-9]+$/.test(t),
                                      'saving the picture');
    await page.tapAt(at.picture);
    await captured;
    await page.shot('captured');
    await page.closeClean();
    const scene = await record(data, 'Scene/0');
    if (scene.iCountEtc !== 1 || scene.sEtc[0] !== 'D0000') web.fail(`the saved scene does not hold the ball: ${scene.sEtc[0]}`);
    const [x, y] = units(at.ballMoved);
    near(scene.iEtcX[0], x, 'the ball\'s x after the touch drag');
    near(scene.iEtcY[0], y, 'the ball\'s y after the touch drag');
  },

  // Two scenes saved by the desktop's script, a third made by touch (the ball dragged), then a
  // script makes a movie of the three in the studio and plays it through; the movie holds the
  // scene made by touch.
  async studio() {
    const data = freshStore('studio');
    const page = await web.openPage(context, 'studio script');
    const scenes = await web.runScript(page, base, 'scripts/storage_scenes.txt', data);
    if (scenes !== 'script passed') web.fail(`storage_scenes: ${scenes}`);
    await page.close();
    const win = await openWindow('studio', data);
    await toSceneMaker(win, {firstVisit: false});
    await ballSceneSaved(win);
    await win.closeClean();
    const play = await web.openPage(context, 'studio play');
    const played = await web.runScript(play, base, 'scripts/studio_play.txt', data);
    if (played !== 'script passed') web.fail(`studio_play: ${played}`);
    await play.close();
    const movie = JSON.stringify(await record(data, 'Movie/0'));
    if (!movie.includes('"Picnic"')) web.fail('the movie was not saved under its title');
    if (!movie.includes('"D0000"')) web.fail('the movie does not hold the scene made by touch');
  },

  // Two scenes saved by the desktop's script, then the parents' page backs them up and restores
  // the backup as copies, with libzip in the page and the work on a worker: the copies are the
  // scenes again, after the two.
  async backup() {
    const data = freshStore('backup');
    const page = await web.openPage(context, 'backup script');
    const scenes = await web.runScript(page, base, 'scripts/storage_scenes.txt', data);
    if (scenes !== 'script passed') web.fail(`storage_scenes: ${scenes}`);
    const restored = await web.runScript(page, base, 'scripts/parents_restore.txt', data);
    if (restored !== 'script passed') web.fail(`parents_restore: ${restored}`);
    await page.close();
    for (const k of [0, 1]) {
      const original = JSON.stringify(await record(data, `Scene/${k}`));
      const copy = JSON.stringify(await record(data, `Scene/${k + 2}`));
      if (copy !== original) web.fail(`Scene/${k + 2} is not a copy of Scene/${k}`);
    }
  },
};

try {
  for (const [name, run] of Object.entries(journeys)) {
    if (only && name !== only) continue;
    console.log(`web journeys: ${name} ...`);
    await run();
    console.log(`web journeys: ${name} passed`);
  }
  console.log('web journeys: passed');
} finally {
  await context.closeAll();
  server.kill();
}

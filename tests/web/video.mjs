// The studio's video plays in a browser: the desktop build makes a movie's video as a child does
// (the studio_video_desktop script, off-screen), and headless Chromium plays the file in a <video>
// element to its end. The duration the browser reports must be the one the file's header gives.
//
//   node tests/web/video.mjs --bin build/default/src/main/bubblebloom \
//       --records build/default/src/main/bubblebloom-records
import {arg, fail, launch, openPage, root, serve} from './lib.mjs';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const bin = path.resolve(arg('--bin', path.join(root, 'build/default/src/main/bubblebloom')));
const records = path.resolve(arg('--records', path.join(root, 'build/default/src/main/bubblebloom-records')));
const scripts = path.join(root, 'tests', 'scripts');
const name = 'studio_video_desktop';

// The seconds an MP4's movie header ('mvhd') gives: its duration over its time scale.
function headerSeconds(bytes) {
  const at = bytes.indexOf(Buffer.from('mvhd'));
  if (at < 0) fail('the video has no movie header');
  const version = bytes[at + 4];
  const body = at + 8;
  const [scale, duration] = version === 1
    ? [bytes.readUInt32BE(body + 16), Number(bytes.readBigUInt64BE(body + 20))]
    : [bytes.readUInt32BE(body + 8), bytes.readUInt32BE(body + 12)];
  if (!scale) fail('the movie header has no time scale');
  return duration / scale;
}

function makeVideo(work) {
  const data = path.join(work, 'data');
  fs.mkdirSync(data, {recursive: true});
  // The saved scenes the script's movie is made of, written by the records tool.
  for (const line of fs.readFileSync(path.join(scripts, `${name}.setup`), 'utf8').split('\n')) {
    const m = /^(\S+) (.+)$/.exec(line.trim());
    if (!m) continue;
    fs.mkdirSync(path.dirname(path.join(data, m[2])), {recursive: true});
    execFileSync(records, ['encode', path.join(scripts, m[1]), path.join(data, m[2])], {stdio: 'inherit'});
  }
  const env = {...process.env};
  delete env.DISPLAY;
  execFileSync(bin, ['--headless', '--size', '540x960', '--screen', '06.Studio', '--script',
                     path.join(scripts, `${name}.txt`), '--data', data],
               {cwd: work, env, stdio: ['ignore', 'ignore', 'inherit']});
  const movies = path.join(data, 'Gallery', 'BubbleBloom', 'Movies');
  const files = fs.existsSync(movies) ? fs.readdirSync(movies).filter((f) => f.endsWith('.mp4')) : [];
  if (files.length !== 1) fail(`the script saved ${files.length} videos, not one`);
  return path.join(movies, files[0]);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubblebloom-video-'));
let context, server;
try {
  const file = makeVideo(work);
  const site = path.join(work, 'site');
  fs.mkdirSync(site);
  fs.copyFileSync(file, path.join(site, 'movie.mp4'));
  fs.writeFileSync(path.join(site, 'index.html'),
                   '<!doctype html><video id="v" muted playsinline src="movie.mp4"></video>\n');
  const expected = headerSeconds(fs.readFileSync(file));

  const served = await serve(site);
  server = served.server;
  context = await launch();
  const page = await openPage(context, 'video');
  await page.goto(`${served.base}index.html`);
  const played = await page.evaluate(() => new Promise((resolve) => {
    const v = document.getElementById('v');
    v.onerror = () => resolve({error: v.error ? `${v.error.code} ${v.error.message}` : 'unknown'});
    v.onended = () => resolve({ended: true, duration: v.duration, width: v.videoWidth, height: v.videoHeight});
    // Four times as fast: the whole file is still decoded and shown, in a quarter of the time.
    const start = () => {
      v.playbackRate = 4;
      v.play().catch((e) => resolve({error: String(e)}));
    };
    if (v.readyState >= 1) start();
    else v.onloadedmetadata = start;
  }));
  if (played.error) fail(`Chromium cannot play the video: ${played.error}`);
  console.log(`web video: played to its end, ${played.duration.toFixed(3)} s at ${played.width} x ${played.height} ` +
              `(the file's header: ${expected.toFixed(3)} s)`);
  if (!played.ended) fail('the video did not reach its end');
  if (Math.abs(played.duration - expected) > 0.05) fail(`the browser reports ${played.duration} s, the file ${expected} s`);
  if (played.width !== 540 || played.height !== 960) fail(`the video is ${played.width} x ${played.height}, not 540 x 960`);
  console.log('web video: passed');
} finally {
  if (context) await context.closeAll();
  if (server) server.kill();
  fs.rmSync(work, {recursive: true, force: true});
}

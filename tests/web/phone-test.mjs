// The browser build played as on a phone: headless Chromium at a 412x732 viewport with pixel
// ratio 2.625 and touch, against the site served on 127.0.0.1. Buys five tools by touch, merges
// two by a drag, closes the unlock window and plays; the end-of-level line must carry the state
// hash of the desktop program's headless run with the same seed and input. Then a reload must
// find the level and coins in the browser's storage, and with the server gone the page must
// start from the service worker's copy.
//   node --experimental-websocket tests/web/phone-test.mjs ROOT
// PICKFALL_WEB_SHOTS=DIR also writes screenshots there; PICKFALL_WEB_VERBOSE=1 prints the console.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';
import { Browser, sleep } from './Cdp.mjs';

const root = process.argv[2];
const site = join(root, 'build-web', 'site');
const SEED = 5;
const AUTOPLAY_SEED = 7;
const VIEW = { width: 412, height: 732, deviceScaleFactor: 2.625, mobile: true };
// The controls, as fractions of the portrait view (it fills this viewport).
const AT = {
  buy: [0.263, 0.893], play: [0.735, 0.893], slot1: [0.262, 0.141], slot2: [0.382, 0.141],
  closeUnlock: [0.5, 0.658],
};
const px = ([fx, fy]) => [fx * VIEW.width, fy * VIEW.height];
const shots = process.env.PICKFALL_WEB_SHOTS;

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAIL'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), await page.screenshot());
}

// The desktop program headless with the same seed, from a fresh data folder.
function desktop(extra) {
  const folder = mkdtempSync(join(tmpdir(), 'pickfall-web-ref-'));
  const run = spawnSync(join(root, 'build', 'bin', 'pickfall'), ['--headless', '--size', '1080x1920',
    '--data-dir', join(folder, 'data'), '--until', 'LevelWin,LevelFailed', ...extra], { encoding: 'utf8' });
  const log = run.stdout + run.stderr;
  if (run.status !== 0) throw new Error('the desktop reference run failed: ' + log.slice(-2000));
  const player = JSON.parse(readFileSync(join(folder, 'data', 'PlayerData.json'), 'utf8'));
  rmSync(folder, { recursive: true, force: true });
  return { line: log.split('\n').find((l) => l.includes('level end:')), player };
}

// The page's touches replayed by the desktop program's script player, each in the frame that
// took it in the page (the view is the same 9:16 area; script points are pixels from the bottom).
function desktopReplay(touches) {
  const folder = mkdtempSync(join(tmpdir(), 'pickfall-web-script-'));
  const kinds = { touchstart: 'began', touchmove: 'moved', touchend: 'ended', touchcancel: 'canceled' };
  const script = [];
  let next = 0;
  for (const t of touches) {
    const gap = t.frame - next;
    if (gap < 0) throw new Error(`two touches reached frame ${t.frame}; the replay needs one a frame`);
    script.push({ frames: gap }, { touch: kinds[t.type], x: t.x * 1080, y: (1 - t.y) * 1920, id: 0 });
    next = t.frame + 1;
  }
  writeFileSync(join(folder, 'script.json'), JSON.stringify(script));
  const result = desktop(['--seed', String(SEED), '--script', join(folder, 'script.json')]);
  rmSync(folder, { recursive: true, force: true });
  return result;
}

// Waits until the game has run `frames` more frames. The steps of the touch play wait in game
// frames, not in seconds: on a slow machine the page runs fewer frames a second, and a tap made
// before the unlock window has opened would find no window to close.
async function waitFrames(page, frames) {
  const count = () => page.evaluate('Module._pickfall_frames_run()');
  const target = (await count()) + frames;
  const deadline = Date.now() + 120000;
  while ((await count()) < target) {
    if (Date.now() > deadline) throw new Error(`the page ran fewer than ${frames} frames in 120 s`);
    await sleep(50);
  }
}

const stateOf = (line) => (/ state ([0-9a-f]+)/.exec(line || '') || [])[1];

// A page at the phone's viewport with touch.
async function openPage(browser) {
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Emulation.setDeviceMetricsOverride', VIEW);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function main() {
  const server = await serve(site, '127.0.0.1', 0);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  let browser = await Browser.start();
  try {
    let page = await openPage(browser);

    // The built-in player in the page plays as the headless program does.
    const autoplayReference = desktop(['--autoplay', '--seed', String(AUTOPLAY_SEED)]);
    await page.send('Page.navigate', { url: `${base}?autoplay&seed=${AUTOPLAY_SEED}` });
    const autoplayEnd = await page.waitForLine('level end:', 180);
    // The player goes on at once: the win window is seen for a moment only.
    await sleep(400);
    await shot(page, 'win');
    check('?autoplay plays the level as the headless program does', autoplayEnd === autoplayReference.line,
      `${autoplayEnd} / ${autoplayReference.line}`);
    // The win's coins and level are in the browser's storage: a reload (a new memory file system)
    // finds them there.
    // The player goes on to the next level, whose start saves it: the reload must find that save,
    // with the win's coins, once the write to the browser's storage has had a moment.
    const endAt = page.console.findIndex((line) => line.includes('level end:'));
    await page.waitForLine('Level is Initialize!', 60, endAt);
    await waitFrames(page, 5);
    await sleep(1000);
    const readSave = "JSON.parse(FS.readFile('/data/PlayerData.json', { encoding: 'utf8' }))";
    const before = await page.evaluate(readSave);
    const reloadFrom = page.console.length;
    await page.send('Page.navigate', { url: base });
    await page.waitForLine('Level is Initialize!', 60, reloadFrom);
    const saved = await page.evaluate(readSave);
    const expected = autoplayReference.player;
    check('a reload keeps the level and coins', saved.Coins === expected.Coins &&
      saved.Coins === before.Coins && saved.CurrentLevel === before.CurrentLevel &&
      saved.CurrentLevel > expected.CurrentLevel && saved.Coins !== 5,
      `coins ${saved.Coins}, level ${saved.CurrentLevel}; before the reload ${before.Coins}, ` +
      `${before.CurrentLevel}; the desktop's win ${expected.Coins}, ${expected.CurrentLevel}`);
    browser.close();

    // The touch play in a new browser profile: a first visit, with nothing saved.
    browser = await Browser.start();
    page = await openPage(browser);

    const startFrom = page.console.length;
    await page.send('Page.navigate', { url: `${base}?seed=${SEED}` });
    const first = await page.waitForLine('page: first frame', 60, startFrom);
    await page.waitForLine('Level is Initialize!', 60, startFrom);
    check('the page starts and draws', true, first.replace('page: ', ''));
    await waitFrames(page, 15);
    await shot(page, 'start');
    for (let i = 0; i < 5; i++) {
      await page.tap(...px(AT.buy));
      await waitFrames(page, 9);
    }
    await page.drag(...px(AT.slot1), ...px(AT.slot2));
    // The merge takes half a second of game time, then the unlock window opens.
    await waitFrames(page, 45);
    await shot(page, 'merge');
    await page.tap(...px(AT.closeUnlock));
    await waitFrames(page, 15);
    await page.tap(...px(AT.play));
    await waitFrames(page, 120);
    await shot(page, 'fall');
    const end = await page.waitForLine('level end:', 180, startFrom);
    console.log('browser: ' + end);
    await sleep(1500);
    await shot(page, 'end');
    const touches = await page.evaluate('window.pickfallTouches');
    const reference = desktopReplay(touches);
    console.log('desktop: ' + reference.line);
    check('the end-of-level line equals the desktop run of the same touches', end === reference.line,
      `${touches.length} touches; state ${stateOf(end)} vs ${stateOf(reference.line)}`);
    const cached = await page.evaluate('navigator.serviceWorker.ready.then(() => caches.keys())');
    // No server at all from here: what starts, starts from the worker's cache.
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await closed;
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const offlineFrom = page.console.length;
    await page.send('Page.reload', {});
    let isStarted = true;
    try {
      await page.waitForLine('Level is Initialize!', 60, offlineFrom);
      await sleep(500);
      await shot(page, 'offline');
    } catch (e) {
      isStarted = false;
    }
    check('offline, the page starts from its cached copy', isStarted, `caches ${cached.join(', ')}`);
  } finally {
    browser.close();
    server.closeAllConnections();
    server.close();
  }
}

main()
  .catch((error) => {
    failed++;
    console.log('FAIL: ' + error.message);
  })
  .finally(() => {
    console.log(`web: ${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });

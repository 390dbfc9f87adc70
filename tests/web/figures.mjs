// Figures of the browser build (not a test; CI does not run it): gzip transfer sizes, the time to
// the first frame, and over an autoplayed level the main-thread work of each step and the time
// between frames, at pixel ratio 1 and 2.625. With a folder also screenshots of the loading bar
// (over a slowed network).
//   node --experimental-websocket tests/web/figures.mjs ROOT [SHOTS]
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';
import { Browser, sleep } from './Cdp.mjs';

const [root, shots] = process.argv.slice(2);
const site = join(root, 'build-web', 'site');

for (const file of ['pickfall.wasm', 'pickfall.data', 'pickfall.js', 'index.html']) {
  const bytes = readFileSync(join(site, file));
  console.log(`${file}: ${(bytes.length / 1024).toFixed(0)} KiB, gzip ${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KiB`);
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] || 0;
};

const server = await serve(site, '127.0.0.1', 0);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
for (const ratio of [1, 2.625]) {
  const browser = await Browser.start();
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 412, height: 732, deviceScaleFactor: ratio, mobile: true });
  await page.send('Page.navigate', { url: `${base}?autoplay&seed=7` });
  await page.waitForLine('level end:', 240);
  const stats = await page.evaluate('window.pickfallStats');
  // Only the steps that ran a frame do real work; the others return at once.
  const work = stats.workMs.filter((ms) => ms > 0.3);
  // The time between frames that ran: the refresh intervals added up from one to the next.
  const gameFrames = [];
  let since = 0;
  stats.workMs.slice(1).forEach((ms, i) => {
    since += stats.frameMs[i] || 0;
    if (ms > 0.3) {
      gameFrames.push(since);
      since = 0;
    }
  });
  const canvas = await page.evaluate('[canvas.width, canvas.height].join("x")');
  console.log(`pixel ratio ${ratio} (canvas ${canvas}): first frame ${stats.firstFrameMs.toFixed(0)} ms; ` +
    `main-thread work per frame median ${quantile(work, 0.5).toFixed(2)} ms, p95 ${quantile(work, 0.95).toFixed(2)} ms ` +
    `over ${work.length} frames; refresh interval median ${quantile(stats.frameMs, 0.5).toFixed(1)} ms; ` +
    `game frame interval median ${quantile(gameFrames, 0.5).toFixed(1)} ms, p95 ${quantile(gameFrames, 0.95).toFixed(1)} ms`);
  browser.close();
}

if (shots) {
  mkdirSync(shots, { recursive: true });
  const browser = await Browser.start();
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Network.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 412, height: 732, deviceScaleFactor: 2.625, mobile: true });
  // The data file held back for a while, so the page is seen loading.
  await page.send('Fetch.enable', { patterns: [{ urlPattern: '*pickfall.data*', requestStage: 'Request' }] });
  page.listeners.push((method, params) => {
    if (method === 'Fetch.requestPaused') setTimeout(() => page.send('Fetch.continueRequest', { requestId: params.requestId }), 3000);
  });
  await page.send('Page.navigate', { url: base });
  await sleep(1500);
  writeFileSync(join(shots, 'loading.png'), Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
  browser.close();
}
server.closeAllConnections();
server.close();

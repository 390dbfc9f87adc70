// Puts the browser build's site together in build-web/site: the program's files, our page, the
// web app manifest, the icons (drawn here) and the service worker with this build's version.
//   node web/make-site.mjs ROOT BUILD
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { drawIcon } from './icon.mjs';

const [root, build] = process.argv.slice(2);
const site = join(build, 'site');
mkdirSync(site, { recursive: true });

const program = ['pickfall.js', 'pickfall.wasm', 'pickfall.data'];
for (const file of program) copyFileSync(join(build, 'bin', file), join(site, file));
copyFileSync(join(root, 'web', 'index.html'), join(site, 'index.html'));

const iconSizes = [32, 180, 192, 512];
for (const size of iconSizes) writeFileSync(join(site, `icon-${size}.png`), drawIcon(size));

const manifest = {
  name: 'pickfall',
  short_name: 'pickfall',
  description: 'Buy and merge mining tools, then watch them fall through the blocks.',
  start_url: './index.html',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: '#1d3b24',
  theme_color: '#1d3b24',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The version is the hash of everything the worker caches, so any change makes a new cache.
const files = ['./', 'index.html', 'manifest.webmanifest', ...program, ...iconSizes.map((s) => `icon-${s}.png`)];
const hash = createHash('sha256');
for (const file of files.slice(1)) hash.update(readFileSync(join(site, file)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(root, 'web', 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(files));
writeFileSync(join(site, 'sw.js'), worker);
console.log(`web: site in ${site} (version ${version})`);

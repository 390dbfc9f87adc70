// The home-screen icon, drawn in code at any size: a pickaxe falling through a wall of blocks,
// with a coin, on the game's green. Written as a PNG with node's zlib.
import { deflateSync } from 'node:zlib';

const GREEN = [29, 59, 36];
const STONE = [[120, 120, 124], [96, 96, 102], [140, 138, 134]];
const WOOD = [150, 96, 48];
const STEEL = [205, 214, 222];
const GOLD = [255, 216, 74];
const GOLD_DARK = [196, 140, 20];

function crcTable() {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
}
const CRC = crcTable();
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

function png(size, pixels) {
  const rows = Buffer.alloc((size * 3 + 1) * size);
  for (let y = 0; y < size; y++) {
    rows[y * (size * 3 + 1)] = 0;
    pixels.copy(rows, y * (size * 3 + 1) + 1, y * size * 3, (y + 1) * size * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Shapes in the unit square, later ones on top; each answers a colour or null for a point.
function blocks(x, y) {
  if (y < 0.62) return null;
  const col = Math.floor(x * 5), row = Math.floor((y - 0.62) * 5 / 0.9 * 2);
  const fx = x * 5 - col, fy = (y - 0.62) * 5 / 0.9 * 2 - row;
  if (fx < 0.06 || fy < 0.08) return [60, 60, 64];
  return STONE[(col * 7 + row * 3) % 3];
}

function distanceToSegment(x, y, ax, ay, bx, by) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(x - ax - t * dx, y - ay - t * dy);
}

function pickaxe(x, y) {
  if (distanceToSegment(x, y, 0.33, 0.66, 0.62, 0.22) < 0.035) return WOOD;
  // The head: a curved blade across the top of the handle.
  const d = Math.hypot(x - 0.5, y - 0.62);
  if (d > 0.40 && d < 0.47 && y < 0.36 && x > 0.36 && x < 0.92) return STEEL;
  return null;
}

function coin(x, y) {
  const d = Math.hypot(x - 0.24, y - 0.26);
  if (d < 0.08) return d < 0.06 ? GOLD : GOLD_DARK;
  return null;
}

export function drawIcon(size) {
  const pixels = Buffer.alloc(size * size * 3);
  const samples = 3; // supersampling per axis, for smooth edges at small sizes
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) / size, y = (py + (sy + 0.5) / samples) / size;
          const c = coin(x, y) || pickaxe(x, y) || blocks(x, y) || GREEN;
          for (let i = 0; i < 3; i++) sum[i] += c[i];
        }
      }
      for (let i = 0; i < 3; i++) pixels[(py * size + px) * 3 + i] = Math.round(sum[i] / (samples * samples));
    }
  }
  return png(size, pixels);
}

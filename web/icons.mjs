// The page's icons, drawn from the workbench's own title screen: the
// headless build dumps the title to a PNG, and each icon is that screen
// scaled down into a square, the rows above and below it in the title's
// background colour.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// 32 for the page's tab (index.html), which every first visit fetches;
// 192 and 512 for an installed page (manifest.webmanifest).
export const ICON_SIZES = [32, 192, 512];

// A keystroke file that ends the program at once: the title stays on the screen.
const END_AT_TITLE = Buffer.from("unsigned char far title[]={\r\n'\xFD',\r\n255,0,0,\r\n};", 'latin1');

// The title screen as RGBA, from the headless build for node.
export function titleScreen(nodeBuild) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-title-'));
  try {
    fs.writeFileSync(path.join(folder, 'title.c'), END_AT_TITLE);
    execFileSync(process.execPath, [nodeBuild, '--headless', '--dump-screen=title.png', '1', '*title.c'],
      { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
    return readPng(fs.readFileSync(path.join(folder, 'title.png')));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// An 8-bit, non-interlaced PNG (palette, RGB or RGBA) as { width, height, rgba }.
export function readPng(bytes) {
  let offset = 8;
  let header = null;
  let palette = null;
  let transparency = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') transparency = body;
    else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  if (!header || header.depth !== 8 || header.interlace !== 0 || ![2, 3, 6].includes(header.colour)) {
    throw new Error('readPng: only 8-bit non-interlaced palette, RGB or RGBA pictures');
  }
  const { width, height, colour } = header;
  const channels = { 2: 3, 3: 1, 6: 4 }[colour];
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    if (colour === 3) {
      const index = rows[i];
      palette.copy(rgba, i * 4, index * 3, index * 3 + 3);
      rgba[i * 4 + 3] = transparency && index < transparency.length ? transparency[index] : 255;
    } else {
      rows.copy(rgba, i * 4, i * channels, i * channels + 3);
      rgba[i * 4 + 3] = colour === 6 ? rows[i * 4 + 3] : 255;
    }
  }
  return { width, height, rgba };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// { width, height, rgba } as an RGBA PNG.
export function writePng({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The screen in a size x size square: scaled to the square's width by
// averaging each icon pixel's area of the screen, centred, the rest filled
// with the colour just inside the screen's frame (the title's background).
export function iconFromScreen(screen, size) {
  const { width, height, rgba } = screen;
  const scale = width / size;
  const drawnHeight = Math.round(height / scale);
  const top = Math.floor((size - drawnHeight) / 2);
  const background = rgba.subarray(((2 * width) + 2) * 4, ((2 * width) + 2) * 4 + 4);
  const icon = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const out = (y * size + x) * 4;
      const row = y - top;
      if (row < 0 || row >= drawnHeight) {
        background.copy(icon, out);
        continue;
      }
      // The screen area under this pixel, with partial pixels at its edges weighed.
      const x0 = x * scale;
      const x1 = x0 + scale;
      const y0 = row * scale;
      const y1 = Math.min(y0 + scale, height);
      const sum = [0, 0, 0, 0];
      let weight = 0;
      for (let sy = Math.floor(y0); sy < Math.ceil(y1); ++sy) {
        const wy = Math.min(sy + 1, y1) - Math.max(sy, y0);
        for (let sx = Math.floor(x0); sx < Math.min(Math.ceil(x1), width); ++sx) {
          const w = wy * (Math.min(sx + 1, x1) - Math.max(sx, x0));
          const at = (sy * width + sx) * 4;
          for (let c = 0; c < 4; ++c) sum[c] += rgba[at + c] * w;
          weight += w;
        }
      }
      for (let c = 0; c < 4; ++c) icon[out + c] = Math.round(sum[c] / weight);
    }
  }
  return { width: size, height: size, rgba: icon };
}

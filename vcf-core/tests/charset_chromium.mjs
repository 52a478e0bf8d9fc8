// Our decoders against Chromium's TextDecoder, the browser's implementation
// of the Encoding Standard: `node charset_chromium.mjs CHARSET_SAMPLES`.
// The tool prints the corpus with our decodings; each sample is decoded
// here by a fresh TextDecoder in headless Chromium and compared.
//
// Chromium departs from the standard in three known places. A differing
// sample that holds one of them is checked against the standard's own
// result, built from Chromium's decoding of the parts around it and the
// standard's rule for the part itself, and counted apart. Any other
// difference fails the test.
//
// Exit 77 (skipped) when the browser or playwright-core is missing, except
// under CI, where that fails.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const playwright = join(repo, 'ui', 'node_modules', 'playwright-core', 'index.mjs');
const browserPath = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';

function missing(what) {
  console.log(`${what} is missing${process.env.CI ? '' : ': skipped'}`);
  process.exit(process.env.CI ? 1 : 77);
}
if (!process.argv[2]) throw new Error('usage: charset_chromium.mjs CHARSET_SAMPLES');
if (!existsSync(playwright)) missing('ui/node_modules/playwright-core (run npm ci in ui/)');
if (!existsSync(browserPath)) missing(browserPath);

const inRange = (byte, low, high) => byte !== undefined && byte >= low && byte <= high;
const replacement = [0xfffd];

// Big5 0x88 0x62, 0x88 0x64, 0x88 0xA3 and 0x88 0xA5 stand for two code
// points each; Chromium writes U+0093 or U+00B3 and a lone trailing
// surrogate instead, which no other input gives.
const big5Pairs = new Map([
  ['93,df04', [0x00ca, 0x0304]],
  ['93,df0c', [0x00ca, 0x030c]],
  ['b3,df04', [0x00ea, 0x0304]],
  ['b3,df0c', [0x00ea, 0x030c]],
]);

function big5Standard(units) {
  const out = [];
  let departed = false;
  for (let i = 0; i < units.length; i++) {
    const pair = big5Pairs.get(`${units[i].toString(16)},${(units[i + 1] ?? 0).toString(16)}`);
    if (pair) {
      out.push(...pair);
      departed = true;
      i++;
    } else {
      out.push(units[i]);
    }
  }
  return departed ? out : null;
}

// EUC-JP: after 0x8F, a byte 0xA1..0xFE and a third byte outside that range,
// the standard gives U+FFFD, reads the third byte again when it is ASCII,
// and leaves JIS X 0212 (Chromium stays in it for the next character). The
// parts are the bytes before and after each such place, in order; the
// characters' lengths do not depend on the index.
function eucJpParts(bytes) {
  const parts = [];
  let start = 0;
  let i = 0;
  while (i < bytes.length) {
    const byte = bytes[i];
    const next = bytes[i + 1];
    if (byte === 0x8f && inRange(next, 0xa1, 0xfe)) {
      const third = bytes[i + 2];
      if (third === undefined || inRange(third, 0xa1, 0xfe)) {
        i += 3;
        continue;
      }
      parts.push(bytes.slice(start, i), replacement);
      i += third < 0x80 ? 2 : 3;
      start = i;
    } else if (byte === 0x8e || byte === 0x8f || inRange(byte, 0xa1, 0xfe)) {
      // a second byte that makes no character is read again when ASCII
      i += next === undefined || next < 0x80 ? 1 : 2;
    } else {
      i += 1;
    }
  }
  if (parts.length === 0) return null;
  parts.push(bytes.slice(start));
  return parts;
}

// ISO-2022-JP: ESC followed by '$' or '(' and no valid final byte gives
// U+FFFD; the standard then reads the '$' or '(' (and the byte after it)
// again in the state of the last valid escape sequence, with "output"
// false. ESC always starts an escape sequence, so the places and that state
// are found from the bytes alone; a later part starts with the escape
// sequence of its state, which the '$' or '(' after it turns into output.
const finals = new Map([
  [0x28, new Map([[0x42, [0x1b, 0x28, 0x42]], [0x4a, [0x1b, 0x28, 0x4a]], [0x49, [0x1b, 0x28, 0x49]]])],
  [0x24, new Map([[0x40, [0x1b, 0x24, 0x42]], [0x42, [0x1b, 0x24, 0x42]]])],
]);

function iso2022JpParts(bytes) {
  const parts = [];
  let start = 0;
  let enter = [];
  let state = [0x1b, 0x28, 0x42];
  for (let i = 0; i < bytes.length; i++) {
    const kind = finals.get(bytes[i + 1]);
    if (bytes[i] !== 0x1b || !kind) continue;
    const target = kind.get(bytes[i + 2]);
    if (target) {
      state = target;
      i += 2;
      continue;
    }
    parts.push([...enter, ...bytes.slice(start, i)], replacement);
    enter = state;
    start = i + 1;
  }
  if (parts.length === 0) return null;
  parts.push([...enter, ...bytes.slice(start)]);
  return parts;
}

const splitters = { 'EUC-JP': eucJpParts, 'ISO-2022-JP': iso2022JpParts };

function readSamples(tool) {
  const text = execFileSync(tool, { maxBuffer: 1 << 30, encoding: 'latin1' });
  const byEncoding = new Map();
  for (const line of text.split('\n')) {
    if (!line) continue;
    const [name, bytes, ours] = line.split('\t');
    if (!byEncoding.has(name)) byEncoding.set(name, []);
    byEncoding.get(name).push([bytes, Buffer.from(ours, 'hex').toString('utf8')]);
  }
  return byEncoding;
}

// In the page: each sample through a fresh decoder (a decoder's state must
// not reach the next sample); the code units of those that differ. The
// samples come as one hex text and one text of our decodings, with lengths.
function decodeInPage({ name, hex, byteLengths, ours, ourLengths }) {
  const all = new Uint8Array(hex.length / 2);
  for (let k = 0; k < all.length; k++) all[k] = parseInt(hex.substr(2 * k, 2), 16);
  const decoderName = new TextDecoder(name).encoding;
  const differing = [];
  let at = 0;
  let ourAt = 0;
  byteLengths.forEach((length, index) => {
    const text = new TextDecoder(name, { ignoreBOM: true }).decode(all.subarray(at, at + length));
    if (text !== ours.substr(ourAt, ourLengths[index]))
      differing.push([index, Array.from({ length: text.length }, (_, k) => text.charCodeAt(k))]);
    at += length;
    ourAt += ourLengths[index];
  });
  return { decoderName, differing };
}

function decodePartsInPage([name, parts]) {
  return parts.map((bytes) => {
    const text = new TextDecoder(name, { ignoreBOM: true }).decode(Uint8Array.from(bytes));
    return Array.from({ length: text.length }, (_, k) => text.charCodeAt(k));
  });
}

const unitsOf = (text) => Array.from({ length: text.length }, (_, k) => text.charCodeAt(k));
const sameUnits = (a, b) => a.length === b.length && a.every((u, k) => u === b[k]);
const show = (units) => units.map((u) => u.toString(16).padStart(4, '0')).join(' ');
const bytesOf = (hex) => Array.from(hex.match(/../g) ?? [], (h) => parseInt(h, 16));

const samples = readSamples(process.argv[2]);
const { chromium } = await import(pathToFileURL(playwright).href);
const browser = await chromium.launch({ executablePath: browserPath, headless: true });
const failures = [];
const rows = [];
try {
  const page = await browser.newPage();
  for (const [name, list] of samples) {
    const { decoderName, differing } = await page.evaluate(decodeInPage, {
      name,
      hex: list.map(([hex]) => hex).join(''),
      byteLengths: list.map(([hex]) => hex.length / 2),
      ours: list.map(([, text]) => text).join(''),
      ourLengths: list.map(([, text]) => text.length),
    });
    if (decoderName !== name.toLowerCase()) failures.push(`${name}: Chromium decodes it as ${decoderName}`);
    let departures = 0;
    const unexplained = [];
    // The standard's result where Chromium is known to depart from it.
    const standard = new Map();
    const split = [];
    for (const [index, units] of differing) {
      const bytes = bytesOf(list[index][0]);
      if (name === 'Big5') {
        const fixed = big5Standard(units);
        if (fixed) standard.set(index, fixed);
      } else if (splitters[name]) {
        const parts = splitters[name](bytes);
        if (parts) split.push([index, parts]);
      }
    }
    if (split.length > 0) {
      const toDecode = split.flatMap(([, parts]) => parts.filter((p) => p !== replacement));
      const decoded = await page.evaluate(decodePartsInPage, [name, toDecode]);
      let next = 0;
      for (const [index, parts] of split) standard.set(index, parts.flatMap((p) => (p === replacement ? p : decoded[next++])));
    }
    for (const [index, units] of differing) {
      const ours = unitsOf(list[index][1]);
      if (standard.has(index) && sameUnits(ours, standard.get(index))) {
        departures++;
      } else {
        unexplained.push(`${name} ${list[index][0]}: Chromium ${show(units)}, ours ${show(ours)}`);
      }
    }
    failures.push(...unexplained);
    rows.push([name, list.length, unexplained.length, departures]);
  }
} finally {
  await browser.close();
}

console.log('encoding        samples  differences  known Chromium departures');
for (const [name, count, differences, departures] of rows)
  console.log(`${name.padEnd(15)} ${String(count).padStart(7)}  ${String(differences).padStart(11)}  ${String(departures).padStart(25)}`);
for (const failure of failures.slice(0, 40)) console.log(`FAIL ${failure}`);
if (failures.length > 40) console.log(`... and ${failures.length - 40} more`);
process.exit(failures.length > 0 ? 1 : 0);

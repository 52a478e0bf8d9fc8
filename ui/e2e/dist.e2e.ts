// The built page is what the host embeds: one page, one module script, one style sheet.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { DIST_DIR } from './server';

test('dist holds one page, one script and one style sheet, linked in cross-origin mode, nothing inline', () => {
  const html = readFileSync(join(DIST_DIR, 'index.html'), 'utf8');
  const assets = readdirSync(join(DIST_DIR, 'assets')).sort();
  expect(assets).toHaveLength(2);
  const script = assets.find((name) => /^index-[\w-]+\.js$/.test(name));
  const sheet = assets.find((name) => /^index-[\w-]+\.css$/.test(name));
  expect(script).toBeDefined();
  expect(sheet).toBeDefined();
  expect(readdirSync(DIST_DIR).sort()).toEqual(['assets', 'index.html']);

  expect(html).toMatch(/^<!doctype html>/i);
  expect(html).toContain('<html lang="ru">');
  expect(html).toContain('<meta charset="UTF-8" />');
  expect(html).toContain('<title>Zelvo</title>');
  expect(html).toContain(`<script type="module" crossorigin src="/assets/${script}"></script>`);
  expect(html).toContain(`<link rel="stylesheet" crossorigin href="/assets/${sheet}">`);
  expect(html).toContain('<div id="app"></div>');
  expect(html.match(/<script/g)).toHaveLength(1);
  expect(html.match(/<link/g)).toHaveLength(1);
  expect(html).not.toMatch(/<style|style=|on\w+=/);
});

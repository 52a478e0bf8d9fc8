// Layout rules that a screenshot alone would not catch.
import { describe, expect, test } from 'vitest';
import { expectClean, openByDialog, useHarness } from './harness';
import { csvInspection } from '../src/test/fixtures';
import type { InspectResponse } from '../src/lib/types';

const harness = useHarness();

const longCell = 'x'.repeat(400);
const wide: InspectResponse = {
  ...csvInspection,
  file_name: `${'very-long-file-name-without-any-blanks-'.repeat(8)}.csv`,
  spreadsheet: {
    ...csvInspection.spreadsheet!,
    headers: Array.from({ length: 12 }, (_, index) => `Column ${index + 1}`),
    preview_rows: Array.from({ length: 40 }, () => Array.from({ length: 12 }, () => longCell)),
    total_rows: 40,
  },
};

describe('look', () => {
  test('long names break, long cells end in an ellipsis, a big table scrolls inside its block', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: wide } } });
    const { page } = view;
    await view.queueOpen('/data/wide.csv');
    await page.locator('.dropzone .primary').click();
    await page.locator('.table-wrap').waitFor();
    const layout = await page.evaluate(() => {
      const wrap = document.querySelector('.table-wrap')!;
      const cell = document.querySelector('tbody td')!;
      const head = document.querySelector('thead th')!;
      wrap.scrollTop = 400;
      return {
        pageWidth: document.documentElement.scrollWidth,
        wrapScrollsSideways: wrap.scrollWidth > wrap.clientWidth,
        wrapScrollsDown: wrap.scrollHeight > wrap.clientHeight,
        wrapHeight: wrap.getBoundingClientRect().height,
        cellWidth: cell.getBoundingClientRect().width,
        cellOverflow: getComputedStyle(cell).textOverflow,
        headTopAfterScroll: head.getBoundingClientRect().top - wrap.getBoundingClientRect().top,
      };
    });
    expect(layout.pageWidth).toBe(900);
    expect(layout.wrapScrollsSideways).toBe(true);
    expect(layout.wrapScrollsDown).toBe(true);
    expect(layout.wrapHeight).toBeLessThanOrEqual(Math.ceil(680 * 0.51));
    expect(layout.cellWidth).toBeLessThanOrEqual(260);
    expect(layout.cellOverflow).toBe('ellipsis');
    expect(Math.abs(layout.headTopAfterScroll)).toBeLessThan(2);
    await view.shot('preview-wide-ru-680');
  });

  test('colours, the spinner and disabled buttons', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { hold: true } } });
    const { page } = view;
    const style = (selector: string, property: string) =>
      page.locator(selector).first().evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);
    expect(await style('html', '--color-primary')).toBe('#245be2');
    expect(await style('body', 'margin')).toBe('0px');
    expect(await style('.locale-switch .active', 'background-color')).toBe('rgb(36, 91, 226)');
    expect(await style('.dropzone', 'border-top-style')).toBe('dashed');

    await view.emit('drag-enter', { paths: ['/a.csv'], position: { x: 1, y: 1 } });
    await expect.poll(() => style('.dropzone', 'border-top-color')).toBe('rgb(36, 91, 226)');
    expect(await style('.dropzone', 'background-color')).toBe('rgb(235, 248, 255)');
    await view.emit('drag-leave', null);

    await view.queueOpen('/data/in.csv');
    await page.locator('.dropzone .primary').click();
    await page.locator('.spinner').waitFor();
    expect(await style('.spinner', 'animation-duration')).toBe('0.8s');
    expect(await style('.spinner', 'animation-iteration-count')).toBe('infinite');
    expect(await style('.spinner', 'animation-timing-function')).toBe('linear');
    expect(await style('.dropzone .primary', 'opacity')).toBe('0.55');
    const before = await style('.dropzone .primary', 'background-color');
    await page.locator('.dropzone .primary').hover({ force: true });
    expect(await style('.dropzone .primary', 'background-color')).toBe(before);
  });

  test('selects are drawn by the page: white, the padding, an arrow in room of its own, the focus ring', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: csvInspection } } });
    const { page } = view;
    await openByDialog(view, '/data/in.csv');
    await page.locator('.actions .primary').click();
    const select = page.locator('section select').first();
    await select.waitFor();
    const look = await select.evaluate((element) => {
      const s = getComputedStyle(element);
      return {
        appearance: s.appearance,
        background: s.backgroundColor,
        padding: s.padding,
        border: `${s.borderTopWidth} ${s.borderTopStyle} ${s.borderTopColor}`,
        radius: s.borderTopLeftRadius,
        arrow: s.backgroundImage.startsWith('url("data:image/svg+xml,'),
        font: s.fontFamily === getComputedStyle(element.parentElement!).fontFamily,
      };
    });
    expect(look).toEqual({
      appearance: 'none',
      background: 'rgb(255, 255, 255)',
      padding: '4px 24px 4px 6.4px',
      border: '1px solid rgb(211, 222, 239)',
      radius: '6px',
      arrow: true,
      font: true,
    });

    // keyboard focus: Tab from the language switch reaches the first select
    await page.locator('.locale-switch button').last().focus();
    await page.keyboard.press('Tab');
    const ring = await select.evaluate((element) => {
      const s = getComputedStyle(element);
      return {
        focused: document.activeElement === element && element.matches(':focus-visible'),
        outline: `${s.outlineWidth} ${s.outlineStyle} ${s.outlineColor}`,
        offset: s.outlineOffset,
      };
    });
    expect(ring).toEqual({ focused: true, outline: '3px solid rgb(25, 119, 245)', offset: '3px' });
    await view.shot('mapping-select-focus');
    // the arrow is a data image: the content policy lets it in
    expectClean(view);
  });
});

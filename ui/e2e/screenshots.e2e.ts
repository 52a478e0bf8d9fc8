// Every screen in both languages, at the usual window height and below the low-window line.
import { describe, expect, test } from 'vitest';
import { expectClean, useHarness, type TestPage } from './harness';
import { analysisWithFindings, csvInspection, savedVcf, vcardInspection } from '../src/test/fixtures';

const harness = useHarness();

const canned = {
  inspect_file: { resolve: csvInspection },
  'inspect_file /data/book.vcf': { resolve: vcardInspection },
  analyze_file: { resolve: analysisWithFindings },
  convert_and_save: { resolve: savedVcf },
  save_template: { resolve: { saved_path: '/home/user/zelvo-template.xlsx', contact_count: 0 } },
};

async function next(view: TestPage) {
  await view.page.locator('.actions .primary').click();
}

const cases = (['ru', 'en'] as const).flatMap((locale) => [680, 600].map((height) => ({ locale, height })));

describe('screenshots', () => {
  test.each(cases)('$locale at 900×$height', async ({ locale, height }) => {
    const view = await harness.open({ host: 'test', canned, locale, height });
    const { page } = view;
    const name = (screen: string) => `${screen}-${locale}-${height}`;

    await view.queueSave('/home/user/zelvo-template.xlsx');
    await page.locator('.template').click();
    await page.locator('.template-saved').waitFor();
    await view.shot(name('select'));

    await view.queueOpen('/data/book.vcf');
    await page.locator('.dropzone .primary').click();
    await page.locator('.file-line').waitFor();
    await view.shot(name('preview-vcard'));
    await page.locator('.actions .secondary').click();

    await view.queueOpen('/data/in.csv');
    await page.locator('.dropzone .primary').click();
    await page.locator('.file-line').waitFor();
    await view.shot(name('preview'));

    await next(view);
    await page.locator('td.sample').first().waitFor();
    await view.shot(name('mapping'));

    await next(view);
    await page.locator('.warnings').waitFor();
    await view.shot(name('check'));

    await view.queueSave('/home/user/contacts.vcf');
    await next(view);
    await page.locator('.done-panel').waitFor();
    await view.shot(name('done'));

    // the low-window rule: the illustration is 54px high at 610px and below
    await page.locator('.actions .primary').click();
    const art = await page.locator('.file-art').boundingBox();
    expect(Math.round(art!.height)).toBe(height <= 610 ? 54 : Math.min(84, Math.floor(height * 0.14)));
    expectClean(view);
  });

  test('the low-window line lies between 610 and 611 pixels', async () => {
    for (const [height, expected] of [
      [610, 54],
      [611, 84],
    ] as const) {
      const view = await harness.open({ host: 'none', height });
      const art = await view.page.locator('.file-art').boundingBox();
      expect(Math.round(art!.height)).toBe(expected);
    }
  });
});

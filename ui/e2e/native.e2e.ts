// The user's road through the real commands of the headless driver. Commands the driver
// does not serve yet are skipped, not failed.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, test, type TestContext } from 'vitest';
import { expectClean, openByDialog, text, useHarness } from './harness';
import { INVOKE_PATH, servedCommands } from './server';

const harness = useHarness();
const served = await servedCommands();

function needs(context: TestContext, ...commands: string[]): void {
  const missing = commands.filter((command) => !served.has(command));
  context.skip(missing.length > 0, `${INVOKE_PATH} does not serve ${missing.join(', ')}`);
}

const dir = mkdtempSync(join(tmpdir(), 'zelvo-e2e-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const csvPath = join(dir, 'contacts.csv');
writeFileSync(
  csvPath,
  'Name,Phone,Email\nAnna Petrova,+7 900 123-45-67,anna@example.com\nBoris Ivanov,+7 912 000-11-22,boris@example.com\n',
);
const vcardPath = join(dir, 'phone-book.vcf');
writeFileSync(
  vcardPath,
  [
    'BEGIN:VCARD', 'VERSION:3.0', 'FN:Anna Petrova', 'TEL:+79001234567', 'EMAIL:anna@example.com', 'END:VCARD',
    'BEGIN:VCARD', 'VERSION:3.0', 'FN:Boris Ivanov', 'TEL:+79120001122', 'END:VCARD', '',
  ].join('\r\n'),
);

describe('with the native commands', () => {
  test('a CSV file: preview, header switch, mapping, check, save, done', async (context) => {
    needs(context, 'inspect_file', 'analyze_file', 'convert_and_save');
    const view = await harness.open({ host: 'test' });
    const { page } = view;
    await openByDialog(view, csvPath);
    expect(await page.locator('.file-line code').textContent()).toBe('contacts.csv');
    expect(await text(view, '.badge')).toBe('Таблица → VCF');
    expect(await page.locator('thead th').allTextContents()).toEqual(['Name', 'Phone', 'Email']);
    expect(await text(view, '.table-options span')).toBe('Всего строк данных: 2');

    // language switch keeps the screen and the table
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, 'h2')).toBe('Preview');
    expect(await text(view, '.table-options span')).toBe('Total data rows: 2');
    await page.getByRole('button', { name: 'RU', exact: true }).click();

    const header = page.locator('.table-options input[type=checkbox]');
    await header.uncheck();
    await expect.poll(() => text(view, '.table-options span')).toBe('Всего строк данных: 3');
    expect(await header.isChecked()).toBe(false);
    await header.check();
    await expect.poll(() => text(view, '.table-options span')).toBe('Всего строк данных: 2');
    const inspections = (await view.calls('inspect_file')).map((call) => call.args.options);
    expect(inspections).toEqual([null, { sheet: 0, has_header: false }, { sheet: 0, has_header: true }]);

    await page.getByRole('button', { name: 'Далее' }).click();
    await page.getByRole('combobox', { name: 'Name' }).selectOption('full_name');
    await page.getByRole('combobox', { name: 'Phone' }).selectOption('phone');
    await page.getByRole('combobox', { name: 'Email' }).selectOption('email');
    await page.getByRole('button', { name: 'Далее' }).click();
    await expect.poll(() => text(view, 'section > p strong'), { timeout: 10_000 }).toBe('2');
    expect(await page.locator('.ok').count()).toBeGreaterThan(0);

    const out = join(dir, 'contacts.vcf');
    await view.queueSave(out);
    await page.getByRole('button', { name: 'Сохранить результат' }).click();
    await page.locator('.done-panel').waitFor({ timeout: 10_000 });
    expect(await page.locator('.done-panel p').allTextContents()).toEqual([`Файл сохранён: ${out}`, 'Контактов: 2']);
    const written = readFileSync(out, 'utf8');
    expect(written.match(/BEGIN:VCARD/g)).toHaveLength(2);
    expect(written).toContain('Anna Petrova');
    await view.shot('native-done-ru-680');
    expectClean(view);
  });

  test('a vCard file saved as CSV', async (context) => {
    needs(context, 'inspect_file', 'convert_and_save');
    const view = await harness.open({ host: 'test', locale: 'en' });
    const { page } = view;
    await openByDialog(view, vcardPath);
    expect(await text(view, '.badge')).toBe('VCF → Excel');
    expect(await text(view, '.table-options span')).toBe('Total contacts: 2');
    expect(await page.locator('tbody tr').first().locator('td').first().textContent()).toBe('Anna Petrova');
    await page.locator('.table-options select').selectOption('csv');
    const out = join(dir, 'phone-book.csv');
    await view.queueSave(out);
    await page.getByRole('button', { name: 'Save result' }).click();
    await page.locator('.done-panel').waitFor({ timeout: 10_000 });
    expect((await view.calls('host:dialog.save'))[0].args).toEqual({
      options: { defaultPath: 'phone-book.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] },
    });
    expect(await text(view, '.done-panel p:last-child')).toBe('Contacts: 2');
    expect(readFileSync(out, 'utf8')).toContain('Boris Ivanov');
    expectClean(view);
  });

  test('the template is saved where the user chose', async (context) => {
    needs(context, 'save_template');
    const view = await harness.open({ host: 'test' });
    const out = join(dir, 'zelvo-template.xlsx');
    await view.queueSave(out);
    await view.page.locator('.template').click();
    await expect.poll(() => text(view, '.template-saved'), { timeout: 10_000 }).toBe(`Шаблон сохранён: ${out}`);
    expect(readFileSync(out).subarray(0, 2).toString()).toBe('PK');
  });

  test('failing commands show their banner', async (context) => {
    needs(context, 'inspect_file', 'save_template');
    const view = await harness.open({ host: 'test' });
    const { page } = view;
    await view.queueOpen(join(dir, 'missing.csv'));
    await page.locator('.dropzone .primary').click();
    await expect.poll(() => text(view, '.error-banner span')).toBe('Не удалось прочитать или записать файл');
    expect(await text(view, 'h2')).toBe('Конвертер контактов');

    const wrong = join(dir, 'template.txt');
    await view.queueSave(wrong);
    await page.locator('.template').click();
    await expect.poll(() => text(view, '.error-banner span')).toBe('Некорректные данные');
    expect(existsSync(wrong)).toBe(false);
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, '.error-banner span')).toBe('Invalid input data');
    await view.shot('native-error-en-680');
  });
});

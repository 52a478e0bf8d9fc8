// The user's road through the real commands of the headless driver.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { expectClean, openByDialog, text, useHarness } from './harness';
import { INVOKE_PATH } from './server';

const harness = useHarness();

beforeAll(() => {
  if (!existsSync(INVOKE_PATH)) throw new Error(`${INVOKE_PATH} is missing: run make build first`);
});

const dir = mkdtempSync(join(tmpdir(), 'zelvo-e2e-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const csvPath = join(dir, 'contacts.csv');
writeFileSync(
  csvPath,
  // a shared phone, a bad address and one row repeated cell for cell
  [
    'Name,Phone,Email,Note',
    'Anna Petrova,+7 900 123-45-67,anna@example.com,',
    'Boris Ivanov,+7 912 000-11-22,boris@example,call',
    'Anna P.,+7 900 123-45-67,anna.p@example.com,',
    'Boris Ivanov,+7 912 000-11-22,boris@example,call',
    '',
  ].join('\n'),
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
  test('a CSV file: preview, header switch, mapping, check, save, done', async () => {
    const view = await harness.open({ host: 'test' });
    const { page } = view;
    await openByDialog(view, csvPath);
    expect(await page.locator('.file-line code').textContent()).toBe('contacts.csv');
    expect(await text(view, '.badge')).toBe('Таблица → VCF');
    expect(await page.locator('thead th').allTextContents()).toEqual(['Name', 'Phone', 'Email', 'Note']);
    expect(await text(view, '.table-options span')).toBe('Всего строк данных: 4');

    // language switch keeps the screen and the table
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, 'h2')).toBe('Preview');
    expect(await text(view, '.table-options span')).toBe('Total data rows: 4');
    await page.getByRole('button', { name: 'RU', exact: true }).click();

    const header = page.locator('.table-options input[type=checkbox]');
    await header.uncheck();
    await expect.poll(() => text(view, '.table-options span')).toBe('Всего строк данных: 5');
    expect(await header.isChecked()).toBe(false);
    expect(await page.locator('thead th').allTextContents()).toEqual(['A', 'B', 'C', 'D']);
    await header.check();
    await expect.poll(() => text(view, '.table-options span')).toBe('Всего строк данных: 4');
    const inspections = (await view.calls('inspect_file')).map((call) => call.args.options);
    expect(inspections).toEqual([null, { sheet: 0, has_header: false }, { sheet: 0, has_header: true }]);

    await page.getByRole('button', { name: 'Далее' }).click();
    expect(await page.getByRole('combobox', { name: 'Phone' }).inputValue()).toBe('phone');
    await page.getByRole('combobox', { name: 'Name' }).selectOption('full_name');
    await page.getByRole('combobox', { name: 'Email' }).selectOption('email');
    await page.getByRole('combobox', { name: 'Note' }).selectOption('');
    await page.getByRole('button', { name: 'Далее' }).click();
    await expect.poll(() => text(view, 'section > p strong'), { timeout: 10_000 }).toBe('4');
    expect((await view.calls('analyze_file'))[0].args).toEqual({
      path: csvPath,
      mapping: { '0': 'full_name', '1': 'phone', '2': 'email' },
      options: { has_header: true, sheet: 0 },
    });
    expect(await page.locator('.warnings li').allTextContents()).toEqual(['Некорректный email2строки: 3, 5']);
    expect(await page.locator('.warnings li').getAttribute('class')).toBe('sev-warning');
    expect(await text(view, '.hint + p')).toBe('Всего групп: 2 ');
    expect(await page.locator('.duplicates li').allTextContents()).toEqual([
      'Совпадает телефон: +7 900 123-45-67 строки: 2, 4 Anna Petrova, Anna P.',
      'Совпадает телефон: +7 912 000-11-22 строки: 3, 5 Boris Ivanov, Boris Ivanov',
    ]);
    expect(await text(view, '.exclude')).toBe(' Исключить только точные повторы строк (1)');
    await page.locator('.exclude input').check();
    expect(await text(view, 'section > p strong')).toBe('3');
    await view.shot('native-check-ru-680');

    const out = join(dir, 'contacts.vcf');
    await view.queueSave(out);
    await page.getByRole('button', { name: 'Сохранить результат' }).click();
    await page.locator('.done-panel').waitFor({ timeout: 10_000 });
    expect((await view.calls('convert_and_save'))[0].args).toMatchObject({ exclude_duplicates: true });
    expect(await page.locator('.done-panel p').allTextContents()).toEqual([`Файл сохранён: ${out}`, 'Контактов: 3']);
    const written = readFileSync(out, 'utf8');
    expect(written.match(/BEGIN:VCARD/g)).toHaveLength(3);
    expect(written).toContain('Anna Petrova');
    await view.shot('native-done-ru-680');
    expectClean(view);
  });

  test('a vCard file saved as CSV', async () => {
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

  test('the template is saved where the user chose', async () => {
    const view = await harness.open({ host: 'test' });
    const out = join(dir, 'zelvo-template.xlsx');
    await view.queueSave(out);
    await view.page.locator('.template').click();
    await expect.poll(() => text(view, '.template-saved'), { timeout: 10_000 }).toBe(`Шаблон сохранён: ${out}`);
    expect(readFileSync(out).subarray(0, 2).toString()).toBe('PK');
  });

  test('failing commands show their banner', async () => {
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

// The screens in the browser, driven by canned command answers.
import { describe, expect, test } from 'vitest';
import { expectClean, openByDialog, text, useHarness } from './harness';
import {
  analysisWithFindings,
  cleanAnalysis,
  csvInspection,
  emptySheetInspection,
  repeatsOnlyAnalysis,
  savedVcf,
  vcardInspection,
  workbookInspection,
} from '../src/test/fixtures';

const harness = useHarness();

describe('language', () => {
  test('starts in Russian, switches every text at once, keeps the screen and stores the choice', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { reject: { code: 'csv', message: 'x' } } } });
    const { page } = view;
    await expect.poll(() => page.evaluate(() => window.__zelvoTest.windowTitle)).toBe('Zelvo — конвертер контактов');
    expect(await page.title()).toBe('Zelvo — конвертер контактов');
    expect(await page.locator('.locale-switch button').allTextContents()).toEqual(['RU', 'EN']);
    expect(await page.locator('.locale-switch .active').textContent()).toBe('RU');
    expect(await page.locator('.locale-switch button').first().getAttribute('aria-pressed')).toBe('true');

    await view.queueOpen('/data/in.csv');
    await page.locator('.dropzone .primary').click();
    await expect.poll(() => text(view, '.error-banner')).toBe('Ошибка: Ошибка чтения CSV ×');

    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, '.error-banner')).toBe('Error: Failed to read the CSV file ×');
    expect(await text(view, 'h2')).toBe('Contact converter');
    expect(await text(view, '.subtitle')).toBe('Convert between VCF, Excel and CSV');
    expect(await text(view, '.privacy')).toBe(' Your contacts stay on this device');
    expect(await text(view, '.release')).toBe('Version 2.0.0 zelvo.example.org ');
    expect(await page.locator('.project').getAttribute('title')).toBe('Open zelvo.example.org in your browser');
    expect(await page.locator('.dismiss').getAttribute('aria-label')).toBe('Close');
    expect(await page.title()).toBe('Zelvo — Contacts Converter');
    expect(await page.locator('html').getAttribute('lang')).toBe('en');
    await expect.poll(() => page.evaluate(() => window.__zelvoTest.windowTitle)).toBe('Zelvo — Contacts Converter');
    expect(await page.evaluate(() => localStorage.getItem('zelvo.locale'))).toBe('en');
    expect(await page.locator('.locale-switch button').nth(1).getAttribute('aria-pressed')).toBe('true');

    // pressing the current language again writes it again and changes nothing
    await page.evaluate(() => localStorage.removeItem('zelvo.locale'));
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await page.evaluate(() => localStorage.getItem('zelvo.locale'))).toBe('en');
    expect(await text(view, 'h2')).toBe('Contact converter');

    await page.reload();
    await expect.poll(() => text(view, 'h2')).toBe('Contact converter');
    expectClean(view);
  });

  test('a stored English choice is used from the start; anything else means Russian', async () => {
    const english = await harness.open({ host: 'none', locale: 'en' });
    expect(await text(english, '.dropzone h3')).toBe('Drop your file here');
    const page = (await harness.open({ host: 'none' })).page;
    await page.evaluate(() => localStorage.setItem('zelvo.locale', 'EN'));
    await page.reload();
    expect(await page.locator('.dropzone h3').textContent()).toBe('Перетащите файл сюда');
  });
});

describe('screens', () => {
  test('a workbook preview: file line, badge, advisory, sheet choice and header switch re-inspect', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: workbookInspection } } });
    const { page } = view;
    await openByDialog(view, '/data/people.xlsx');
    expect(await page.locator('.file-line code').textContent()).toBe('people.xlsx');
    expect(await text(view, '.badge')).toBe('Таблица → VCF');
    expect(await text(view, '.advisory')).toContain('Файл больше рекомендуемого размера');
    expect(await page.locator('.table-options select option').allTextContents()).toEqual(['Staff', 'Clients']);
    expect(await page.locator('.table-options select').inputValue()).toBe('1');
    expect(await page.locator('.table-options input[type=checkbox]').isChecked()).toBe(true);
    expect(await text(view, '.table-options span')).toBe('Всего строк данных: 1');
    expect(await page.locator('thead th').allTextContents()).toEqual(['First name', 'Last name', 'Mobile']);
    expect(await page.locator('tbody td').allTextContents()).toEqual(['Ivan', 'Sidorov', '+7 901 555-00-00']);

    await page.locator('.table-options input[type=checkbox]').uncheck();
    await page.locator('.table-options select').selectOption('0');
    await expect.poll(async () => (await view.calls('inspect_file')).length).toBe(3);
    const sent = (await view.calls('inspect_file')).map((call) => call.args);
    expect(sent).toEqual([
      { path: '/data/people.xlsx', options: null },
      { path: '/data/people.xlsx', options: { sheet: 1, has_header: false } },
      { path: '/data/people.xlsx', options: { sheet: 0, has_header: null } },
    ]);
    expectClean(view);
  });

  test('a sheet without data rows shows its head, 0 rows and a disabled next button; back resets', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: emptySheetInspection } } });
    const { page } = view;
    await openByDialog(view, '/data/empty.csv');
    expect(await page.locator('.table-options select').count()).toBe(0);
    expect(await page.locator('tbody tr').count()).toBe(0);
    expect(await page.locator('thead th').allTextContents()).toEqual(['Name', 'Phone', '', 'E-mail']);
    expect(await text(view, '.table-options span')).toBe('Всего строк данных: 0');
    expect(await page.locator('.actions .primary').isDisabled()).toBe(true);
    await page.locator('.actions .secondary').click();
    expect(await text(view, 'h2')).toBe('Конвертер контактов');
  });

  test('mapping labels an empty header "#3", shows samples, and the check screen sends the edited mapping', async () => {
    const view = await harness.open({
      host: 'test',
      canned: { inspect_file: { resolve: csvInspection }, analyze_file: { resolve: analysisWithFindings } },
    });
    const { page } = view;
    await openByDialog(view, '/data/in.csv');
    await page.getByRole('button', { name: 'Далее' }).click();
    expect(await text(view, 'h2')).toBe('Соответствие колонок');
    expect(await page.locator('thead th').allTextContents()).toEqual(['Колонка', 'Пример значения', 'Поле контакта']);
    expect(await page.locator('tbody tr td:first-child').allTextContents()).toEqual(['Name', 'Phone', '#3', 'E-mail']);
    expect(await page.locator('td.sample').allTextContents()).toEqual([
      'Anna Petrova',
      '+7 900 123-45-67',
      '  late note  ',
      'anna@example.com',
    ]);
    const third = page.getByRole('combobox', { name: '#3' });
    expect(await third.inputValue()).toBe('');
    expect(await third.locator('option:checked').textContent()).toBe('Не использовать');
    expect(await third.locator('option').allTextContents()).toEqual([
      'Не использовать', 'Имя', 'Фамилия', 'Полное имя', 'Телефон', 'Добавочный номер', 'Email', 'Организация', 'Заметка',
    ]);
    expect(await page.getByRole('combobox', { name: 'Phone' }).inputValue()).toBe('phone');
    await third.selectOption('phone');
    await page.getByRole('combobox', { name: 'E-mail' }).selectOption('');
    await page.getByRole('button', { name: 'Далее' }).click();
    await page.locator('.warnings').waitFor();
    expect((await view.calls('analyze_file')).map((call) => call.args)).toEqual([
      { path: '/data/in.csv', mapping: { '0': 'full_name', '1': 'phone', '2': 'phone' }, options: { has_header: true, sheet: 0 } },
    ]);
    // back to the mapping keeps the user's choices
    await page.getByRole('button', { name: 'Назад' }).click();
    expect(await page.getByRole('combobox', { name: '#3' }).inputValue()).toBe('phone');
    expect(await page.getByRole('combobox', { name: 'E-mail' }).inputValue()).toBe('');
    expectClean(view);
  });

  test('the check screen lists warnings and duplicates, and the exclude switch lowers the count', async () => {
    const view = await harness.open({
      host: 'test',
      canned: {
        inspect_file: { resolve: csvInspection },
        analyze_file: { resolve: analysisWithFindings },
        convert_and_save: { resolve: savedVcf },
      },
    });
    const { page } = view;
    await openByDialog(view, '/data/in.csv');
    await page.getByRole('button', { name: 'Далее' }).click();
    await page.getByRole('button', { name: 'Далее' }).click();
    await page.locator('.warnings').waitFor();
    expect(await text(view, 'section > p strong')).toBe('3');
    expect(await page.locator('.warnings li').evaluateAll((items) => items.map((item) => item.className))).toEqual([
      'sev-danger', 'sev-warning', 'sev-info',
    ]);
    expect(await page.locator('.warnings li').allTextContents()).toEqual([
      'Строки без телефона и email2строки: 3, 7',
      'Некорректный email1строки: 5',
      'Не выбрана колонка с именем',
    ]);
    expect(await text(view, '.hint')).toBe('Общие телефоны и адреса сохранятся у каждого контакта');
    expect(await page.locator('.hint + p').textContent()).toBe('Всего групп: 25 (показаны первые 20)');
    expect(await text(view, '.duplicates li')).toBe(
      'Совпадает телефон: +79001234567 строки: 2, 4 Anna Petrova, ',
    );
    expect(await text(view, '.exclude')).toBe(' Исключить только точные повторы строк (1)');
    await page.locator('.exclude input').check();
    expect(await text(view, 'section > p strong')).toBe('2');

    // a language switch changes the texts, not the screen or the store
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, 'section > p')).toBe('Contacts to save 2');
    expect(await page.locator('.warnings li span:first-child').allTextContents()).toEqual([
      'Rows without a phone and email', 'Invalid email', 'No name column selected',
    ]);
    expect(await text(view, '.duplicates strong')).toBe('Same phone');
    expect(await text(view, '.exclude')).toBe(' Skip only identical rows (1)');
    expect(await page.locator('.exclude input').isChecked()).toBe(true);
    expect(await view.calls('analyze_file')).toHaveLength(1);
    await page.getByRole('button', { name: 'RU', exact: true }).click();

    await view.queueSave('/out/contacts.vcf');
    await page.getByRole('button', { name: 'Сохранить результат' }).click();
    await page.locator('.done-panel').waitFor();
    const [save] = await view.calls('convert_and_save');
    expect(save.args).toEqual({
      path: '/data/in.csv',
      save_path: '/out/contacts.vcf',
      mapping: { '0': 'full_name', '1': 'phone', '3': 'email' },
      exclude_duplicates: true,
      options: { has_header: true, sheet: 0 },
    });
    expect(await page.locator('.done-panel p').allTextContents()).toEqual([
      'Файл сохранён: /home/user/contacts.vcf',
      'Контактов: 3',
    ]);
    await page.getByRole('button', { name: 'Конвертировать ещё один файл' }).click();
    expect(await text(view, 'h2')).toBe('Конвертер контактов');
    expectClean(view);
  });

  test('an analysis with only exact repeats shows the hint and the switch; no findings shows the ok notes', async () => {
    const view = await harness.open({
      host: 'test',
      canned: { inspect_file: { resolve: csvInspection }, analyze_file: { resolve: repeatsOnlyAnalysis } },
    });
    const { page } = view;
    await openByDialog(view, '/data/in.csv');
    await page.getByRole('button', { name: 'Далее' }).click();
    await page.getByRole('button', { name: 'Далее' }).click();
    await page.locator('.exclude').waitFor();
    expect(await page.locator('.hint').count()).toBe(1);
    expect(await page.locator('.duplicates').count()).toBe(0);
    expect(await text(view, '.exclude')).toContain('(2)');
    await page.locator('.exclude input').check();
    expect(await text(view, 'section > p strong')).toBe('3');

    await view.can({ analyze_file: { resolve: cleanAnalysis } });
    await page.getByRole('button', { name: 'Назад' }).click();
    await page.getByRole('button', { name: 'Далее' }).click();
    await expect.poll(() => page.locator('.ok').allTextContents()).toEqual(['Замечаний нет', 'Дубликаты не найдены']);
    expect(await page.locator('.exclude').count()).toBe(0);
  });

  test('a vCard preview: the output choice changes the badge and the save dialog', async () => {
    const view = await harness.open({
      host: 'test',
      canned: { inspect_file: { resolve: vcardInspection }, convert_and_save: { resolve: { saved_path: '/out/b.csv', contact_count: 2 } } },
    });
    const { page } = view;
    await openByDialog(view, '/data/book.VCF');
    expect(await text(view, '.badge')).toBe('VCF → Excel');
    expect(await page.locator('thead th').allTextContents()).toEqual(['Полное имя', 'Телефон', 'Email', 'Организация']);
    expect(await page.locator('tbody tr').first().locator('td').allTextContents()).toEqual([
      'Anna Petrova', '+79001234567', 'anna@example.com', 'Acme',
    ]);
    expect(await text(view, '.table-options span')).toBe('Всего контактов: 2');
    await page.locator('.table-options select').selectOption('csv');
    expect(await text(view, '.badge')).toBe('VCF → CSV');
    await view.queueSave('/out/b.csv');
    await page.getByRole('button', { name: 'Сохранить результат' }).click();
    await page.locator('.done-panel').waitFor();
    expect((await view.calls('host:dialog.save'))[0].args).toEqual({
      options: { defaultPath: 'phone-book.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] },
    });
    expect((await view.calls('convert_and_save'))[0].args).toEqual({
      path: '/data/book.VCF', save_path: '/out/b.csv', mapping: null, exclude_duplicates: false, options: null,
    });
  });

  test('a save path with the wrong extension shows the page\'s own text and sends nothing', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: vcardInspection } } });
    await openByDialog(view, '/data/book.vcf');
    await view.queueSave('/out/book');
    await view.page.getByRole('button', { name: 'Сохранить результат' }).click();
    await expect.poll(() => text(view, '.error-banner span')).toBe('Выберите расширение файла, соответствующее выбранному формату');
    expect(await view.calls('convert_and_save')).toEqual([]);
    expect(await text(view, 'h2')).toBe('Предпросмотр');
  });

  test('busy: the busy line shows and the start controls are disabled while a file is inspected', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { hold: true } } });
    const { page } = view;
    await view.queueOpen('/data/in.csv');
    await page.locator('.dropzone .primary').click();
    await page.locator('.busy').waitFor();
    expect(await text(view, '.busy')).toBe(' Обработка…');
    expect(await page.locator('.dropzone .primary').isDisabled()).toBe(true);
    expect(await page.locator('.template').isDisabled()).toBe(true);
    expect(await page.locator('.locale-switch button').first().isEnabled()).toBe(true);
    await view.shot('busy-ru-680');
    // the busy line follows a language switch made while the flow waits
    await page.getByRole('button', { name: 'EN', exact: true }).click();
    expect(await text(view, '.busy')).toBe(' Processing…');
    await page.getByRole('button', { name: 'RU', exact: true }).click();
    await page.evaluate((answer) => window.__zelvoTest.releaseHeld(answer), csvInspection);
    await page.locator('.file-line').waitFor();
    expect(await page.locator('.busy').count()).toBe(0);
  });

  test('files dragged over the window light the drop zone; a drop opens the first file', async () => {
    const view = await harness.open({ host: 'test', canned: { inspect_file: { resolve: csvInspection } } });
    const { page } = view;
    await expect.poll(() => page.evaluate(() => Object.keys(window.__zelvoTest.listeners))).toEqual([
      'drag-enter', 'drag-over', 'drag-drop', 'drag-leave',
    ]);
    await view.emit('drag-enter', { paths: ['/data/in.csv'], position: { x: 10, y: 10 } });
    await expect.poll(() => page.locator('.dropzone').getAttribute('class')).toContain('active');
    await view.shot('select-dragging-ru-680');
    await view.emit('drag-leave', null);
    await expect.poll(() => page.locator('.dropzone').getAttribute('class')).not.toContain('active');
    await view.emit('drag-drop', { paths: ['/data/first.csv', '/data/second.csv'], position: { x: 10, y: 10 } });
    await page.locator('.file-line').waitFor();
    expect((await view.calls('inspect_file')).map((call) => call.args.path)).toEqual(['/data/first.csv']);
    // on another screen a drop is ignored
    await view.emit('drag-drop', { paths: ['/data/third.csv'], position: { x: 10, y: 10 } });
    expect(await view.calls('inspect_file')).toHaveLength(1);
  });

  test('the template flow shows the saved path; the site link failure shows the browser notice', async () => {
    const view = await harness.open({
      host: 'test',
      canned: {
        save_template: { resolve: { saved_path: '/home/user/zelvo-template.xlsx', contact_count: 0 } },
        open_project_site: { reject: null },
      },
    });
    const { page } = view;
    await view.queueSave('/home/user/zelvo-template.xlsx');
    await page.locator('.template').click();
    await expect.poll(() => text(view, '.template-saved')).toBe('Шаблон сохранён: /home/user/zelvo-template.xlsx');
    expect((await view.calls('host:dialog.save'))[0].args).toEqual({
      options: { defaultPath: 'zelvo-template.xlsx', filters: [{ name: 'Книга Excel', extensions: ['xlsx'] }] },
    });
    await page.locator('.site-link').click();
    await expect.poll(() => text(view, '.error-banner span')).toBe('Не удалось открыть браузер. Адрес сайта zelvo.example.org');
    expect(await view.calls('open_project_site')).toEqual([{ command: 'open_project_site', args: {} }]);
    expectClean(view);
  });
});

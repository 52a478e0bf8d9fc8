import { afterEach, describe, expect, test } from 'vitest';
import { duplicateReasonText, translate, warningText } from './translate';
import { locale } from './locale.svelte';

afterEach(() => locale.set('ru'));

describe('translate', () => {
  const cases: { key: string; ru: string; en: string }[] = [
    { key: 'select.pick_file', ru: 'Выбрать файл', en: 'Choose file' },
    { key: 'preview.total_rows', ru: 'Всего строк данных:', en: 'Total data rows:' },
    { key: 'app.title', ru: 'Zelvo — конвертер контактов', en: 'Zelvo — Contacts Converter' },
    { key: 'common.loading', ru: 'Обработка…', en: 'Processing…' },
    // a whole section, a missing last part, a missing section, an inherited name: the key itself
    { key: 'select', ru: 'select', en: 'select' },
    { key: 'select.nothing', ru: 'select.nothing', en: 'select.nothing' },
    { key: 'nowhere.pick_file', ru: 'nowhere.pick_file', en: 'nowhere.pick_file' },
    { key: 'select.pick_file.more', ru: 'select.pick_file.more', en: 'select.pick_file.more' },
    { key: 'select.toString', ru: 'select.toString', en: 'select.toString' },
    { key: '', ru: '', en: '' },
  ];

  test.each(cases)('$key', ({ key, ru, en }) => {
    locale.set('ru');
    expect(translate(key)).toBe(ru);
    locale.set('en');
    expect(translate(key)).toBe(en);
  });

  test('warning and duplicate texts, and a kind without one', () => {
    locale.set('en');
    expect(warningText('suspicious_phone')).toBe('Suspicious phone number');
    expect(warningText('brand_new_kind')).toBe('warnings.brand_new_kind');
    expect(duplicateReasonText('name_email')).toBe('Same name and email');
    expect(duplicateReasonText('odd')).toBe('duplicates.odd');
  });
});

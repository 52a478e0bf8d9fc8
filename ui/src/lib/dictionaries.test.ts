import { describe, expect, test } from 'vitest';
import { translations } from './dictionaries';

const SECTIONS: [string, number][] = [
  ['app', 5],
  ['common', 5],
  ['select', 9],
  ['preview', 9],
  ['mapping', 5],
  ['fields', 8],
  ['check', 12],
  ['done', 4],
  ['warnings', 7],
  ['duplicates', 4],
  ['dialog', 3],
  ['errors', 12],
];

const keysOf = (locale: 'ru' | 'en') =>
  Object.entries(translations[locale]).flatMap(([section, texts]) => Object.keys(texts).map((key) => `${section}.${key}`));

describe('dictionaries', () => {
  test.each(['ru', 'en'] as const)('%s has the twelve sections in order with their key counts', (locale) => {
    const dictionary = translations[locale];
    expect(Object.entries(dictionary).map(([section, texts]) => [section, Object.keys(texts).length])).toEqual(SECTIONS);
    expect(keysOf(locale)).toHaveLength(83);
    for (const texts of Object.values(dictionary)) {
      for (const text of Object.values(texts)) expect(typeof text).toBe('string');
    }
  });

  test('both hold the same keys in the same order', () => {
    expect(keysOf('en')).toEqual(keysOf('ru'));
  });

  test('errors cover the ten command codes and the page\'s own two', () => {
    expect(Object.keys(translations.ru.errors)).toEqual([
      'extension', 'io', 'csv', 'excel_read', 'excel_write', 'too_many_rows', 'too_many_contacts',
      'vcf_line_too_long', 'unsupported_format', 'empty_result', 'invalid_input', 'unknown',
    ]);
  });

  test('the site texts name the project host', () => {
    expect(translations.ru.app.project).toBe('Открыть zelvo.example.org в браузере');
    expect(translations.en.app.project).toBe('Open zelvo.example.org in your browser');
    expect(translations.ru.app.browser_error).toBe('Не удалось открыть браузер. Адрес сайта zelvo.example.org');
    expect(translations.en.app.browser_error).toBe('Could not open the browser. Visit zelvo.example.org');
  });
});

import { afterEach, describe, expect, test, vi } from 'vitest';
import { LOCALE_STORAGE_KEY, locale, readStoredLocale } from './locale.svelte';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
  locale.current = 'ru';
});

const holding = (value: string | null) => () => ({ getItem: () => value, setItem: () => {} });

describe('readStoredLocale', () => {
  const cases: { name: string; storage: () => Pick<Storage, 'getItem' | 'setItem'>; expected: string }[] = [
    { name: 'nothing stored', storage: holding(null), expected: 'ru' },
    { name: 'en', storage: holding('en'), expected: 'en' },
    { name: 'ru', storage: holding('ru'), expected: 'ru' },
    { name: 'EN in capitals', storage: holding('EN'), expected: 'ru' },
    { name: 'another language', storage: holding('de'), expected: 'ru' },
    { name: 'garbage', storage: holding('{"en":1}'), expected: 'ru' },
    { name: 'empty text', storage: holding(''), expected: 'ru' },
    {
      name: 'a read that throws',
      storage: () => ({ getItem: () => { throw new Error('denied'); }, setItem: () => {} }),
      expected: 'ru',
    },
    { name: 'storage that cannot be reached', storage: () => { throw new Error('SecurityError'); }, expected: 'ru' },
  ];

  test.each(cases)('$name gives $expected', ({ storage, expected }) => {
    expect(readStoredLocale(storage)).toBe(expected);
  });

  test('reads the page\'s local storage by default', () => {
    localStorage.setItem(LOCALE_STORAGE_KEY, 'en');
    expect(readStoredLocale()).toBe('en');
  });
});

describe('locale.set', () => {
  test('switches and stores the code, also when it is already current', () => {
    locale.set('en');
    expect(locale.current).toBe('en');
    expect(localStorage.getItem('zelvo.locale')).toBe('en');
    localStorage.removeItem('zelvo.locale');
    locale.set('en');
    expect(localStorage.getItem('zelvo.locale')).toBe('en');
  });

  test('a storage that cannot be written leaves the switch in force', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    locale.set('en');
    expect(locale.current).toBe('en');
  });
});

import { afterEach, expect, test } from 'vitest';
import { updateTitle } from './title';
import { locale } from './locale.svelte';
import { installFakeHost, removeFakeHost } from '../test/fakeBridge';

afterEach(() => {
  removeFakeHost();
  locale.set('ru');
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('sets the document title and language, and inside the host the window title', async () => {
  const host = installFakeHost();
  locale.set('en');
  updateTitle();
  expect(document.title).toBe('Zelvo — Contacts Converter');
  expect(document.documentElement.lang).toBe('en');
  expect(host.sent('host:window.set_title').map((call) => call.args)).toEqual([
    { label: 'main', value: 'Zelvo — Contacts Converter' },
  ]);
});

test('a refused window title is ignored', async () => {
  installFakeHost({ 'host:window.set_title': () => { throw 'host command not allowed'; } });
  locale.set('ru');
  updateTitle();
  await settle();
  expect(document.title).toBe('Zelvo — конвертер контактов');
  expect(document.documentElement.lang).toBe('ru');
});

test('a bridge that throws while called is ignored', () => {
  window.__ZELVO_HOST__ = {
    invoke: () => { throw new Error('gone'); },
    callback: () => 0,
    uncallback: () => {},
    deliver: () => {},
  };
  expect(() => updateTitle()).not.toThrow();
});

test('outside the host only the document changes', async () => {
  removeFakeHost();
  updateTitle();
  await settle();
  expect(document.title).toBe('Zelvo — конвертер контактов');
});

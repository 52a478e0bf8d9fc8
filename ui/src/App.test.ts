import { afterEach, beforeEach, expect, test } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import App from './App.svelte';
import { appState } from './lib/state.svelte';
import { installFakeHost, removeFakeHost } from './test/fakeBridge';
import type { Step } from './lib/types';

let app: ReturnType<typeof mount> | undefined;

beforeEach(() => {
  appState.reset();
  document.body.innerHTML = '<div id="app"></div>';
});

afterEach(() => {
  if (app) unmount(app);
  app = undefined;
  removeFakeHost();
});

function show(): void {
  app = mount(App, { target: document.getElementById('app')! });
  flushSync();
}

test('a step outside the five shows the done screen', () => {
  show();
  appState.step = 'somewhere' as Step;
  flushSync();
  expect(document.querySelector('.done-panel')).not.toBeNull();
});

test('outside the host nothing is subscribed; inside, the four drag events are, and released on teardown', async () => {
  show();
  expect(document.title).toBe('Zelvo — конвертер контактов');
  unmount(app!);
  app = undefined;

  const host = installFakeHost();
  show();
  await expect.poll(() => host.sent('host:event.listen').length).toBe(4);
  unmount(app!);
  app = undefined;
  await expect.poll(() => host.sent('host:event.unlisten').length).toBe(4);
});

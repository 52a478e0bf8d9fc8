import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { appState } from './state.svelte';
import { subscribeDrops } from './drops';
import { deferred, installFakeHost, removeFakeHost } from '../test/fakeBridge';
import { csvInspection } from '../test/fixtures';
import type { InspectResponse } from './types';

beforeEach(() => appState.reset());
afterEach(removeFakeHost);

async function subscribed(answers = {}) {
  const host = installFakeHost({ inspect_file: () => csvInspection, ...answers });
  const release = subscribeDrops();
  await vi.waitFor(() => expect(host.sent('host:event.listen')).toHaveLength(4));
  return { host, release };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('drag and drop', () => {
  test('subscribes the four events in order on the page\'s web view, each with its own handler', async () => {
    const { host } = await subscribed();
    const listens = host.sent('host:event.listen').map((call) => call.args);
    expect(listens.map((args) => args.event)).toEqual(['drag-enter', 'drag-over', 'drag-drop', 'drag-leave']);
    for (const args of listens) expect(args.target).toEqual({ kind: 'webview', label: 'main' });
    expect(new Set(listens.map((args) => args.handler)).size).toBe(4);
  });

  test('each subscription waits for the one before it', async () => {
    const first = deferred<number>();
    const host = installFakeHost();
    host.answers['host:event.listen'] = () => first.promise;
    subscribeDrops();
    await settle();
    expect(host.sent('host:event.listen')).toHaveLength(1);
    host.answers['host:event.listen'] = () => 7;
    first.resolve(6);
    await vi.waitFor(() => expect(host.sent('host:event.listen')).toHaveLength(4));
  });

  test('enter and over mark the drag, leave clears it', async () => {
    const { host } = await subscribed();
    host.emit('drag-enter', { paths: ['/a.csv'], position: { x: 1, y: 2 } });
    expect(appState.dragActive).toBe(true);
    host.emit('drag-leave', null);
    expect(appState.dragActive).toBe(false);
    appState.step = 'check';
    host.emit('drag-over', { position: { x: 1, y: 2 } });
    expect(appState.dragActive).toBe(true);
  });

  test('a drop of three files inspects only the first', async () => {
    const { host } = await subscribed();
    host.emit('drag-enter', { paths: ['/a.csv'], position: { x: 0, y: 0 } });
    host.emit('drag-drop', { paths: ['/one.csv', '/two.vcf', '/three.xlsx'], position: { x: 0, y: 0 } });
    expect(appState.dragActive).toBe(false);
    await vi.waitFor(() => expect(appState.step).toBe('preview'));
    expect(host.programCalls()).toEqual([{ command: 'inspect_file', args: { path: '/one.csv', options: null } }]);
  });

  const ignored: { name: string; prepare: () => void; payload: unknown }[] = [
    { name: 'while busy', prepare: () => (appState.busy = true), payload: { paths: ['/a.csv'] } },
    { name: 'on another screen', prepare: () => (appState.step = 'mapping'), payload: { paths: ['/a.csv'] } },
    { name: 'without paths', prepare: () => {}, payload: { paths: [] } },
    { name: 'with a null payload', prepare: () => {}, payload: null },
  ];
  test.each(ignored)('a drop $name inspects nothing and shows nothing', async ({ prepare, payload }) => {
    const { host } = await subscribed();
    prepare();
    host.emit('drag-over', { position: { x: 0, y: 0 } });
    host.emit('drag-drop', payload);
    await settle();
    expect(host.programCalls()).toEqual([]);
    expect(appState.errorKey).toBeNull();
    expect(appState.dragActive).toBe(false);
  });

  test('a dropped file of another type shows the type text', async () => {
    const { host } = await subscribed();
    host.emit('drag-drop', { paths: ['/notes.txt'] });
    await settle();
    expect(host.programCalls()).toEqual([]);
    expect(appState.errorKey).toBe('select.bad_type');
  });

  test('a second drop during the inspection is ignored', async () => {
    const pending = deferred<InspectResponse>();
    const { host } = await subscribed({ inspect_file: () => pending.promise });
    host.emit('drag-drop', { paths: ['/one.csv'] });
    host.emit('drag-drop', { paths: ['/two.csv'] });
    pending.resolve(csvInspection);
    await vi.waitFor(() => expect(appState.busy).toBe(false));
    expect(host.sent('inspect_file')).toHaveLength(1);
  });

  test('release unsubscribes all four, also when asked before the subscription finished', async () => {
    const host = installFakeHost();
    const release = subscribeDrops();
    release();
    await vi.waitFor(() => expect(host.sent('host:event.unlisten')).toHaveLength(4));
    const ids = host.sent('host:event.listen').map((_, index) => 100 + index);
    expect(host.sent('host:event.unlisten').map((call) => call.args)).toEqual([
      { event: 'drag-enter', eventId: ids[0] },
      { event: 'drag-over', eventId: ids[1] },
      { event: 'drag-drop', eventId: ids[2] },
      { event: 'drag-leave', eventId: ids[3] },
    ]);
    await vi.waitFor(() => expect(host.handlers()).toEqual([]));
  });
});

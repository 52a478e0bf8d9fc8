import { afterEach, expect, test } from 'vitest';
import { hostPresent, invoke, listen, openDialog, saveDialog } from './host';
import { installFakeHost, removeFakeHost } from '../test/fakeBridge';

afterEach(removeFakeHost);

test('outside the host every call rejects with a value that is not a command error', async () => {
  removeFakeHost();
  expect(hostPresent()).toBe(false);
  const calls = [
    invoke('inspect_file', { path: '/a.csv' }),
    openDialog({ multiple: false, directory: false, filters: [] }),
    saveDialog({ defaultPath: 'a.vcf', filters: [] }),
    listen('drag-drop', () => {}),
  ];
  for (const call of calls) await expect(call).rejects.toSatisfy((value) => typeof value === 'string');
});

test('a dialog answer that is not a path counts as cancelled', async () => {
  installFakeHost({ 'host:dialog.open': () => ['/a.csv'], 'host:dialog.save': () => 5 });
  expect(hostPresent()).toBe(true);
  expect(await openDialog({ multiple: false, directory: false, filters: [] })).toBeNull();
  expect(await saveDialog({ defaultPath: 'a', filters: [] })).toBeNull();
});

test('a refused subscription keeps no callback', async () => {
  const host = installFakeHost({ 'host:event.listen': () => { throw 'not allowed'; } });
  await expect(listen('drag-drop', () => {})).rejects.toBe('not allowed');
  expect(host.handlers()).toEqual([]);
});

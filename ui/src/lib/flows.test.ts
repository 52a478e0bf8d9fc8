import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import { appState } from './state.svelte';
import { locale } from './locale.svelte';
import {
  isSupportedInput,
  openFile,
  pickAndOpenFile,
  reinspect,
  runAnalysis,
  saveResult,
  saveTemplateFile,
  visitProjectSite,
  withExtension,
} from './flows';
import { deferred, failWith, installFakeHost, removeFakeHost } from '../test/fakeBridge';
import {
  analysisWithFindings,
  cleanAnalysis,
  csvInspection,
  savedVcf,
  vcardInspection,
  workbookInspection,
} from '../test/fixtures';
import type { InspectResponse } from './types';

beforeEach(() => {
  appState.reset();
  locale.set('ru');
});
afterEach(removeFakeHost);

/** The state after a spreadsheet (or vCard) file was opened. */
async function opened(inspection: InspectResponse, path = '/data/in.csv') {
  const host = installFakeHost({ inspect_file: () => inspection });
  await openFile(path);
  host.calls.length = 0;
  return host;
}

describe('isSupportedInput', () => {
  const cases: [string, boolean][] = [
    ['/a/b.vcf', true],
    ['/a/B.VCF', true],
    ['c.Csv', true],
    ['x.xlsx', true],
    ['x.xls', true],
    ['/a/b.txt', false],
    ['/a/b.xlsm', false],
    ['/a/vcf', false],
    ['/a.vcf/b', false],
    ['/a/b.vcf.bak', false],
    ['.vcf', true],
    ['', false],
  ];
  test.each(cases)('%s → %s', (path, expected) => {
    expect(isSupportedInput(path)).toBe(expected);
  });
});

describe('withExtension', () => {
  const cases: [string, string, string][] = [
    ['contacts.xlsx', 'csv', 'contacts.csv'],
    ['contacts.vcf', 'vcf', 'contacts.vcf'],
    ['my.list.xlsx', 'xlsx', 'my.list.xlsx'],
    ['noext', 'vcf', 'noext'],
    ['trailing.', 'vcf', 'trailing.'],
    ['.xlsx', 'csv', '.csv'],
  ];
  test.each(cases)('%s with %s → %s', (name, extension, expected) => {
    expect(withExtension(name, extension)).toBe(expected);
  });
});

describe('openFile', () => {
  test('a chosen file is inspected with null options and leads to the preview', async () => {
    const host = installFakeHost({ inspect_file: () => csvInspection });
    appState.errorKey = 'errors.io';
    await openFile('/data/in.csv');
    expect(host.programCalls()).toEqual([{ command: 'inspect_file', args: { path: '/data/in.csv', options: null } }]);
    expect(appState.step).toBe('preview');
    expect(appState.path).toBe('/data/in.csv');
    expect(appState.inspect).toEqual(csvInspection);
    expect(appState.mapping).toEqual({ '0': 'full_name', '1': 'phone', '3': 'email' });
    expect(appState.errorKey).toBeNull();
    expect(appState.busy).toBe(false);
  });

  test('the mapping is a copy: editing it leaves the inspection as received', async () => {
    await opened(csvInspection);
    appState.setMapping('1', '');
    expect(appState.inspect!.spreadsheet!.guessed_mapping).toEqual({ '0': 'full_name', '1': 'phone', '3': 'email' });
  });

  test('a vCard input starts with an empty mapping', async () => {
    await opened(vcardInspection, '/data/book.VCF');
    expect(appState.mapping).toEqual({});
    expect(appState.step).toBe('preview');
  });

  test('busy is held while the inspection runs', async () => {
    const pending = deferred<InspectResponse>();
    installFakeHost({ inspect_file: () => pending.promise });
    const flow = openFile('/data/in.csv');
    expect(appState.busy).toBe(true);
    pending.resolve(csvInspection);
    await flow;
    expect(appState.busy).toBe(false);
  });

  test('while busy nothing happens', async () => {
    const host = installFakeHost({ inspect_file: () => csvInspection });
    appState.busy = true;
    appState.errorKey = 'errors.csv';
    await openFile('/data/in.csv');
    await openFile('/data/in.txt');
    expect(host.calls).toEqual([]);
    expect(appState.errorKey).toBe('errors.csv');
    expect(appState.step).toBe('select');
  });

  test('an unsupported name shows the type text and sends nothing', async () => {
    const host = installFakeHost({ inspect_file: () => csvInspection });
    await openFile('/data/notes.txt');
    expect(host.calls).toEqual([]);
    expect(appState.errorKey).toBe('select.bad_type');
    expect(appState.busy).toBe(false);
  });

  const failures: { name: string; rejection: () => unknown; key: string }[] = [
    { name: 'a command error', rejection: () => failWith('csv'), key: 'errors.csv' },
    { name: 'an unknown code', rejection: () => failWith('weird'), key: 'errors.unknown' },
    { name: 'a host refusal text', rejection: () => { throw 'command inspect_file: argument path: missing'; }, key: 'errors.unknown' },
    { name: 'null', rejection: () => { throw null; }, key: 'errors.unknown' },
  ];
  test.each(failures)('a failed first inspection ($name) keeps the start screen', async ({ rejection, key }) => {
    installFakeHost({ inspect_file: rejection });
    await openFile('/data/in.csv');
    expect(appState.errorKey).toBe(key);
    expect(appState.step).toBe('select');
    expect(appState.path).toBeNull();
    expect(appState.inspect).toBeNull();
    expect(appState.busy).toBe(false);
  });

  test('an answer without the expected shape counts as unknown', async () => {
    installFakeHost({ inspect_file: () => null });
    await openFile('/data/in.csv');
    expect(appState.errorKey).toBe('errors.unknown');
    expect(appState.path).toBeNull();
  });
});

describe('reinspect', () => {
  test('another sheet sends its index and asks to detect the header', async () => {
    const host = await opened(workbookInspection, '/data/book.xlsx');
    host.answers.inspect_file = () => ({ ...workbookInspection, spreadsheet: { ...workbookInspection.spreadsheet!, sheet: 0 } });
    appState.setMapping('2', 'note');
    await reinspect(0, null);
    expect(host.programCalls()).toEqual([
      { command: 'inspect_file', args: { path: '/data/book.xlsx', options: { sheet: 0, has_header: null } } },
    ]);
    expect(appState.inspect!.spreadsheet!.sheet).toBe(0);
  });

  test('the header switch sends the current sheet and the new state, and a success replaces the mapping', async () => {
    const host = await opened(workbookInspection, '/data/book.xlsx');
    const relabelled = {
      ...workbookInspection,
      spreadsheet: { ...workbookInspection.spreadsheet!, has_header: false, guessed_mapping: { '2': 'phone' as const } },
    };
    host.answers.inspect_file = () => relabelled;
    appState.setMapping('0', 'note');
    appState.analysis = cleanAnalysis;
    appState.excludeDuplicates = true;
    await reinspect(1, false);
    expect(host.programCalls()[0].args).toEqual({ path: '/data/book.xlsx', options: { sheet: 1, has_header: false } });
    expect(appState.mapping).toEqual({ '2': 'phone' });
    expect(appState.analysis).toBeNull();
    expect(appState.excludeDuplicates).toBe(false);
    expect(appState.step).toBe('preview');
  });

  test('a failed re-inspection keeps the previous inspection and the user\'s mapping', async () => {
    const host = await opened(workbookInspection, '/data/book.xlsx');
    host.answers.inspect_file = () => failWith('excel_read');
    appState.setMapping('0', 'note');
    await reinspect(0, null);
    expect(appState.errorKey).toBe('errors.excel_read');
    expect(appState.inspect).toEqual(workbookInspection);
    expect(appState.mapping['0']).toBe('note');
  });

  test('without a path nothing is sent', async () => {
    const host = installFakeHost({ inspect_file: () => csvInspection });
    await reinspect(0, true);
    expect(host.calls).toEqual([]);
  });
});

describe('pickAndOpenFile', () => {
  test('the open dialog offers the contact files filter in the current language, without busy', async () => {
    locale.set('en');
    let busyWhileOpen: boolean | undefined;
    const host = installFakeHost({
      'host:dialog.open': () => {
        busyWhileOpen = appState.busy;
        return '/data/in.csv';
      },
      inspect_file: () => csvInspection,
    });
    await pickAndOpenFile();
    expect(busyWhileOpen).toBe(false);
    expect(host.sent('host:dialog.open')[0].args).toEqual({
      options: { multiple: false, directory: false, filters: [{ name: 'Contact files', extensions: ['vcf', 'csv', 'xlsx', 'xls'] }] },
    });
    expect(host.sent('inspect_file')[0].args).toEqual({ path: '/data/in.csv', options: null });
    expect(appState.step).toBe('preview');
  });

  test('a cancelled dialog sends nothing', async () => {
    const host = installFakeHost({ 'host:dialog.open': () => null });
    await pickAndOpenFile();
    expect(host.programCalls()).toEqual([]);
    expect(appState.errorKey).toBeNull();
  });

  test('a failing dialog shows the unknown text', async () => {
    installFakeHost({ 'host:dialog.open': () => { throw 'dialog broke'; } });
    await pickAndOpenFile();
    expect(appState.errorKey).toBe('errors.unknown');
  });
});

describe('runAnalysis', () => {
  test('sends the mapping and the inspected sheet and header decision', async () => {
    const host = await opened(workbookInspection, '/data/book.xlsx');
    host.answers.analyze_file = () => analysisWithFindings;
    appState.setMapping('1', '');
    appState.excludeDuplicates = true;
    await runAnalysis();
    expect(host.programCalls()).toEqual([
      {
        command: 'analyze_file',
        args: { path: '/data/book.xlsx', mapping: { '0': 'first_name', '2': 'phone' }, options: { has_header: true, sheet: 1 } },
      },
    ]);
    expect(appState.analysis).toEqual(analysisWithFindings);
    expect(appState.excludeDuplicates).toBe(true);
  });

  test('an analysis without exact repeats clears the exclude choice', async () => {
    const host = await opened(csvInspection);
    host.answers.analyze_file = () => cleanAnalysis;
    appState.excludeDuplicates = true;
    await runAnalysis();
    expect(appState.excludeDuplicates).toBe(false);
  });

  test('clears the previous analysis and the banner, holds busy, and does not test busy first', async () => {
    const host = await opened(csvInspection);
    const pending = deferred<unknown>();
    host.answers.analyze_file = () => pending.promise;
    appState.analysis = cleanAnalysis;
    appState.errorKey = 'errors.io';
    appState.busy = true;
    const flow = runAnalysis();
    expect(appState.analysis).toBeNull();
    expect(appState.errorKey).toBeNull();
    expect(appState.busy).toBe(true);
    pending.reject({ code: 'too_many_rows', message: 'x' });
    await flow;
    expect(appState.errorKey).toBe('errors.too_many_rows');
    expect(appState.analysis).toBeNull();
    expect(appState.busy).toBe(false);
  });

  test('without a path nothing happens', async () => {
    const host = installFakeHost();
    await runAnalysis();
    expect(host.calls).toEqual([]);
    expect(appState.busy).toBe(false);
  });
});

describe('setMapping', () => {
  test('clears the analysis and the exclude choice; several columns may hold one kind', () => {
    appState.analysis = analysisWithFindings;
    appState.excludeDuplicates = true;
    appState.setMapping('0', 'phone');
    appState.setMapping('4', 'phone');
    expect(appState.analysis).toBeNull();
    expect(appState.excludeDuplicates).toBe(false);
    expect(appState.mappingPayload()).toEqual({ '0': 'phone', '4': 'phone' });
    appState.setMapping('0', '');
    expect(appState.mappingPayload()).toEqual({ '4': 'phone' });
  });
});

describe('saveResult', () => {
  test('a spreadsheet input offers the vCard filter and sends mapping, options and the exclude choice', async () => {
    const host = await opened(workbookInspection, '/data/book.xlsx');
    let busyWhileOpen: boolean | undefined;
    host.answers['host:dialog.save'] = () => {
      busyWhileOpen = appState.busy;
      return '/out/people.VCF';
    };
    host.answers.convert_and_save = () => savedVcf;
    appState.excludeDuplicates = true;
    await saveResult();
    expect(busyWhileOpen).toBe(true);
    expect(host.sent('host:dialog.save')[0].args).toEqual({
      options: { defaultPath: 'people.vcf', filters: [{ name: 'vCard', extensions: ['vcf'] }] },
    });
    expect(host.sent('convert_and_save')[0].args).toEqual({
      path: '/data/book.xlsx',
      save_path: '/out/people.VCF',
      mapping: { '0': 'first_name', '1': 'last_name', '2': 'phone' },
      exclude_duplicates: true,
      options: { has_header: true, sheet: 1 },
    });
    expect(appState.step).toBe('done');
    expect(appState.savedPath).toBe('/home/user/contacts.vcf');
    expect(appState.savedCount).toBe(3);
    expect(appState.busy).toBe(false);
  });

  const vcardOutputs: { output: 'xlsx' | 'csv'; name: string; filter: object; chosen: string }[] = [
    { output: 'xlsx', name: 'phone-book.xlsx', filter: { name: 'Книга Excel', extensions: ['xlsx'] }, chosen: '/out/a.xlsx' },
    { output: 'csv', name: 'phone-book.csv', filter: { name: 'CSV', extensions: ['csv'] }, chosen: '/out/a.csv' },
  ];
  test.each(vcardOutputs)('a vCard input saved as $output sends mapping and options null', async ({ output, name, filter, chosen }) => {
    const host = await opened(vcardInspection, '/data/book.vcf');
    host.answers['host:dialog.save'] = () => chosen;
    host.answers.convert_and_save = () => ({ saved_path: chosen, contact_count: 2 });
    appState.vcfOutput = output;
    await saveResult();
    expect(host.sent('host:dialog.save')[0].args).toEqual({ options: { defaultPath: name, filters: [filter] } });
    expect(host.sent('convert_and_save')[0].args).toEqual({
      path: '/data/book.vcf',
      save_path: chosen,
      mapping: null,
      exclude_duplicates: false,
      options: null,
    });
    expect(appState.step).toBe('done');
  });

  test('a cancelled dialog sends nothing, clears the banner and keeps the screen', async () => {
    const host = await opened(csvInspection);
    host.answers['host:dialog.save'] = () => null;
    appState.step = 'check';
    appState.errorKey = 'errors.io';
    await saveResult();
    expect(host.programCalls()).toEqual([]);
    expect(appState.errorKey).toBeNull();
    expect(appState.step).toBe('check');
    expect(appState.busy).toBe(false);
  });

  const wrongExtensions = ['/out/contacts', '/out/contacts.xlsx', '/out/contacts.vcf.txt'];
  test.each(wrongExtensions)('a save path without the output extension (%s) is refused by the page', async (chosen) => {
    const host = await opened(csvInspection);
    host.answers['host:dialog.save'] = () => chosen;
    await saveResult();
    expect(host.programCalls()).toEqual([]);
    expect(appState.errorKey).toBe('errors.extension');
    expect(appState.busy).toBe(false);
  });

  test('a path that is only ".vcf" passes the page and the command\'s refusal shows', async () => {
    const host = await opened(csvInspection);
    host.answers['host:dialog.save'] = () => '/out/.vcf';
    host.answers.convert_and_save = () => failWith('invalid_input');
    appState.step = 'check';
    await saveResult();
    expect(host.sent('convert_and_save')).toHaveLength(1);
    expect(appState.errorKey).toBe('errors.invalid_input');
    expect(appState.step).toBe('check');
  });

  test('does nothing while busy or without an inspection', async () => {
    const host = installFakeHost();
    await saveResult();
    await opened(csvInspection);
    appState.busy = true;
    await saveResult();
    expect(host.calls).toEqual([]);
  });
});

describe('saveTemplateFile', () => {
  test('offers the template name with the Excel filter and keeps the saved path', async () => {
    locale.set('en');
    const host = installFakeHost({
      'host:dialog.save': () => '/out/t.xlsx',
      save_template: () => ({ saved_path: '/out/t.xlsx', contact_count: 0 }),
    });
    await saveTemplateFile();
    expect(host.sent('host:dialog.save')[0].args).toEqual({
      options: { defaultPath: 'zelvo-template.xlsx', filters: [{ name: 'Excel workbook', extensions: ['xlsx'] }] },
    });
    expect(host.programCalls()).toEqual([{ command: 'save_template', args: { save_path: '/out/t.xlsx' } }]);
    expect(appState.templateSavedPath).toBe('/out/t.xlsx');
    expect(appState.busy).toBe(false);
  });

  test('any chosen path is sent; the command\'s refusal shows its text', async () => {
    const host = installFakeHost({
      'host:dialog.save': () => '/out/t.txt',
      save_template: () => failWith('invalid_input'),
    });
    await saveTemplateFile();
    expect(host.sent('save_template')[0].args).toEqual({ save_path: '/out/t.txt' });
    expect(appState.errorKey).toBe('errors.invalid_input');
    expect(appState.templateSavedPath).toBeNull();
  });

  test('a cancelled dialog sends nothing and releases busy', async () => {
    const host = installFakeHost({ 'host:dialog.save': () => null });
    await saveTemplateFile();
    expect(host.programCalls()).toEqual([]);
    expect(appState.busy).toBe(false);
  });
});

describe('visitProjectSite', () => {
  test('sends an empty object and leaves the state alone on success', async () => {
    const host = installFakeHost({ open_project_site: () => null });
    appState.errorKey = 'errors.csv';
    await visitProjectSite();
    expect(host.programCalls()).toEqual([{ command: 'open_project_site', args: {} }]);
    expect(appState.errorKey).toBe('errors.csv');
  });

  test('a failure shows the browser notice without disturbing a flow under way', async () => {
    const pending = deferred<InspectResponse>();
    installFakeHost({ open_project_site: () => { throw null; }, inspect_file: () => pending.promise });
    const flow = openFile('/data/in.csv');
    await visitProjectSite();
    expect(appState.errorKey).toBe('app.browser_error');
    expect(appState.busy).toBe(true);
    pending.resolve(csvInspection);
    await flow;
    expect(appState.step).toBe('preview');
    expect(appState.busy).toBe(false);
  });
});

describe('outside the host', () => {
  test('every command and dialog call rejects and shows the unknown text', async () => {
    removeFakeHost();
    await pickAndOpenFile();
    expect(appState.errorKey).toBe('errors.unknown');
    appState.errorKey = null;
    await openFile('/data/in.csv');
    expect(appState.errorKey).toBe('errors.unknown');
    appState.errorKey = null;
    await saveTemplateFile();
    expect(appState.errorKey).toBe('errors.unknown');
    expect(appState.busy).toBe(false);
    await visitProjectSite();
    expect(appState.errorKey).toBe('app.browser_error');
  });
});

describe('reset', () => {
  test('sets every field back', async () => {
    await opened(csvInspection);
    Object.assign(appState, {
      step: 'done', excludeDuplicates: true, vcfOutput: 'csv', analysis: cleanAnalysis, busy: true,
      errorKey: 'errors.io', dragActive: true, savedPath: '/x', savedCount: 4, templateSavedPath: '/t',
    });
    const before = appState.mapping;
    appState.reset();
    const initial = {
      step: 'select', path: null, inspect: null, mapping: {}, excludeDuplicates: false, vcfOutput: 'xlsx',
      analysis: null, busy: false, errorKey: null, dragActive: false, savedPath: null, savedCount: 0,
      templateSavedPath: null,
    };
    const fields = Object.keys(initial) as (keyof typeof initial)[];
    expect(Object.fromEntries(fields.map((field) => [field, appState[field]]))).toEqual(initial);
    expect(appState.mapping).not.toBe(before);
  });
});

// What the screens start: each flow awaits one host call at a time and owns `busy` for its length.
import { appState } from './state.svelte';
import {
  analyzeFile,
  convertAndSave,
  inspectFile,
  openProjectSite,
  pickInputFile,
  pickSavePath,
  saveTemplate,
} from './commands';
import { errorCodeOf, errorKeyFor } from './errors';
import { SUPPORTED_INPUT_EXTENSIONS, TEMPLATE_FILE_NAME } from './constants';
import type { TableOptions } from './types';

function showFailure(rejection: unknown): void {
  appState.errorKey = errorKeyFor(errorCodeOf(rejection));
}

export function isSupportedInput(path: string): boolean {
  const lower = path.toLowerCase();
  return SUPPORTED_INPUT_EXTENSIONS.some((extension) => lower.endsWith(`.${extension}`));
}

/** Replaces the last extension ("." and non-dots at the end); a name without one stays as it is. */
export function withExtension(name: string, extension: string): string {
  return name.replace(/\.[^.]+$/, `.${extension}`);
}

export async function openFile(path: string, options: TableOptions | null = null): Promise<void> {
  if (appState.busy) return;
  if (!isSupportedInput(path)) {
    appState.errorKey = 'select.bad_type';
    return;
  }
  appState.busy = true;
  appState.errorKey = null;
  try {
    const response = await inspectFile(path, options);
    const mapping = response.spreadsheet ? { ...response.spreadsheet.guessed_mapping } : {};
    appState.path = path;
    appState.inspect = response;
    appState.mapping = mapping;
    appState.excludeDuplicates = false;
    appState.analysis = null;
    appState.step = 'preview';
  } catch (rejection) {
    showFailure(rejection);
  } finally {
    appState.busy = false;
  }
}

export async function pickAndOpenFile(): Promise<void> {
  let chosen: string | null;
  try {
    chosen = await pickInputFile();
  } catch (rejection) {
    showFailure(rejection);
    return;
  }
  if (chosen !== null) await openFile(chosen, null);
}

/** Another sheet (header choice null: detect again) or another header choice on the same sheet. */
export async function reinspect(sheet: number, hasHeader: boolean | null): Promise<void> {
  if (appState.path === null) return;
  await openFile(appState.path, { sheet, has_header: hasHeader });
}

export async function runAnalysis(): Promise<void> {
  const path = appState.path;
  if (path === null) return;
  appState.analysis = null;
  appState.busy = true;
  appState.errorKey = null;
  try {
    const response = await analyzeFile(path, appState.mappingPayload(), appState.tableOptions());
    const repeats = response.duplicates.exact_repeats;
    appState.analysis = response;
    if (repeats === 0) appState.excludeDuplicates = false;
  } catch (rejection) {
    showFailure(rejection);
  } finally {
    appState.busy = false;
  }
}

export async function saveResult(): Promise<void> {
  const inspect = appState.inspect;
  const path = appState.path;
  if (inspect === null || path === null || appState.busy) return;
  const extension = inspect.direction === 'vcf_to_xlsx' ? appState.vcfOutput : 'vcf';
  const defaultName = withExtension(inspect.suggested_name, extension);
  appState.busy = true;
  appState.errorKey = null;
  try {
    const chosen = await pickSavePath(defaultName, extension);
    if (chosen === null) return;
    if (!chosen.toLowerCase().endsWith(`.${extension}`)) {
      appState.errorKey = 'errors.extension';
      return;
    }
    const mapping = inspect.spreadsheet ? appState.mappingPayload() : null;
    const result = await convertAndSave(
      path,
      chosen,
      mapping,
      appState.excludeDuplicates,
      appState.tableOptions(),
    );
    const savedPath = result.saved_path;
    const savedCount = result.contact_count;
    appState.savedPath = savedPath;
    appState.savedCount = savedCount;
    appState.step = 'done';
  } catch (rejection) {
    showFailure(rejection);
  } finally {
    appState.busy = false;
  }
}

export async function saveTemplateFile(): Promise<void> {
  appState.busy = true;
  appState.errorKey = null;
  try {
    const chosen = await pickSavePath(TEMPLATE_FILE_NAME, 'xlsx');
    if (chosen === null) return;
    // The command refuses a path that is not .xlsx; the page does not check it twice.
    const result = await saveTemplate(chosen);
    appState.templateSavedPath = result.saved_path;
  } catch (rejection) {
    showFailure(rejection);
  } finally {
    appState.busy = false;
  }
}

/** Runs whatever else is under way; it never touches `busy`. */
export async function visitProjectSite(): Promise<void> {
  try {
    await openProjectSite();
  } catch {
    appState.errorKey = 'app.browser_error';
  }
}

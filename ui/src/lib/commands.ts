// Thin wrappers over the five native commands and the two file dialogs.
import { invoke, openDialog, saveDialog } from './host';
import { translate } from './translate';
import { SUPPORTED_INPUT_EXTENSIONS } from './constants';
import type { AnalyzeResponse, InspectResponse, Mapping, SaveResult, TableOptions } from './types';

export function inspectFile(path: string, options: TableOptions | null = null): Promise<InspectResponse> {
  return invoke('inspect_file', { path, options }) as Promise<InspectResponse>;
}

export function analyzeFile(
  path: string,
  mapping: Mapping,
  options: TableOptions | null,
): Promise<AnalyzeResponse> {
  return invoke('analyze_file', { path, mapping, options }) as Promise<AnalyzeResponse>;
}

export function convertAndSave(
  path: string,
  savePath: string,
  mapping: Mapping | null,
  excludeDuplicates: boolean,
  options: TableOptions | null,
): Promise<SaveResult> {
  return invoke('convert_and_save', {
    path,
    save_path: savePath,
    mapping,
    exclude_duplicates: excludeDuplicates,
    options,
  }) as Promise<SaveResult>;
}

export function saveTemplate(savePath: string): Promise<SaveResult> {
  return invoke('save_template', { save_path: savePath }) as Promise<SaveResult>;
}

export function openProjectSite(): Promise<unknown> {
  return invoke('open_project_site', {});
}

export function pickInputFile(): Promise<string | null> {
  return openDialog({
    multiple: false,
    directory: false,
    filters: [{ name: translate('dialog.filter_contacts'), extensions: [...SUPPORTED_INPUT_EXTENSIONS] }],
  });
}

function saveFilter(extension: string) {
  if (extension === 'vcf') return { name: translate('dialog.filter_vcf'), extensions: ['vcf'] };
  if (extension === 'csv') return { name: 'CSV', extensions: ['csv'] };
  return { name: translate('dialog.filter_xlsx'), extensions: ['xlsx'] };
}

export function pickSavePath(defaultName: string, extension: string): Promise<string | null> {
  return saveDialog({ defaultPath: defaultName, filters: [saveFilter(extension)] });
}

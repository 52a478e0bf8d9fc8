import type { ColumnKind } from './types';

export const APP_VERSION = '2.0.0';

/** Shown in the footer link; the same site the native side opens. */
export const PROJECT_SITE_HOST = 'zelvo.example.org';

export const SUPPORTED_INPUT_EXTENSIONS = ['vcf', 'csv', 'xlsx', 'xls'] as const;

export const TEMPLATE_FILE_NAME = 'zelvo-template.xlsx';

export const FIELD_CHOICES: readonly ColumnKind[] = [
  'first_name',
  'last_name',
  'full_name',
  'phone',
  'extension',
  'email',
  'organization',
  'note',
];

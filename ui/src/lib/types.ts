// The parts of the command records that the page reads.

export type ColumnKind =
  | 'first_name'
  | 'last_name'
  | 'full_name'
  | 'phone'
  | 'extension'
  | 'email'
  | 'organization'
  | 'note';

/** Column index as decimal text ("0" for the first column) to the field it fills. */
export type Mapping = Record<string, ColumnKind>;

export interface TableOptions {
  sheet: number;
  has_header: boolean | null;
}

export interface ContactPreview {
  name: string;
  phone: string;
  email: string;
  organization: string;
}

export interface SpreadsheetInspection {
  has_header: boolean;
  sheet: number;
  sheets: string[];
  headers: string[];
  preview_rows: string[][];
  total_rows: number;
  guessed_mapping: Mapping;
}

export interface VcfInspection {
  total: number;
  preview_contacts: ContactPreview[];
}

export interface InspectResponse {
  file_name: string;
  direction: string;
  suggested_name: string;
  size_exceeds_advisory: boolean;
  spreadsheet: SpreadsheetInspection | null;
  vcf: VcfInspection | null;
}

export interface Warning {
  kind: string;
  severity: string;
  count: number;
  example_rows: number[];
}

export interface DuplicateGroup {
  reason: string;
  value: string;
  rows: number[];
  contacts: ContactPreview[];
}

export interface AnalyzeResponse {
  analysis: { contacts_found: number; warnings: Warning[] };
  duplicates: {
    groups: DuplicateGroup[];
    total_groups: number;
    limited: boolean;
    exact_repeats: number;
  };
}

export interface SaveResult {
  saved_path: string;
  contact_count: number;
}

export type Step = 'select' | 'preview' | 'mapping' | 'check' | 'done';
export type VcfOutput = 'xlsx' | 'csv';

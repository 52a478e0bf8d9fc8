// Command answers shaped like the native side's, for the unit tests and the canned end-to-end bridge.
import type { AnalyzeResponse, InspectResponse, SaveResult } from '../lib/types';

export const csvInspection: InspectResponse = {
  file_name: 'contacts.csv',
  direction: 'spreadsheet_to_vcf',
  suggested_name: 'contacts.vcf',
  size_exceeds_advisory: false,
  spreadsheet: {
    has_header: true,
    sheet: 0,
    sheets: [],
    headers: ['Name', 'Phone', '', 'E-mail'],
    preview_rows: [
      ['Anna Petrova', '+7 900 123-45-67', '', 'anna@example.com'],
      ['Boris', '8 (912) 000-11-22', '  late note  ', ''],
      ['Anna Petrova', '+7 900 123-45-67', '', 'anna@example.com'],
    ],
    total_rows: 3,
    guessed_mapping: { '0': 'full_name', '1': 'phone', '3': 'email' },
  },
  vcf: null,
};

export const workbookInspection: InspectResponse = {
  file_name: 'people.xlsx',
  direction: 'spreadsheet_to_vcf',
  suggested_name: 'people.vcf',
  size_exceeds_advisory: true,
  spreadsheet: {
    has_header: true,
    sheet: 1,
    sheets: ['Staff', 'Clients'],
    headers: ['First name', 'Last name', 'Mobile'],
    preview_rows: [['Ivan', 'Sidorov', '+7 901 555-00-00']],
    total_rows: 1,
    guessed_mapping: { '0': 'first_name', '1': 'last_name', '2': 'phone' },
  },
  vcf: null,
};

export const emptySheetInspection: InspectResponse = {
  ...csvInspection,
  file_name: 'empty.csv',
  suggested_name: 'empty.vcf',
  spreadsheet: { ...csvInspection.spreadsheet!, preview_rows: [], total_rows: 0 },
};

export const vcardInspection: InspectResponse = {
  file_name: 'phone-book.vcf',
  direction: 'vcf_to_xlsx',
  suggested_name: 'phone-book.xlsx',
  size_exceeds_advisory: false,
  spreadsheet: null,
  vcf: {
    total: 2,
    preview_contacts: [
      { name: 'Anna Petrova', phone: '+79001234567', email: 'anna@example.com', organization: 'Acme' },
      { name: 'Boris', phone: '+79120001122', email: '', organization: '' },
    ],
  },
};

export const analysisWithFindings: AnalyzeResponse = {
  analysis: {
    contacts_found: 3,
    warnings: [
      { kind: 'missing_channel', severity: 'danger', count: 2, example_rows: [3, 7] },
      { kind: 'invalid_email', severity: 'warning', count: 1, example_rows: [5] },
      { kind: 'no_name_mapping', severity: 'info', count: 0, example_rows: [] },
    ],
  },
  duplicates: {
    groups: [
      {
        reason: 'phone',
        value: '+79001234567',
        rows: [2, 4],
        contacts: [
          { name: 'Anna Petrova', phone: '+79001234567', email: 'anna@example.com', organization: '' },
          { name: '', phone: '+79001234567', email: '', organization: '' },
        ],
      },
    ],
    total_groups: 25,
    limited: true,
    exact_repeats: 1,
  },
};

export const cleanAnalysis: AnalyzeResponse = {
  analysis: { contacts_found: 2, warnings: [] },
  duplicates: { groups: [], total_groups: 0, limited: false, exact_repeats: 0 },
};

export const repeatsOnlyAnalysis: AnalyzeResponse = {
  analysis: { contacts_found: 5, warnings: [] },
  duplicates: { groups: [], total_groups: 0, limited: false, exact_repeats: 2 },
};

export const savedVcf: SaveResult = { saved_path: '/home/user/contacts.vcf', contact_count: 3 };

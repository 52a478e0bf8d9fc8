import type { InspectResponse } from './types';

/** The header text, or "#" and the one-based number for a column without one. */
export function columnLabel(header: string, index: number): string {
  return header === '' ? `#${index + 1}` : header;
}

/** The first preview cell of the column that is not blank, as it stands. */
export function sampleValue(index: number, inspect: InspectResponse | null): string {
  const rows = inspect?.spreadsheet?.preview_rows ?? [];
  for (const row of rows) {
    const cell = row[index];
    if (typeof cell === 'string' && cell.trim() !== '') return cell;
  }
  return '';
}

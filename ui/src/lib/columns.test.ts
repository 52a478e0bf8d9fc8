import { describe, expect, test } from 'vitest';
import { columnLabel, sampleValue } from './columns';
import { csvInspection, vcardInspection } from '../test/fixtures';
import type { InspectResponse } from './types';

const withRows = (rows: string[][]): InspectResponse => ({
  ...csvInspection,
  spreadsheet: { ...csvInspection.spreadsheet!, preview_rows: rows },
});

describe('sampleValue', () => {
  const cases: { name: string; rows: string[][]; index: number; expected: string }[] = [
    { name: 'first row', rows: [['a', 'b']], index: 1, expected: 'b' },
    { name: 'blank cells above are skipped, blanks kept', rows: [['', ' '], ['', '\t'], ['x', '  late  ']], index: 1, expected: '  late  ' },
    { name: 'short rows above are skipped', rows: [['a'], ['b', 'c']], index: 1, expected: 'c' },
    { name: 'no non-blank cell', rows: [[' '], ['']], index: 0, expected: '' },
    { name: 'no rows', rows: [], index: 0, expected: '' },
    { name: 'past every row', rows: [['a']], index: 5, expected: '' },
  ];
  test.each(cases)('$name', ({ rows, index, expected }) => {
    expect(sampleValue(index, withRows(rows))).toBe(expected);
  });

  test('no spreadsheet inspection gives the empty text', () => {
    expect(sampleValue(0, vcardInspection)).toBe('');
    expect(sampleValue(0, null)).toBe('');
  });
});

test('columnLabel numbers a column without a header from one', () => {
  expect(columnLabel('', 2)).toBe('#3');
  expect(columnLabel(' ', 2)).toBe(' ');
  expect(columnLabel('Phone', 0)).toBe('Phone');
});

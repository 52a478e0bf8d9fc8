import { describe, expect, test } from 'vitest';
import { errorCodeOf, errorKeyFor } from './errors';

describe('errorCodeOf', () => {
  const cases: { name: string; rejection: unknown; expected: string }[] = [
    { name: 'a command error', rejection: { code: 'csv', message: 'bad quote' }, expected: 'csv' },
    { name: 'a code the page does not know', rejection: { code: 'brand_new' }, expected: 'brand_new' },
    { name: 'a host refusal text', rejection: 'unknown command inspect', expected: 'unknown' },
    { name: 'null (failed project site)', rejection: null, expected: 'unknown' },
    { name: 'undefined', rejection: undefined, expected: 'unknown' },
    { name: 'a number', rejection: 42, expected: 'unknown' },
    { name: 'an Error', rejection: new Error('boom'), expected: 'unknown' },
    { name: 'a code that is not text', rejection: { code: 5 }, expected: 'unknown' },
    { name: 'a null code', rejection: { code: null }, expected: 'unknown' },
    { name: 'an array', rejection: ['io'], expected: 'unknown' },
  ];
  test.each(cases)('$name', ({ rejection, expected }) => {
    expect(errorCodeOf(rejection)).toBe(expected);
  });
});

describe('errorKeyFor', () => {
  const own = [
    'io', 'csv', 'excel_read', 'excel_write', 'too_many_rows', 'too_many_contacts', 'vcf_line_too_long',
    'unsupported_format', 'empty_result', 'invalid_input', 'extension', 'unknown',
  ];
  test.each(own)('%s has its own text', (code) => {
    expect(errorKeyFor(code)).toBe(`errors.${code}`);
  });

  test.each(['brand_new', '', 'IO', 'toString', '__proto__', 'constructor'])('"%s" shows the unknown text', (code) => {
    expect(errorKeyFor(code)).toBe('errors.unknown');
  });
});

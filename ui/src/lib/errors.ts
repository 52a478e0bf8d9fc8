import { translations } from './dictionaries';

/** A command error's code; every other rejection (host refusals are plain texts) is "unknown". */
export function errorCodeOf(rejection: unknown): string {
  if (typeof rejection === 'object' && rejection !== null && 'code' in rejection) {
    const code = (rejection as { code: unknown }).code;
    if (typeof code === 'string') return code;
  }
  return 'unknown';
}

export function errorKeyFor(code: string): string {
  return Object.hasOwn(translations.ru.errors, code) ? `errors.${code}` : 'errors.unknown';
}

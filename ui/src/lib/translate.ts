import { translations } from './dictionaries';
import { locale } from './locale.svelte';

/** The text of a dotted key in the current language; the key itself when there is none. */
export function translate(key: string): string {
  let node: unknown = translations[locale.current];
  for (const part of key.split('.')) {
    if (typeof node !== 'object' || node === null || !Object.hasOwn(node, part)) return key;
    node = (node as Record<string, unknown>)[part];
  }
  return typeof node === 'string' ? node : key;
}

export function warningText(kind: string): string {
  return translate(`warnings.${kind}`);
}

export function duplicateReasonText(reason: string): string {
  return translate(`duplicates.${reason}`);
}

import ru from './i18n/ru.json';
import en from './i18n/en.json';
import type { LocaleCode } from './locale.svelte';

export type Dictionary = Record<string, Record<string, string>>;

export const translations: Record<LocaleCode, Dictionary> = { ru, en };

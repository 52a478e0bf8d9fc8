export const LOCALE_CODES = ['ru', 'en'] as const;
export type LocaleCode = (typeof LOCALE_CODES)[number];

export const LOCALE_STORAGE_KEY = 'zelvo.locale';

type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

// Looked up on every use: merely touching localStorage can throw in a locked-down web view.
function browserStorage(): StorageLike {
  return globalThis.localStorage;
}

export function readStoredLocale(storage: () => StorageLike = browserStorage): LocaleCode {
  try {
    const stored = storage().getItem(LOCALE_STORAGE_KEY);
    if (stored === 'ru' || stored === 'en') return stored;
  } catch {
    // unreadable storage means the default
  }
  return 'ru';
}

export class LocaleStore {
  current = $state<LocaleCode>(readStoredLocale());

  set(code: LocaleCode): void {
    this.current = code;
    try {
      browserStorage().setItem(LOCALE_STORAGE_KEY, code);
    } catch {
      // the switch holds for this run even when it cannot be kept
    }
  }
}

export const locale = new LocaleStore();

import { translate } from './translate';
import { locale } from './locale.svelte';
import { hostPresent, setWindowTitle } from './host';

/** Document title and language follow the locale; inside the host the window title does too. */
export function updateTitle(): void {
  const title = translate('app.title');
  document.title = title;
  document.documentElement.lang = locale.current;
  if (!hostPresent()) return;
  // a title that cannot be set is not worth a banner
  setWindowTitle(title).catch(() => {});
}

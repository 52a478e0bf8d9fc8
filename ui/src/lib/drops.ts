// Files dropped on the window arrive as host events, not as DOM drag events.
import { appState } from './state.svelte';
import { openFile } from './flows';
import { listen, type HostEvent, type Unlisten } from './host';

function droppedPaths(payload: unknown): string[] {
  const paths = (payload as { paths?: unknown } | null)?.paths;
  return Array.isArray(paths) ? paths.filter((path): path is string => typeof path === 'string') : [];
}

export function onDragEnter(): void {
  appState.dragActive = true;
}

export function onDragOver(): void {
  appState.dragActive = true;
}

export function onDragLeave(): void {
  appState.dragActive = false;
}

/** Only the first file counts, and only on the start screen while nothing else runs. */
export function onDragDrop(event: HostEvent): void {
  appState.dragActive = false;
  const [first] = droppedPaths(event.payload);
  if (first === undefined || appState.step !== 'select' || appState.busy) return;
  void openFile(first, null);
}

const DRAG_EVENTS: [string, (event: HostEvent) => void][] = [
  ['drag-enter', onDragEnter],
  ['drag-over', onDragOver],
  ['drag-drop', onDragDrop],
  ['drag-leave', onDragLeave],
];

/** Subscribes the four drag events one after another; the result releases them once all are made. */
export function subscribeDrops(): () => void {
  const made: Promise<Unlisten[]> = (async () => {
    const unlisteners: Unlisten[] = [];
    for (const [event, handler] of DRAG_EVENTS) {
      try {
        unlisteners.push(await listen(event, handler));
      } catch {
        break;
      }
    }
    return unlisteners;
  })();
  return () => {
    void made.then((unlisteners) => {
      for (const unlisten of unlisteners) unlisten().catch(() => {});
    });
  };
}

// The one door to the native host: the object its user script puts on window.

export interface HostEvent {
  event: string;
  id: number;
  payload: unknown;
}

export interface HostBridge {
  invoke(command: string, args?: object): Promise<unknown>;
  callback(fn: (event: HostEvent) => void): number;
  uncallback(handler: number): void;
  deliver(handler: number, event: HostEvent): void;
}

declare global {
  interface Window {
    __ZELVO_HOST__?: HostBridge;
  }
}

/** The page's window and web view are both labelled so by the host. */
export const WINDOW_LABEL = 'main';

const NO_HOST = 'the page is not running inside the Zelvo host';

function bridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__ZELVO_HOST__;
}

export function hostPresent(): boolean {
  return bridge() !== undefined;
}

export function invoke(command: string, args: object = {}): Promise<unknown> {
  const host = bridge();
  if (host === undefined) return Promise.reject(NO_HOST);
  try {
    return Promise.resolve(host.invoke(command, args));
  } catch (error) {
    return Promise.reject(error);
  }
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

function pathOrNull(answer: unknown): string | null {
  return typeof answer === 'string' ? answer : null;
}

export async function openDialog(options: {
  multiple: boolean;
  directory: boolean;
  filters: DialogFilter[];
}): Promise<string | null> {
  return pathOrNull(await invoke('host:dialog.open', { options }));
}

export async function saveDialog(options: {
  defaultPath: string;
  filters: DialogFilter[];
}): Promise<string | null> {
  return pathOrNull(await invoke('host:dialog.save', { options }));
}

export async function setWindowTitle(value: string): Promise<void> {
  await invoke('host:window.set_title', { label: WINDOW_LABEL, value });
}

export type Unlisten = () => Promise<void>;

/** Subscribes fn to a host event on the page's web view; the result releases it. */
export async function listen(event: string, fn: (event: HostEvent) => void): Promise<Unlisten> {
  const host = bridge();
  if (host === undefined) throw NO_HOST;
  const handler = host.callback(fn);
  let eventId: unknown;
  try {
    eventId = await invoke('host:event.listen', {
      event,
      target: { kind: 'webview', label: WINDOW_LABEL },
      handler,
    });
  } catch (error) {
    host.uncallback(handler);
    throw error;
  }
  return async () => {
    try {
      await invoke('host:event.unlisten', { event, eventId });
    } finally {
      host.uncallback(handler);
    }
  };
}

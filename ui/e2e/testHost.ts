// The host bridge the tests put into the page before its script runs. Host dialogs answer
// with paths the test queued; program commands go to the test server (and on to the native
// driver) unless the test gave a canned answer for them.

export type Canned = { resolve: unknown } | { reject: unknown } | { hold: true };

export interface TestHostConfig {
  /** Answers by command name, or by "command path" for one input file. */
  canned: Record<string, Canned>;
}

export interface SentCall {
  command: string;
  args: Record<string, unknown>;
}

declare global {
  interface Window {
    __zelvoTest: {
      calls: SentCall[];
      openAnswers: (string | null)[];
      saveAnswers: (string | null)[];
      canned: Record<string, Canned>;
      windowTitle: string | null;
      listeners: Record<string, { handler: number; id: number }>;
      emit(event: string, payload: unknown): void;
      releaseHeld(value: unknown): void;
    };
  }
}

/** Runs inside the page (serialised by Playwright), so it may use nothing from outside. */
export function installTestHost(config: TestHostConfig): void {
  const callbacks = new Map<number, (event: unknown) => void>();
  let nextHandler = 1;
  let nextEventId = 1;
  const held: ((value: unknown) => void)[] = [];
  const test: Window['__zelvoTest'] = {
    calls: [],
    openAnswers: [],
    saveAnswers: [],
    canned: config.canned,
    windowTitle: null,
    listeners: {},
    emit(event, payload) {
      const listener = test.listeners[event];
      if (listener) host.deliver(listener.handler, { event, id: listener.id, payload });
    },
    releaseHeld(value) {
      for (const resolve of held.splice(0)) resolve(value);
    },
  };

  async function hostCommand(command: string, args: Record<string, unknown>): Promise<unknown> {
    switch (command) {
      case 'host:dialog.open':
        return test.openAnswers.length ? test.openAnswers.shift() : null;
      case 'host:dialog.save':
        return test.saveAnswers.length ? test.saveAnswers.shift() : null;
      case 'host:window.set_title':
        test.windowTitle = args.value as string;
        return null;
      case 'host:event.listen': {
        const id = nextEventId++;
        test.listeners[args.event as string] = { handler: args.handler as number, id };
        return id;
      }
      case 'host:event.unlisten':
        delete test.listeners[args.event as string];
        return null;
      default:
        throw `host command ${command} is not allowed in window main`;
    }
  }

  async function programCommand(command: string, args: Record<string, unknown>): Promise<unknown> {
    const canned = test.canned[`${command} ${String(args.path)}`] ?? test.canned[command];
    if (canned) {
      if ('hold' in canned) return new Promise((resolve) => held.push(resolve));
      if ('reject' in canned) throw canned.reject;
      return canned.resolve;
    }
    const response = await fetch('/invoke', { method: 'POST', body: JSON.stringify({ command, args }) });
    const answer = (await response.json()) as { ok?: unknown; err?: unknown };
    if ('ok' in answer) return answer.ok;
    throw answer.err;
  }

  const host = {
    invoke(command: string, args?: object) {
      const plain = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>;
      test.calls.push({ command, args: plain });
      return command.startsWith('host:') ? hostCommand(command, plain) : programCommand(command, plain);
    },
    callback(fn: (event: unknown) => void) {
      const handler = nextHandler++;
      callbacks.set(handler, fn);
      return handler;
    },
    uncallback(handler: number) {
      callbacks.delete(handler);
    },
    deliver(handler: number, event: unknown) {
      callbacks.get(handler)?.(event);
    },
  };
  Object.defineProperty(window, '__ZELVO_HOST__', { value: Object.freeze(host) });
  Object.defineProperty(window, '__zelvoTest', { value: test });
}

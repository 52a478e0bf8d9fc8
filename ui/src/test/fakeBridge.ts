// A stand-in for the host's injected bridge: records what the page sends, answers as told.
import type { HostBridge, HostEvent } from '../lib/host';

export interface SentCall {
  command: string;
  args: Record<string, unknown>;
}

type Answer = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  calls: SentCall[];
  answers: Record<string, Answer>;
  sent(command: string): SentCall[];
  programCalls(): SentCall[];
  emit(event: string, payload: unknown): void;
  handlers(): number[];
}

const PROGRAM_COMMANDS = ['inspect_file', 'analyze_file', 'convert_and_save', 'save_template', 'open_project_site'];

/** Rejects as a failing command does. */
export function failWith(code: string): never {
  throw { code, message: `${code} happened` };
}

export function installFakeHost(answers: Record<string, Answer> = {}): FakeHost {
  const calls: SentCall[] = [];
  const callbacks = new Map<number, (event: HostEvent) => void>();
  const listeners = new Map<string, { handler: number; id: number }>();
  let nextHandler = 1;
  let nextEventId = 100;
  const fake: FakeHost = {
    calls,
    answers: {
      'host:event.listen': (args) => {
        const id = nextEventId++;
        listeners.set(args.event as string, { handler: args.handler as number, id });
        return id;
      },
      'host:event.unlisten': () => null,
      'host:window.set_title': () => null,
      ...answers,
    },
    sent: (command) => calls.filter((call) => call.command === command),
    programCalls: () => calls.filter((call) => PROGRAM_COMMANDS.includes(call.command)),
    emit(event, payload) {
      const listener = listeners.get(event);
      if (listener) bridge.deliver(listener.handler, { event, id: listener.id, payload });
    },
    handlers: () => [...callbacks.keys()],
  };
  const bridge: HostBridge = {
    invoke(command, args = {}) {
      // The real bridge posts JSON text, so the page's objects travel as plain data.
      const plain = JSON.parse(JSON.stringify(args)) as Record<string, unknown>;
      calls.push({ command, args: plain });
      const answer = fake.answers[command];
      if (!answer) return Promise.reject(`unknown command ${command}`);
      try {
        return Promise.resolve(answer(plain));
      } catch (error) {
        return Promise.reject(error);
      }
    },
    callback(fn) {
      const handler = nextHandler++;
      callbacks.set(handler, fn);
      return handler;
    },
    uncallback(handler) {
      callbacks.delete(handler);
    },
    deliver(handler, event) {
      callbacks.get(handler)?.(event);
    },
  };
  window.__ZELVO_HOST__ = bridge;
  return fake;
}

export function removeFakeHost(): void {
  delete window.__ZELVO_HOST__;
}

/** A promise the test settles by hand, to look at the state while a flow waits. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// A small stand-in for the host's asset scheme: serves the built page under the app's
// content security policy and passes the page's commands to the headless driver.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

export const UI_DIR = resolve(import.meta.dirname, '..');
export const DIST_DIR = join(UI_DIR, 'dist');
export const REPO_DIR = resolve(UI_DIR, '..');
export const INVOKE_PATH = process.env.ZELVO_INVOKE ?? join(REPO_DIR, 'build', 'zelvo-invoke');

const FILE_COMMANDS = new Set(['inspect_file', 'analyze_file', 'convert_and_save', 'save_template']);

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};

export type Answer = { ok: unknown } | { err: unknown };

/** Runs one command through the driver; its one line is "resolve JSON" or "reject JSON". */
export function runDriver(command: string, args: unknown): Promise<Answer> {
  if (!existsSync(INVOKE_PATH)) return Promise.resolve({ err: `unknown command ${command}` });
  return new Promise((done) => {
    execFile(INVOKE_PATH, [command, JSON.stringify(args)], { timeout: 20_000, maxBuffer: 64 << 20 }, (error, stdout) => {
      const line = stdout.trim();
      const match = /^(resolve|reject) (.*)$/s.exec(line);
      if (!match) {
        done({ err: `driver failed: ${error?.message ?? line}` });
        return;
      }
      let value: unknown;
      try {
        value = JSON.parse(match[2]);
      } catch {
        done({ err: `driver printed no JSON: ${line}` });
        return;
      }
      done(match[1] === 'resolve' ? { ok: value } : { err: value });
    });
  });
}

async function body(request: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  for await (const chunk of request) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks).toString('utf8');
}

export interface TestServer {
  url: string;
  close(): Promise<void>;
}

export async function startServer(): Promise<TestServer> {
  let origin = '';
  const policy = () =>
    `default-src 'self'; connect-src ipc: ${origin}; img-src 'self' data:; style-src 'self' 'unsafe-inline'`;

  const server = createServer(async (request: IncomingMessage, response: ServerResponse) => {
    const url = new URL(request.url ?? '/', origin);
    if (request.method === 'POST' && url.pathname === '/invoke') {
      let answer: Answer;
      try {
        const { command, args } = JSON.parse(await body(request)) as { command: string; args: unknown };
        answer = FILE_COMMANDS.has(command) ? await runDriver(command, args) : { err: `unknown command ${command}` };
      } catch (error) {
        answer = { err: String(error) };
      }
      response.writeHead(200, { 'content-type': 'application/json' });
      response.end(JSON.stringify(answer));
      return;
    }
    const relative = url.pathname === '/' ? 'index.html' : url.pathname.slice(1);
    const file = normalize(join(DIST_DIR, relative));
    if (!file.startsWith(DIST_DIR + '/') || !TYPES[extname(file)]) {
      response.writeHead(404).end();
      return;
    }
    try {
      const content = await readFile(file);
      response.writeHead(200, { 'content-type': TYPES[extname(file)], 'content-security-policy': policy() });
      response.end(content);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  origin = `http://127.0.0.1:${address.port}`;
  return {
    url: `${origin}/`,
    close: () => new Promise((closed) => server.close(() => closed())),
  };
}

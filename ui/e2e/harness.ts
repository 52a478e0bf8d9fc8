import { chromium, type Browser, type Page } from 'playwright-core';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect } from 'vitest';
import { DIST_DIR, REPO_DIR, startServer, type TestServer } from './server';
import { installTestHost, type Canned, type SentCall } from './testHost';

export const SCREENSHOT_DIR = join(REPO_DIR, 'build', 'screenshots');

export interface PageOptions {
  /** 'none' leaves the page outside the host. */
  host: 'none' | 'test';
  canned?: Record<string, Canned>;
  locale?: 'ru' | 'en';
  height?: number;
}

export interface Harness {
  open(options: PageOptions): Promise<TestPage>;
}

export interface TestPage {
  page: Page;
  /** Console errors and page exceptions, content-policy refusals included. */
  problems: string[];
  calls(command?: string): Promise<SentCall[]>;
  queueOpen(...paths: (string | null)[]): Promise<void>;
  queueSave(...paths: (string | null)[]): Promise<void>;
  can(answers: Record<string, Canned>): Promise<void>;
  emit(event: string, payload: unknown): Promise<void>;
  shot(name: string): Promise<void>;
}

/** One browser and one server per test file; a fresh context (fresh storage) per page. */
export function useHarness(): Harness {
  let browser: Browser;
  let server: TestServer;
  const pages: Page[] = [];

  beforeAll(async () => {
    if (!existsSync(join(DIST_DIR, 'index.html'))) throw new Error('ui/dist is missing: run npm run build first');
    server = await startServer();
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      headless: true,
      args: [
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    });
    mkdirSync(SCREENSHOT_DIR, { recursive: true });
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  return {
    async open(options) {
      const context = await browser.newContext({ viewport: { width: 900, height: options.height ?? 680 } });
      const page = await context.newPage();
      pages.push(page);
      const problems: string[] = [];
      page.on('console', (message) => {
        // the host has no favicon either; everything else counts
        if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) {
          problems.push(message.text());
        }
      });
      page.on('pageerror', (error) => problems.push(String(error)));
      if (options.locale) {
        await page.addInitScript((code) => localStorage.setItem('zelvo.locale', code), options.locale);
      }
      if (options.host === 'test') await page.addInitScript(installTestHost, { canned: options.canned ?? {} });
      await page.goto(server.url);
      await page.locator('main').waitFor();
      const testPage: TestPage = {
        page,
        problems,
        calls: (command) =>
          page.evaluate((name) => window.__zelvoTest.calls.filter((call) => !name || call.command === name), command),
        queueOpen: (...paths) => page.evaluate((list) => void window.__zelvoTest.openAnswers.push(...list), paths),
        queueSave: (...paths) => page.evaluate((list) => void window.__zelvoTest.saveAnswers.push(...list), paths),
        can: (answers) => page.evaluate((more) => void Object.assign(window.__zelvoTest.canned, more), answers),
        emit: (event, payload) => page.evaluate(([name, data]) => window.__zelvoTest.emit(name as string, data), [event, payload]),
        async shot(name) {
          await page.mouse.move(0, 0);
          await page.screenshot({ path: join(SCREENSHOT_DIR, `${name}.png`) });
        },
      };
      return testPage;
    },
  };
}

/** Nothing refused by the content security policy, no script error. */
export function expectClean(testPage: TestPage): void {
  expect(testPage.problems).toEqual([]);
}

/** The text of the first element the selector finds. */
export function text(view: TestPage, selector: string): Promise<string | null> {
  return view.page.locator(selector).first().textContent();
}

/** Chooses a file in the open dialog and waits for its preview. */
export async function openByDialog(view: TestPage, path: string): Promise<void> {
  await view.queueOpen(path);
  await view.page.locator('.dropzone .primary').click();
  await view.page.locator('.file-line').waitFor();
}

import { describe, expect, test } from 'vitest';
import { expectClean, useHarness } from './harness';

const harness = useHarness();

describe('outside the host', () => {
  test('the page renders, and every call shows the unknown-error text', async () => {
    const view = await harness.open({ host: 'none' });
    const { page } = view;
    await expect.poll(() => page.title()).toBe('Zelvo — конвертер контактов');
    expect(await page.locator('html').getAttribute('lang')).toBe('ru');
    expect(await page.locator('h2').textContent()).toBe('Конвертер контактов');

    await page.getByRole('button', { name: 'Выбрать файл' }).click();
    await expect.poll(() => page.locator('.error-banner span').textContent()).toBe('Неизвестная ошибка');
    await page.locator('.dismiss').click();
    expect(await page.locator('.error-banner').count()).toBe(0);

    await page.getByRole('button', { name: 'Сохранить шаблон Excel' }).click();
    await expect.poll(() => page.locator('.error-banner span').textContent()).toBe('Неизвестная ошибка');
    expect(await page.locator('.template').isEnabled()).toBe(true);

    await page.locator('.project').click();
    await expect
      .poll(() => page.locator('.error-banner span').textContent())
      .toBe('Не удалось открыть браузер. Адрес сайта zelvo.example.org');
    await page.locator('.site-link').click();
    expect(await page.locator('.error-banner').count()).toBe(1);
    expectClean(view);
  });
});

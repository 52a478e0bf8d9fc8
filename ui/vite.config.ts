import { defineConfig } from 'vitest/config';
import { svelte } from '@sveltejs/vite-plugin-svelte';

// The host serves exactly one page, one script and one style sheet under a strict
// content security policy: no inline script, no injected styles, no preload helper.
export default defineConfig(({ mode }) => ({
  plugins: [svelte({ emitCss: true })],
  // the unit tests mount components, so they need Svelte's browser build
  resolve: mode === 'test' ? { conditions: ['browser'] } : undefined,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
  test: {
    include: ['src/**/*.test.ts'],
    environment: 'jsdom',
  },
}));

import { defineConfig } from 'vitest/config';

// End-to-end: the built page in Debian's Chromium, served under the app's content policy.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 30_000,
    hookTimeout: 30_000,
    reporters: ['verbose'],
  },
});

// ESLint over every JavaScript file of the repository (the web_lint test; by hand:
// tests/web/node_modules/.bin/eslint -c tests/web/eslint.config.mjs from the repository's top).
// Four dialects: the page's module and its service worker (browser), the page's tools, servers,
// benchmarks and browser tests (Node, whose functions handed to a page run in the browser), and
// the Emscripten libraries linked into the module (browser, plus the names Emscripten's library
// scope gives them).
import js from '@eslint/js';
import globals from 'globals';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// What Emscripten's JavaScript library scope offers the functions linked into the module.
const emscriptenLibrary = {
  mergeInto: 'readonly', addToLibrary: 'readonly', LibraryManager: 'readonly',
  Module: 'readonly', FS: 'readonly', MEMFS: 'readonly',
  UTF8ToString: 'readonly', stringToUTF8: 'readonly', lengthBytesUTF8: 'readonly', stringToNewUTF8: 'readonly',
  HEAPU8: 'readonly', HEAP32: 'readonly', HEAPF64: 'readonly',
  _malloc: 'readonly', _free: 'readonly', callUserCallback: 'readonly', wasmTable: 'readonly',
  getWasmTableEntry: 'readonly',
  // The libraries' own shared objects, declared as `$name` entries.
  loStore: 'readonly',
};

export default [
  { basePath: repo },
  { ignores: ['**/node_modules/**', 'build/**', '**/build/**'] },
  js.configs.recommended,
  {
    // Faults the recommended set lets pass: an unused argument or caught error is allowed only
    // when it is named as such.
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
      'no-var': 'off',
      eqeqeq: ['error', 'always'],
    },
  },
  {
    files: ['web/page/**/*.js'],
    ignores: ['web/page/sw.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['web/page/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Drivers of a page: the functions they hand to page.evaluate run in the browser.
    files: ['tests/web/**/*.mjs', 'bench/web/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['engine/**/*.js', 'bridge/**/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...emscriptenLibrary } },
  },
];

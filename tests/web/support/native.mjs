// The native program, as the reference the page is held to: the screen the in-memory host leaves
// for the same keys, and the report plain-stream mode writes for the same answers.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { repoRoot } from './browser.mjs';

const nativeBuild = path.resolve(process.env.MIRVANE_NATIVE_BUILD ?? path.join(repoRoot, 'build/web-native'));
const screenTool = path.join(nativeBuild, 'tests/web/web_screen_after_keys');
const program = path.join(nativeBuild, 'app/mirvane');

function need(file) {
  if (!existsSync(file)) throw new Error(`${file} is missing: tests/web/run.sh builds it`);
  return file;
}

// keys as a US keyboard types them: "\r" Enter, "\b" Backspace.
export function screenAfterKeys(keys) {
  const run = spawnSync(need(screenTool), { input: Buffer.from(keys, 'latin1'), encoding: 'utf8' });
  assert.equal(run.status, 0, `the in-memory run failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

// The final screen as text, from the program reading its answers from a pipe: bytes.
export function nativeReport(input) {
  const run = spawnSync('setsid', [need(program)], {
    input: Buffer.isBuffer(input) ? input : Buffer.from(input, 'utf8'),
    env: { PATH: process.env.PATH, LANG: 'C.UTF-8', TERM: 'xterm-256color' },
    maxBuffer: 16 << 20,
  });
  assert.equal(run.status, 0, `the native program failed: ${run.stderr}`);
  return run.stdout;
}

// Every cell's glyph and colours and the cursor of the page's grid against the in-memory host's.
export function assertSameScreen(actual, expected, context = '') {
  assert.equal(actual.rows.length, expected.rows.length, `${context}rows on the grid`);
  assert.deepEqual(actual.rows, expected.rows, `${context}the grid's text`);
  const wrong = [];
  expected.attributes.forEach((cells, row) => {
    cells.forEach((attribute, column) => {
      const fg = actual.foreground[row][column];
      const bg = actual.background[row][column];
      if (fg !== (attribute & 15) || bg !== (attribute >> 4)) {
        wrong.push(`row ${row + 1} column ${column + 1}: fg-${fg} bg-${bg}, expected fg-${attribute & 15} bg-${attribute >> 4}`);
      }
    });
  });
  assert.deepEqual(wrong.slice(0, 10), [], `${context}cells in the wrong colours (${wrong.length})`);
  assert.ok(actual.cursor, `${context}no #cursor`);
  assert.equal(actual.cursor.visible, expected.cursor.visible, `${context}cursor visibility`);
  assert.equal(actual.cursor.size, expected.cursor.size, `${context}cursor size`);
  if (expected.cursor.visible) {
    assert.deepEqual([actual.cursor.row, actual.cursor.column], [expected.cursor.row, expected.cursor.column],
      `${context}cursor position`);
  }
}

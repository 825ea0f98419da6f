// How the grid is drawn: only the rows that changed, once before each wait; the console's palette
// with the prompts' dark grey readable; the cursor on its cell, as tall as its size says.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions } from './support/browser.mjs';

// Notes, per batch of DOM changes, which rows of the grid were touched and how often.
function watchRows() {
  window.touchedRows = [];
  new MutationObserver((records) => {
    for (const record of records) {
      const row = (record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement)
        ?.closest('#grid > .row');
      if (row) window.touchedRows.push(Number(row.dataset.row));
    }
  }).observe(document.getElementById('grid'), { subtree: true, childList: true, characterData: true, attributes: true });
}

const touched = (mirvane) => mirvane.evaluate(() => window.touchedRows.splice(0));
const changedRows = (before, after) =>
  after.rows.flatMap((row, i) => (row !== before.rows[i] || String(after.foreground[i]) !== String(before.foreground[i]) ? [i + 1] : []));

test('only the rows that changed are drawn, each once before a wait, never cell by cell', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  await mirvane.evaluate(watchRows);
  const steps = [
    { what: 'a typed character', act: () => mirvane.page.keyboard.type('M'), until: () => mirvane.waitForCursor(8, 55) },
    { what: 'Enter', act: () => mirvane.page.keyboard.press('Enter'), until: () => mirvane.waitForQuestion(questions[1]) },
    // Twenty characters in one paste come without a wait between them: the row is drawn once.
    { what: 'a paste', act: () => mirvane.paste('12345678901234567890'), until: () => mirvane.waitForCursor(10, 74) },
  ];
  for (const { what, act, until } of steps) {
    const before = await mirvane.screen();
    await act();
    const after = await until();
    const rows = await touched(mirvane);
    const expected = changedRows(before, after);
    assert.ok(expected.length > 0, what);
    assert.deepEqual([...new Set(rows)].sort((a, b) => a - b), expected, `${what}: rows drawn`);
    // One change per row drawn: the row's runs replaced at once, not cell by cell.
    for (const row of expected) {
      assert.equal(rows.filter((r) => r === row).length, 1, `${what}: the times row ${row} was drawn`);
    }
  }
});

// The Windows console's sixteen colours, but for the dark grey.
const palette = ['#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
  '#767676', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff'];

test('the palette, and the prompts readable: dark grey on bright white at 4.5:1 or more', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  const colours = await mirvane.evaluate(() => {
    const probe = document.createElement('span');
    document.getElementById('grid').append(probe);
    const hex = (rgb) => `#${rgb.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('')}`;
    const result = [];
    for (let n = 0; n < 16; n += 1) {
      probe.className = `fg-${n} bg-${n}`;
      const style = getComputedStyle(probe);
      result.push([hex(style.color), hex(style.backgroundColor)]);
    }
    probe.remove();
    return result;
  });
  assert.deepEqual(colours, palette.map((colour) => [colour, colour]));

  // The colours the prompt's run is shown in, as a reader sees them.
  const prompt = await mirvane.evaluate(() => {
    const row = document.querySelector('#grid > .row[data-row="8"]');
    const run = [...row.querySelectorAll('*')].find((element) => element.textContent.includes('Distances'));
    const style = getComputedStyle(run);
    return [style.color, style.backgroundColor];
  });
  const luminance = (rgb) => {
    const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((n) => {
      const c = Number(n) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [fg, bg] = prompt.map(luminance);
  const contrast = (Math.max(fg, bg) + 0.05) / (Math.min(fg, bg) + 0.05);
  assert.ok(contrast >= 4.5, `the prompt's contrast is ${contrast.toFixed(2)}:1 (${prompt.join(' on ')})`);
});

test('the cursor sits on its cell, as tall as its size, at the foot of the cell', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  for (const [typed, column] of [['', 54], ['M', 55]]) {
    if (typed) await mirvane.page.keyboard.type(typed);
    const s = await mirvane.waitForCursor(8, column);
    const geometry = await mirvane.evaluate(() => {
      const cursor = document.getElementById('cursor');
      const row = document.querySelector(`#grid > .row[data-row="${cursor.dataset.row}"]`).getBoundingClientRect();
      const box = cursor.getBoundingClientRect();
      return { row: { left: row.left, top: row.top, width: row.width, height: row.height },
        box: { left: box.left, top: box.top, width: box.width, height: box.height } };
    });
    const cell = geometry.row.width / 80;
    const { box, row } = geometry;
    const near = (a, b) => Math.abs(a - b) <= 1;
    assert.ok(near(box.left, row.left + (column - 1) * cell), `cursor x ${box.left}, cell x ${row.left + (column - 1) * cell}`);
    assert.ok(box.width <= cell + 1 && box.width > 0, `cursor ${box.width} px wide, cell ${cell}`);
    assert.ok(near(box.top + box.height, row.top + row.height), 'the cursor is not at the foot of its cell');
    assert.ok(near(box.height, (row.height * s.cursor.size) / 100), `cursor ${box.height} px tall, ${s.cursor.size}% of ${row.height}`);
  }
});

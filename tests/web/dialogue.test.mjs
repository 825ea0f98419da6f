// The whole dialogue typed on the page's keyboard, in metres and in feet, from the disk and from a
// web server: every cell, colour and the cursor against the in-memory host, and the end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, closingLine, questions } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

const runs = [
  { units: 'M', answers: ['3', '3', '', '2', '', '', '', ''], delays: ['0.00', '0.00', '2.91', '8.72', '8.72'] },
  { units: 'f', answers: ['10', '11.5', '1', '7', '', '15', '14', '2.5'] },
];
const keysOf = (run) => `${run.units}\r${run.answers.map((answer) => `${answer}\r`).join('')}`;

for (const origin of ['file', 'http']) {
  for (const run of runs) {
    test(`the whole dialogue from ${origin}, answering ${run.units}`, async (t) => {
      const mirvane = await Mirvane.open(t, { origin });
      const start = await mirvane.started();
      assertSameScreen(start, screenAfterKeys(''), 'the start screen: ');
      assert.equal(await mirvane.page.title(), 'Mirvane');

      const final = await mirvane.runDialogue(run.units, run.answers);
      const expected = screenAfterKeys(keysOf(run));
      assert.equal(expected.ended, false);
      assertSameScreen(final, expected, 'the final wait: ');
      if (run.delays) {
        run.delays.forEach((delay, i) => assert.equal(final.rows[22 + i].slice(26).trimEnd(), `${delay} ms`));
      }

      // The grid as text: 32 rows of 80 cells, each a line.
      assert.deepEqual(final.rowNumbers, Array.from({ length: 32 }, (_, i) => String(i + 1)));
      const lines = final.innerText.replace(/\u00a0/g, ' ').replace(/\n$/, '').split('\n');
      assert.deepEqual(lines, final.rows, "the grid's innerText");
      assert.ok(lines.every((line) => line.length === 80));

      // The final key ends the program; its screen stays, and the page offers to start again.
      assert.equal(await mirvane.page.isVisible('#start-again'), false, 'start again offered before the end');
      await mirvane.page.keyboard.press('q');
      const ended = await mirvane.waitForState('ended');
      assertSameScreen(ended, screenAfterKeys(`${keysOf(run)}q`), 'after the final key: ');
      assert.equal(ended.rows[30].trimEnd(), `   ${closingLine}`);
      await mirvane.page.waitForSelector('#start-again', { state: 'visible' });

      assert.deepEqual(await mirvane.hooks(), { beeps: 0, lastError: null });
      assert.deepEqual(mirvane.errors, []);
      // Nothing fetched but the page itself.
      const own = mirvane.url.split('#')[0];
      assert.deepEqual(mirvane.requests.filter((url) => url.split('#')[0] !== own && !/^(data|blob):/.test(url)), []);
      if (mirvane.server) assert.deepEqual(mirvane.server.requests, ['/mirvane.html']);
    });
  }
}

test('the questions come one by one, each on its own row with the cursor at column 54', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  const rows = [8, 10, 11, 12, 14, 15, 17, 18, 19];
  for (let i = 0; i < questions.length; i += 1) {
    const s = await mirvane.waitForCursor(rows[i], 54);
    assert.equal(s.rows[rows[i] - 1].trimEnd(), `   ${questions[i]}`);
    // No question is shown before its turn.
    for (const later of questions.slice(i + 1)) assert.ok(!s.rows.some((r) => r.includes(later)), later);
    await mirvane.page.keyboard.press(i === 0 ? 'm' : 'Enter');
    if (i === 0) await mirvane.page.keyboard.press('Enter');
  }
  await mirvane.waitForFinalWait();
});

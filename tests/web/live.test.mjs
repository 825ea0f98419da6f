// The live region a screen reader announces: each question as the cursor comes to it, the five
// delays at the end, the rows that changed and not the whole screen again; the echo of typed
// characters left to the screen reader.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, closingLine, questions } from './support/browser.mjs';

const collapse = (text) => (text ?? '').replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();

async function waitForLive(mirvane, expected, what) {
  let last;
  try {
    return await mirvane.until(async () => {
      last = collapse(await mirvane.live());
      return expected.every((text) => last.includes(collapse(text))) && last;
    }, what);
  } catch (error) {
    error.message += `\n---- live region ----\n${last}`;
    throw error;
  }
}

test('the live region: each question, then the five delays', async (t) => {
  const mirvane = await Mirvane.open(t);
  const page = mirvane.page;
  await mirvane.started();
  assert.equal(await page.getAttribute('#live', 'aria-live'), 'polite');
  await waitForLive(mirvane, ['Mirvane v1', questions[0]], 'the start screen announced');

  // The echo of a typed character is not announced.
  const before = collapse(await mirvane.live());
  await page.keyboard.type('M');
  await mirvane.waitForRow(8, '   Distances in feet or metres [F/M]?                M');
  assert.equal(collapse(await mirvane.live()), before, 'the echo was announced');

  const answers = ['3', '3', '', '2', '', '', '', ''];
  await page.keyboard.press('Enter');
  for (let i = 1; i < questions.length; i += 1) {
    const heard = await waitForLive(mirvane, [questions[i]], `question ${i + 1} announced`);
    // Only what changed since the last announcement: not the title again.
    assert.ok(!heard.includes('Mirvane v1'), `the title announced again with question ${i + 1}: ${heard}`);
    await mirvane.answer(answers[i - 1]);
  }
  const delays = ['Left front delay 0.00 ms', 'Right front delay 0.00 ms', 'Centre front delay 2.91 ms',
    'Left surround delay 8.72 ms', 'Right surround delay 8.72 ms'];
  const heard = await waitForLive(mirvane, [...delays, closingLine], 'the delays announced');
  // In the order of the screen.
  const at = delays.map((delay) => heard.indexOf(delay));
  assert.deepEqual([...at].sort((a, b) => a - b), at);
  assert.ok(!heard.includes(questions[0]), `the form announced again: ${heard}`);
});

test('the error box is a dialog a screen reader finds by its role and name', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  await mirvane.page.keyboard.type('x');
  await mirvane.page.keyboard.press('Enter');
  const dialog = mirvane.page.getByRole('dialog');
  await dialog.waitFor();
  assert.match(await dialog.innerText(), /You must respond either F or M/);
  assert.match(await dialog.innerText(), /ERROR/);
  assert.equal(await mirvane.page.getByRole('button', { name: 'OK' }).isVisible(), true);
});

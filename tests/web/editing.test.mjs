// The line editor through the page's keys: Backspace, answers that wrap and scroll, keys it
// ignores, characters of other layouts. Each case's screen (cells, colours, cursor) is held to the
// in-memory host's for the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

// Steps: text is typed key by key; { press } is one key (with modifiers, as Playwright names them);
// { cdp } is a key as the DevTools protocol sends it, for what a US keyboard cannot type.
const a27 = 'a'.repeat(27);
const cases = [
  { name: 'Backspace inside an answer', steps: ['M', { press: 'Enter' }, '345', { press: 'Backspace' }, { press: 'Backspace' }],
    keys: 'M\r345\b\b' },
  { name: 'Backspace on an empty answer', steps: ['M', { press: 'Enter' }, { press: 'Backspace' }, { press: 'Backspace' }, '2'],
    keys: 'M\r\b\b2' },
  { name: 'a wrap to the next row', steps: ['M', { press: 'Enter' }, `${a27}b`], keys: `M\r${a27}b` },
  { name: 'Backspace back across the wrap', steps: ['M', { press: 'Enter' }, `${a27}b`, { press: 'Backspace' }, { press: 'Backspace' }],
    keys: `M\r${a27}b\b\b` },
  { name: 'an answer past the last row scrolls the screen', steps: ['M', { press: 'Enter' }, '12345678'.repeat(230)],
    keys: `M\r${'12345678'.repeat(230)}` },
  { name: 'keys the line editor ignores', keys: 'M\r5',
    steps: ['M', { press: 'Enter' }, ...['F1', 'ArrowLeft', 'ArrowUp', 'Home', 'End', 'Delete', 'Insert', 'PageDown',
      'Escape', 'Control+c', 'Control+j', 'Shift', 'Control', 'Alt', 'NumLock', 'CapsLock', 'CapsLock'].map((press) => ({ press })), '5'] },
  { name: 'Ctrl+letters as the console reads them', keys: 'M\r1\x01\x152',
    steps: ['M', { press: 'Enter' }, '1', { press: 'Control+a' }, { press: 'Control+u' }, '2'] },
  // Alt with a letter key types nothing, though the key carries a character (as AltGr, which
  // Windows reports as Ctrl and Alt, does on a German layout's Q: "@"); with another key it types
  // the key's character.
  { name: 'Alt and AltGr with a letter key type nothing; Alt with a digit types the digit', keys: 'M\r17',
    steps: ['M', { press: 'Enter' }, '1',
      { cdp: { key: '@', code: 'KeyQ', text: '@', unmodifiedText: 'q', windowsVirtualKeyCode: 81, modifiers: 3 } },
      { cdp: { key: 'x', code: 'KeyX', text: 'x', unmodifiedText: 'x', windowsVirtualKeyCode: 88, modifiers: 1 } },
      { cdp: { key: '7', code: 'Digit7', text: '7', unmodifiedText: '7', windowsVirtualKeyCode: 55, modifiers: 1 } }] },
  { name: 'a letter outside ASCII from a French layout', keys: 'M\r\x82\x85',
    steps: ['M', { press: 'Enter' },
      { cdp: { key: 'é', code: 'Digit2', text: 'é', unmodifiedText: 'é', windowsVirtualKeyCode: 50 } },
      { cdp: { key: 'à', code: 'Digit0', text: 'à', unmodifiedText: 'à', windowsVirtualKeyCode: 48 } }] },
];

async function play(mirvane, steps) {
  let cdp;
  for (const step of steps) {
    if (typeof step === 'string') {
      await mirvane.page.keyboard.type(step);
    } else if (step.press) {
      await mirvane.page.keyboard.press(step.press);
    } else {
      cdp ??= await mirvane.context.newCDPSession(mirvane.page);
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...step.cdp });
      const { text, unmodifiedText, ...up } = step.cdp;
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...up });
    }
  }
}

for (const { name, steps, keys } of cases) {
  test(name, async (t) => {
    const mirvane = await Mirvane.open(t);
    await mirvane.started();
    await play(mirvane, steps);
    const expected = screenAfterKeys(keys);
    // The last step shows once the cursor has come to where it leaves it.
    await mirvane.waitForCursor(expected.cursor.row, expected.cursor.column);
    await mirvane.until((s) => s.rows.join('\n') === expected.rows.join('\n') && s, 'the rows of the in-memory host');
    assertSameScreen(await mirvane.screen(), expected);
    assert.deepEqual(mirvane.errors, []);
    assert.equal((await mirvane.hooks()).lastError, null);
  });
}

test('Tab leaves the grid and changes nothing; a click on the grid brings typing back', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  assert.equal(await mirvane.evaluate(() => document.activeElement?.id), 'keyboard', 'typing goes to #keyboard');
  assert.equal(await mirvane.page.getAttribute('#grid', 'aria-label'), 'Mirvane screen');
  await mirvane.page.keyboard.type('M');
  await mirvane.page.keyboard.press('Tab');
  assert.notEqual(await mirvane.evaluate(() => document.activeElement?.id), 'keyboard');
  await mirvane.page.click('#grid');
  assert.equal(await mirvane.evaluate(() => document.activeElement?.id), 'keyboard');
  await mirvane.page.keyboard.type('x');
  const expected = screenAfterKeys('Mx');
  await mirvane.waitForCursor(expected.cursor.row, expected.cursor.column);
  assertSameScreen(await mirvane.screen(), expected);
});

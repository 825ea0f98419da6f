// A phone: a small touch screen, characters that come without key events (an on-screen keyboard,
// an input method's composition), the buttons for the keys a phone keyboard lacks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { devices } from 'playwright-core';
import { Mirvane, questions } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

const { defaultBrowserType, ...phone } = devices['Pixel 7'];

// Where the grid and the cursor are against the visual viewport, and whether the page scrolls
// sideways.
function layout() {
  const viewport = window.visualViewport;
  const grid = document.getElementById('grid').getBoundingClientRect();
  const cursor = document.getElementById('cursor').getBoundingClientRect();
  const top = viewport.offsetTop;
  return {
    sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
    gridInside: grid.left >= -0.5 && grid.right <= viewport.width + 0.5 && grid.width > 0,
    cursorInView: cursor.top >= top - 0.5 && cursor.bottom <= top + viewport.height + 0.5,
  };
}

test('a phone through the whole dialogue: taps, text without key events, composition', async (t) => {
  const mirvane = await Mirvane.open(t, { contextOptions: phone });
  const page = mirvane.page;
  await mirvane.started();
  assert.deepEqual(await page.evaluate(layout), { sideways: false, gridInside: true, cursorInView: true });

  // A tap on the grid gives the hidden text area the focus, which brings the on-screen keyboard.
  await page.evaluate(() => document.activeElement?.blur());
  await page.tap('#grid');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'keyboard');

  const cdp = await mirvane.context.newCDPSession(page);
  const enterButton = () => page.tap('#key-enter');
  // Each answer by a different way a phone gives text; Enter by the button or the keyboard's key.
  await page.keyboard.insertText('M');
  await enterButton();
  await mirvane.waitForQuestion(questions[1]);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'keyboard', 'the button kept the focus');

  // An input method composes "12" a character at a time, then commits it: the answer is "12" once.
  await cdp.send('Input.imeSetComposition', { text: '1', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.imeSetComposition', { text: '12', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.insertText', { text: '12' });
  await enterButton();
  await mirvane.waitForQuestion(questions[2]);

  // Typed, corrected with Backspace.
  await page.keyboard.insertText('39');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await mirvane.waitForQuestion(questions[3]);

  // A composition abandoned leaves nothing; the next commits.
  await cdp.send('Input.imeSetComposition', { text: '9', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
  await cdp.send('Input.imeSetComposition', { text: '0.5', selectionStart: 3, selectionEnd: 3 });
  await cdp.send('Input.insertText', { text: '0.5' });
  await enterButton();
  await mirvane.waitForQuestion(questions[4]);

  for (const [i, answer] of ['2', '', '4', '', '1'].entries()) {
    if (answer) await page.keyboard.insertText(answer);
    await enterButton();
    if (i < 4) await mirvane.waitForQuestion(questions[i + 5]);
  }
  const final = await mirvane.waitForFinalWait();
  assertSameScreen(final, screenAfterKeys('M\r12\r3\r0.5\r2\r\r4\r\r1\r'));
  assert.deepEqual(await page.evaluate(layout), { sideways: false, gridInside: true, cursorInView: true });

  await page.tap('#key-esc');
  await mirvane.waitForState('ended');
  assert.deepEqual(mirvane.errors, []);
  assert.equal((await mirvane.hooks()).lastError, null);
});

test('with the on-screen keyboard up, the cursor row stays in view', async (t) => {
  const mirvane = await Mirvane.open(t, { contextOptions: phone });
  const page = mirvane.page;
  await mirvane.started();
  await page.tap('#grid');
  // Answers down to the last question, low on the screen.
  await page.keyboard.insertText('M');
  await page.tap('#key-enter');
  for (let i = 1; i < 8; i += 1) {
    await mirvane.waitForQuestion(questions[i]);
    await page.tap('#key-enter');
  }
  await mirvane.waitForQuestion(questions[8]);
  // The keyboard takes the lower part of the screen: what is left of the viewport is short.
  await page.setViewportSize({ width: phone.viewport.width, height: 300 });
  await page.keyboard.insertText('7');
  await mirvane.waitForCursor(19, 55);
  await mirvane.until(async () => (await page.evaluate(layout)).cursorInView, 'the cursor in view').catch(async (error) => {
    error.message += `\n${JSON.stringify(await page.evaluate(layout))}`;
    throw error;
  });
  assert.deepEqual(await page.evaluate(layout), { sideways: false, gridInside: true, cursorInView: true });
});

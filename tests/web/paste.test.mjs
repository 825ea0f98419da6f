// A paste is its characters typed in order, line ends Enter, and the page answers the user while a
// long one is being typed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions, until } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

const clipboard = { contextOptions: { permissions: ['clipboard-read', 'clipboard-write'] } };

// Numbers counted up never repeat a stretch of text, so a row lost, doubled or out of order shows.
function countingText(length) {
  let text = '';
  for (let n = 0; text.length < length; n += 1) text += `${n}.`;
  return text.slice(0, length);
}

test('Ctrl+V pastes: every character in order, the line end an Enter', async (t) => {
  const mirvane = await Mirvane.open(t, clipboard);
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  const text = countingText(3000);
  await mirvane.pasteWithKeys(`${text}\n`);
  // The answer took the screen's last rows and the next question came below it.
  const expected = screenAfterKeys(`M\r${text}\r`);
  assertSameScreen(await mirvane.waitForScreen(expected), expected);
});

test('a click during a 100 KB paste takes effect before the paste ends', async (t) => {
  const mirvane = await Mirvane.open(t, clipboard);
  const page = mirvane.page;
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  const text = countingText(100 * 1024);
  // Once the paste shows on the grid, the page's next turn clicks Copy link and notes whether the
  // paste had ended. A page that took the paste in one go gets no turn before its end. Noted in
  // the click's own task: a look from outside, however quick, could come after the end on a fast
  // machine. The turns are messages, which the browser runs in the order posted, between the
  // program's own.
  await page.evaluate(() => {
    const grid = document.getElementById('grid');
    let before = null;  // the grid as the paste came
    const turns = new MessageChannel();
    turns.port1.onmessage = () => {
      if (grid.textContent === before) {
        turns.port2.postMessage(0);
        return;
      }
      window.pasteDoneAtClick = grid.textContent.includes('right speaker?');
      document.getElementById('copy-link').click();
    };
    document.getElementById('keyboard').addEventListener('paste', () => {
      before = grid.textContent;
      turns.port2.postMessage(0);
    }, { once: true });
  });
  await mirvane.pasteWithKeys(`${text}\n`);
  // The click took effect (the link in the clipboard) while the paste was still being typed.
  const seen = await until(() => page.evaluate(async (pasted) => {
    const copied = await navigator.clipboard.readText();
    return copied !== `${pasted}\n` && { copied, done: window.pasteDoneAtClick };
  }, text), 'the link copied by the click');
  assert.ok(seen.copied.startsWith(mirvane.url), seen.copied);
  assert.equal(seen.done, false, 'the paste had ended before the click took effect');

  // The paste goes on to its end, whole.
  const expected = screenAfterKeys(`M\r${text}\r`);
  assertSameScreen(await mirvane.waitForScreen(expected, 300000), expected);
  assert.deepEqual(mirvane.errors, []);
});

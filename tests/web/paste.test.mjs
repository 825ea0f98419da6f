// A paste is its characters typed in order, line ends Enter, and the page answers the user while a
// long one is being typed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions } from './support/browser.mjs';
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
  const s = await mirvane.waitForQuestion(questions[2]);
  assertSameScreen(s, screenAfterKeys(`M\r${text}\r`));
});

test('a click during a 100 KB paste takes effect before the paste ends', async (t) => {
  const mirvane = await Mirvane.open(t, clipboard);
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  const text = countingText(100 * 1024);
  await mirvane.evaluate(() => navigator.clipboard.writeText(''));
  await mirvane.pasteWithKeys(`${text}\n`);
  await mirvane.page.click('#copy-link');
  // The click's effect (the link in the clipboard) is there while the paste is still being typed:
  // the question after the pasted answer has not come yet.
  const seen = await mirvane.page.waitForFunction(async () => {
    const link = await navigator.clipboard.readText();
    const done = document.getElementById('grid').textContent.includes('right speaker?');
    return link !== '' && { link, done };
  }).then((handle) => handle.jsonValue());
  assert.equal(seen.done, false, 'the paste had ended before the click took effect');
  assert.ok(seen.link.startsWith(mirvane.url), seen.link);

  // The paste goes on to its end, whole.
  const s = await mirvane.waitForQuestion(questions[2], 300000);
  assertSameScreen(s, screenAfterKeys(`M\r${text}\r`));
  assert.deepEqual(mirvane.errors, []);
});

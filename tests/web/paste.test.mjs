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
  const button = await page.locator('#copy-link').boundingBox();
  const [x, y] = [button.x + button.width / 2, button.y + button.height / 2];
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), `${text}\n`);
  await page.focus('#keyboard');
  // Ctrl+V and the click are sent together, as a user's would come: the click reaches the page
  // while the paste is being typed.
  const cdp = await mirvane.context.newCDPSession(page);
  const key = { modifiers: 2, key: 'v', code: 'KeyV', windowsVirtualKeyCode: 86 };
  const mouse = { x, y, button: 'left', clickCount: 1 };
  await Promise.all([
    cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key }),
    cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key }),
    cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...mouse }),
    cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...mouse }),
  ]);
  // The click's effect (the link in the clipboard) is there while the paste is still being typed:
  // the question after the pasted answer has not come yet.
  const seen = await page.waitForFunction((pasted) => navigator.clipboard.readText().then((copied) => {
    const done = document.getElementById('grid').textContent.includes('right speaker?');
    return copied !== `${pasted}\n` && { copied, done };
  }), text, { polling: 1 }).then((handle) => handle.jsonValue());
  assert.ok(seen.copied.startsWith(mirvane.url), seen.copied);
  assert.equal(seen.done, false, 'the paste had ended before the click took effect');

  // The paste goes on to its end, whole.
  const expected = screenAfterKeys(`M\r${text}\r`);
  assertSameScreen(await mirvane.waitForScreen(expected, 300000), expected);
  assert.deepEqual(mirvane.errors, []);
});

// A refused units answer: the beep, the page's own modal dialog with the caption and the message,
// the keys it takes while it is up, and the question asked again once it is dismissed, with no
// second box from the key that dismissed it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

const message = 'You must respond either F or M';

async function refuse(mirvane, answer) {
  await mirvane.page.keyboard.type(answer);
  await mirvane.page.keyboard.press('Enter');
  await mirvane.page.waitForSelector('#message-box[open]');
}

const dismissals = [
  { how: 'Enter', dismiss: (page) => page.keyboard.press('Enter') },
  { how: 'Space', dismiss: (page) => page.keyboard.press(' ') },
  { how: 'Escape', dismiss: (page) => page.keyboard.press('Escape') },
  { how: 'a click on OK', dismiss: (page) => page.click('#message-ok') },
];

for (const { how, dismiss } of dismissals) {
  test(`a refused units answer, the box dismissed by ${how}`, async (t) => {
    const mirvane = await Mirvane.open(t);
    await mirvane.started();
    await refuse(mirvane, 'feet');
    const box = await mirvane.messageBox();
    assert.equal(box.caption.trim(), 'ERROR');
    assert.match(box.caption, /^ {2}ERROR/, 'the caption as the program gives it');
    assert.equal(box.text.trim(), message);
    assert.equal(await mirvane.page.evaluate(() => document.getElementById('message-box').matches(':modal')), true,
      'the box is modal');
    // The beep came before the box, and did not throw, though nothing on the page was touched
    // but the keyboard.
    assert.deepEqual(await mirvane.hooks(), { beeps: 1, lastError: null });

    // Keys other than the dismissing ones go to the box and are lost: none reaches the answer.
    await mirvane.page.keyboard.type('q7');
    await mirvane.page.keyboard.press('Backspace');
    assert.equal((await mirvane.messageBox()).open, true, 'a key that does not dismiss the box closed it');

    await dismiss(mirvane.page);
    await mirvane.page.waitForSelector('#message-box:not([open])', { state: 'attached' });
    // The question again, its answer empty, on a fresh start screen.
    const asked = await mirvane.waitForQuestion(questions[0]);
    assertSameScreen(asked, screenAfterKeys('feet\r'), 'the question asked again: ');
    // The dismissing key never reached the dialogue: had it, an empty answer would be refused
    // before the M below is taken, with a second beep and box.
    await mirvane.page.keyboard.type('M');
    await mirvane.waitForRow(8, '   Distances in feet or metres [F/M]?                M');
    assert.equal((await mirvane.messageBox()).open, false, 'a second box');
    assert.deepEqual(await mirvane.hooks(), { beeps: 1, lastError: null });
    await mirvane.answer('', questions[1]);
    assert.deepEqual(mirvane.errors, []);
  });
}

test('the box again and again: each refusal one beep and one box', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  const refused = ['', ' F', 'FM', 'mm', '0'];
  for (const [i, answer] of refused.entries()) {
    await refuse(mirvane, answer);
    assert.deepEqual(await mirvane.hooks(), { beeps: i + 1, lastError: null }, `after [${answer}]`);
    await mirvane.page.keyboard.press('Enter');
    await mirvane.page.waitForSelector('#message-box:not([open])', { state: 'attached' });
    await mirvane.waitForQuestion(questions[0]);
  }
  await mirvane.answer('F', questions[1]);
  assert.equal((await mirvane.screen()).rows[7].slice(53).trimEnd(), 'F');
});

// Whether the page had been touched when each tone was started.
function noteActivationAtTones() {
  window.activationAtTones = [];
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.activationAtTones.push(navigator.userActivation.hasBeenActive);
    return start.apply(this, args);
  };
}

test('a refusal on a page never touched: the beep does not throw', async (t) => {
  // A refused answer in the address comes before any user activation; so does its beep.
  const mirvane = await Mirvane.open(t, { hash: '#x', init: noteActivationAtTones });
  await mirvane.page.waitForSelector('#message-box[open]');
  assert.deepEqual(await mirvane.hooks(), { beeps: 1, lastError: null });
  assert.deepEqual(await mirvane.evaluate(() => window.activationAtTones), [false]);
  assert.deepEqual(mirvane.errors, []);
  // Dismissed, the dialogue goes on.
  await mirvane.page.keyboard.press('Enter');
  await mirvane.waitForQuestion(questions[0]);
});

// "Copy results" puts the final screen in the clipboard as the plain-stream mode writes it; "Copy
// link" the address of the answers given, which opened again gives the same screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions } from './support/browser.mjs';
import { assertSameScreen, nativeReport } from './support/native.mjs';

const clipboard = { contextOptions: { permissions: ['clipboard-read', 'clipboard-write'] } };

async function copied(mirvane, button) {
  await mirvane.evaluate(() => navigator.clipboard.writeText('(nothing copied)'));
  await mirvane.page.click(button);
  return mirvane.page.waitForFunction(async () => {
    const text = await navigator.clipboard.readText();
    return text !== '(nothing copied)' && text;
  }).then((handle) => handle.jsonValue());
}

for (const when of ['at the final wait', 'after the final key']) {
  test(`Copy results ${when}: the report of the plain-stream mode, byte for byte`, async (t) => {
    const mirvane = await Mirvane.open(t, clipboard);
    await mirvane.runDialogue('M', ['3', '3', '', '2', '', '', '', '']);
    if (when === 'after the final key') {
      await mirvane.page.keyboard.press('x');
      await mirvane.waitForState('ended');
    }
    const text = await copied(mirvane, '#copy-results');
    assert.equal(text, nativeReport('M\n3\n3\n\n2\n\n\n\n\n').toString('utf8'));
  });
}

test('Copy link: the lines since the last box, Backspace applied; opened, the same screen', async (t) => {
  const mirvane = await Mirvane.open(t, clipboard);
  await mirvane.started();
  const page = mirvane.page;
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#message-box[open]');
  await page.keyboard.press('Enter');
  await mirvane.waitForQuestion(questions[0]);
  await mirvane.answer('M', questions[1]);
  await page.keyboard.type('35');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await mirvane.answer('3', questions[2]);
  for (const [i, answer] of ['3', '', '2', '', '', '', ''].entries()) await mirvane.answer(answer, questions[i + 3]);
  await page.keyboard.press('Enter');
  const final = await mirvane.waitForFinalWait();

  const link = await copied(mirvane, '#copy-link');
  assert.equal(link, `${mirvane.url}#M,3,3,,2,,,,`);
  // Focus goes back where typing goes.
  assert.equal(await mirvane.evaluate(() => document.activeElement?.id), 'keyboard');

  const again = new Mirvane(await mirvane.context.newPage());
  await again.page.goto(link);
  assertSameScreen(await again.waitForFinalWait(), { ...final, attributes: attributesOf(final) });
});

test('Copy link of answers holding commas, blanks, # and %: opened again, the same answers', async (t) => {
  const mirvane = await Mirvane.open(t, { ...clipboard, origin: 'file' });
  const answers = ['3,5', ' 4#', '', '2%', '1e0 m', '', '', ''];
  const final = await mirvane.runDialogue('m', answers);
  const link = await copied(mirvane, '#copy-link');
  assert.ok(link.startsWith(`${mirvane.url}#`), link);
  const again = new Mirvane(await mirvane.context.newPage());
  await again.page.goto(link);
  assertSameScreen(await again.waitForFinalWait(), { ...final, attributes: attributesOf(final) });
});

// A screen read from the page as the in-memory host's attributes, to hold one page to another.
function attributesOf(screen) {
  return screen.foreground.map((row, r) => row.map((fg, c) => fg | (screen.background[r][c] << 4)));
}

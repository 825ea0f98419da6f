// What a careless or hostile user can do to the page, each with a defined outcome: a message, keys
// ignored, the grid intact; never a frozen or blank page. (Garbage in the address: address.test.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, closingLine, questions, reportOf, until } from './support/browser.mjs';
import { assertSameScreen, nativeReport, screenAfterKeys } from './support/native.mjs';

// The grid is whole: 32 rows of 80 cells, every cell a printable character with its colours.
function assertGridIntact(s) {
  assert.equal(s.rows.length, 32);
  for (const [i, row] of s.rows.entries()) {
    assert.equal([...row].length, 80, `row ${i + 1} has ${[...row].length} cells`);
    assert.doesNotMatch(row, /[\u0000-\u001f\u007f-\u009f\ufffd]/u, `row ${i + 1} holds a control character`);
    assert.ok(s.foreground[i].every((fg) => fg !== null) && s.background[i].every((bg) => bg !== null),
      `row ${i + 1}: a cell without colours`);
  }
}

test('a paste of binary: an answer of what the code page has, the dialogue goes on', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  let binary = '';
  for (let code = 0; code < 0x300; code += 1) if (code !== 10 && code !== 13) binary += String.fromCharCode(code);
  binary += '\ud83d\ude00\ud800\udfff\ufffd\u202e\u200b\u0301\uffff';  // emoji, lone surrogates, marks
  await mirvane.paste(binary);
  await mirvane.page.keyboard.press('Enter');
  const s = await mirvane.waitForQuestion(questions[2]);
  assertGridIntact(s);
  assert.equal(s.state, 'running');
  assert.deepEqual(mirvane.errors, []);
  assert.equal((await mirvane.hooks()).lastError, null);
});

test('a paste of 1 MB into the units answer: the box, then the dialogue as the native program has it', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  const long = 'x'.repeat(1 << 20);
  await mirvane.paste(`${long}\n`);
  // While it is typed the page keeps answering.
  let polls = 0;
  await until(async () => {
    polls += 1;
    return mirvane.page.isVisible('#message-box[open]');
  }, 'the box after a 1 MB answer', 600000);
  assert.ok(polls > 1, 'the page answered nothing while the paste was typed');
  await mirvane.page.keyboard.press('Enter');
  await mirvane.waitForQuestion(questions[0]);
  const answers = 'M\n3\n3\n\n2\n\n\n\n\n';
  await mirvane.paste(answers);
  const final = await mirvane.waitForFinalWait();
  assert.equal(reportOf(final.rows), nativeReport(`${long}\n${answers}`).toString('utf8'));
});

test('keys held down: each repeat is a key, Backspace held empties the answer and no more', async (t) => {
  const mirvane = await Mirvane.open(t);
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  const page = mirvane.page;
  for (let i = 0; i < 150; i += 1) await page.keyboard.down('7');  // the later ones repeats
  await page.keyboard.up('7');
  let expected = screenAfterKeys(`M\r${'7'.repeat(150)}`);
  await mirvane.waitForCursor(expected.cursor.row, expected.cursor.column);
  assertSameScreen(await mirvane.screen(), expected);

  for (let i = 0; i < 200; i += 1) await page.keyboard.down('Backspace');
  await page.keyboard.up('Backspace');
  expected = screenAfterKeys(`M\r${'7'.repeat(150)}${'\b'.repeat(200)}`);
  await mirvane.waitForCursor(expected.cursor.row, expected.cursor.column);
  await mirvane.until((s) => s.rows.join('') === expected.rows.join('') && s, 'the answer emptied');
  assertSameScreen(await mirvane.screen(), expected);

  // Enter held: the first ends the answer, the repeats answer the questions after it.
  for (let i = 0; i < 3; i += 1) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  expected = screenAfterKeys(`M\r${'7'.repeat(150)}${'\b'.repeat(200)}\r\r\r`);
  await mirvane.waitForCursor(expected.cursor.row, expected.cursor.column);
  assertSameScreen(await mirvane.screen(), expected);
});

test('a resize to a tiny window and back: the grid whole, no sideways scroll, typing goes on', async (t) => {
  const mirvane = await Mirvane.open(t);
  const page = mirvane.page;
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  await page.keyboard.type('1');
  let column = 55;
  // A phone on its side with the keyboard up, a sliver of a split screen, a thumbnail, and back.
  const sizes = [{ width: 568, height: 120 }, { width: 240, height: 320 }, { width: 120, height: 90 },
    { width: 1280, height: 720 }];
  for (const size of sizes) {
    await page.setViewportSize(size);
    await page.keyboard.type('2');
    column += 1;
    const s = await mirvane.waitForCursor(10, column);
    assertGridIntact(s);
    const layout = await page.evaluate(() => ({
      sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      gridWidth: document.getElementById('grid').getBoundingClientRect().width,
      lines: document.getElementById('grid').innerText.replace(/\n$/, '').split('\n').length,
    }));
    assert.equal(layout.sideways, false, `sideways scroll at ${size.width}x${size.height}`);
    assert.ok(layout.gridWidth > 0 && layout.gridWidth <= size.width + 0.5, `grid ${layout.gridWidth} px wide`);
    assert.equal(layout.lines, 32);
  }
  await mirvane.answer('', questions[2]);
  for (let i = 3; i < questions.length; i += 1) await mirvane.answer('', questions[i]);
  await page.keyboard.press('Enter');
  assertSameScreen(await mirvane.waitForFinalWait(), screenAfterKeys('M\r12222\r\r\r\r\r\r\r\r'));
});

test('another tab in front, the page frozen and back: the dialogue where it was', async (t) => {
  const mirvane = await Mirvane.open(t);
  const page = mirvane.page;
  await mirvane.started();
  await mirvane.answer('M', questions[1]);
  await page.keyboard.type('4');
  await mirvane.waitForCursor(10, 55);

  const other = await mirvane.context.newPage();
  await other.goto('about:blank');
  await other.bringToFront();
  await other.keyboard.type('typed elsewhere');
  // As a browser does with a tab in the background for long: its tasks stopped, then resumed.
  const cdp = await mirvane.context.newCDPSession(page);
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await page.bringToFront();
  await page.focus('#keyboard');

  await page.keyboard.type('5');
  await mirvane.waitForCursor(10, 56);
  assertSameScreen(await mirvane.screen(), screenAfterKeys('M\r45'));
  await mirvane.answer('', questions[2]);
  for (let i = 3; i < questions.length; i += 1) await mirvane.answer('', questions[i]);
  await page.keyboard.press('Enter');
  const final = await mirvane.waitForFinalWait();
  assert.equal(final.rows[30].trimEnd(), `   ${closingLine}`);
  assert.deepEqual(mirvane.errors, []);
});

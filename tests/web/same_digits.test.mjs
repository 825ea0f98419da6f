// The same digits: for each set of answers the plain-stream tests give the native program, the
// report it writes equals the page's final screen, byte for byte.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, closingLine, questions, reportOf } from './support/browser.mjs';
import { nativeReport } from './support/native.mjs';

const answers = 'M\n3\n3\n\n2\n\n\n\n\n';

// "paste": the whole input in one paste, its line ends Enter, the last one the final key.
// "lines": each line pasted and ended by the Enter key; a box is dismissed with Enter.
const sets = [
  { name: 'line feeds', input: `${answers}\n`, how: 'paste' },
  { name: 'CR LF line ends', input: 'M\r\n3\r\n3\r\n\r\n2\r\n\r\n\r\n\r\n\r\n\r\n', how: 'paste' },
  { name: 'CR line ends', input: 'M\r3\r3\r\r2\r\r\r\r\r\r', how: 'paste' },
  { name: 'the answers line by line', input: answers, how: 'lines' },
  { name: 'a last answer of its own', input: 'M\n3\n3\n\n2\n\n\n\n0', how: 'lines' },
  { name: 'characters outside ASCII', input: 'M\n\u00e9\u2591\n3\n\n2\n\n\n\n\n', how: 'lines' },
  { name: 'feet and fractions', input: 'f\n10\n11.5\n1\n7\n\n15\n14\n2.5\n', how: 'lines' },
  { name: 'a refused answer first', input: `x\n${answers}`, how: 'lines' },
  { name: 'refused answers with control characters', input: `\n f\x01\u2591e\x1b[31met\n${answers}`, how: 'lines' },
];

async function typeLines(mirvane, input) {
  const lines = input.split(/\r\n|\r|\n/);
  if (lines.at(-1) === '') lines.pop();
  for (const line of lines) {
    const before = await mirvane.screen();
    if (line) await mirvane.paste(line);
    await mirvane.page.keyboard.press('Enter');
    // The Enter is taken: the cursor comes to the next question or the final wait, or a box
    // comes up to be dismissed.
    const box = await mirvane.until(async (s) => {
      if (await mirvane.page.isVisible('#message-box[open]')) return 'box';
      const finalWait = s.rows[30].includes(closingLine) && !s.cursor?.visible;
      return (finalWait || (s.cursor?.visible && s.cursor.row !== before.cursor.row)) && 'next';
    }, `the answer [${line}] taken`);
    if (box === 'box') {
      await mirvane.page.keyboard.press('Enter');
      await mirvane.page.waitForSelector('#message-box:not([open])', { state: 'attached' });
      await mirvane.waitForQuestion(questions[0]);
    }
  }
}

for (const { name, input, how } of sets) {
  test(`the same report as the native program: ${name}`, async (t) => {
    const mirvane = await Mirvane.open(t);
    await mirvane.started();
    if (how === 'paste') {
      await mirvane.paste(input);
      await mirvane.waitForState('ended');
    } else {
      await typeLines(mirvane, input);
    }
    const final = await mirvane.waitForFinalWait();
    const expected = nativeReport(input);
    const actual = Buffer.from(reportOf(final.rows), 'utf8');
    assert.equal(actual.toString('utf8'), expected.toString('utf8'));
    assert.ok(actual.equals(expected), 'the bytes differ');
  });
}

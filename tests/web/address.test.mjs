// Answers in the address, typed ahead as keys when the page opens; anything else there ignored with
// a notice, and never run or inserted as markup.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, questions } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

const answerSets = [
  { hash: '#M,3,3,,2,,,,', keys: 'M\r3\r3\r\r2\r\r\r\r\r' },
  { hash: '#f,10,11.5,1,7,,15,14,2.5', keys: 'f\r10\r11.5\r1\r7\r\r15\r14\r2.5\r' },
  // Percent-encoded: a blank, a comma and a per cent sign inside answers, trailing text.
  { hash: '#m,3%2C5,%204,,2.5m,1e0,%25,,', keys: 'm\r3,5\r 4\r\r2.5m\r1e0\r%\r\r\r' },
  // Markup as an answer is typed as its characters, like any other text.
  { hash: '#M,3,3,<img src=x onerror=window.pwned=1>,2,,,,', keys: 'M\r3\r3\r<img src=x onerror=window.pwned=1>\r2\r\r\r\r\r' },
];

for (const origin of ['file', 'http']) {
  for (const { hash, keys } of answerSets) {
    test(`answers in the address from ${origin}: ${hash}`, async (t) => {
      const mirvane = await Mirvane.open(t, { origin, hash });
      const final = await mirvane.waitForFinalWait();
      assertSameScreen(final, screenAfterKeys(keys));
      assert.equal(await mirvane.evaluate(() => window.pwned), undefined);
      assert.equal(await mirvane.page.isVisible('#notice') && (await mirvane.page.textContent('#notice')).trim() !== '',
        false, 'a notice for a good address');
      // The page waits for the final key like any other run.
      await mirvane.page.keyboard.press('Enter');
      await mirvane.waitForState('ended');
      assert.deepEqual(mirvane.errors, []);
    });
  }
}

// Not a list of answers: too many, a broken escape, bytes that are not UTF-8, a control character,
// a character the console's code page lacks. Markup and script in them would run if the address
// were ever inserted as HTML: each sets a mark.
const garbage = [
  `#${'<img src=x onerror=window.pwned=1>,'.repeat(10)}`,
  '#%3Cscript%3Ewindow.pwned%3D1%3C%2Fscript%3E%00',
  '#%3Cimg%20src%3Dx%20onerror%3D%22window.pwned%3D1%22%3E,%0A',
  '#%E0%A4%A',
  '#%ZZ,1,2,3,4,5,6,7,8',
  '#M,3,%FF%FE',
  '#M,3,%E4%B8%AD',
  `#${'M,'.repeat(5000)}`,
];

for (const hash of garbage) {
  test(`garbage in the address is ignored with a notice: ${hash.slice(0, 60)}`, async (t) => {
    const mirvane = await Mirvane.open(t, { hash });
    const dialogs = [];
    mirvane.page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      dialog.dismiss().catch(() => {});
    });
    await mirvane.started();
    await mirvane.page.waitForSelector('#notice', { state: 'visible' });
    const notice = await mirvane.evaluate(() => ({
      text: document.getElementById('notice').textContent,
      elements: document.getElementById('notice').querySelectorAll('*').length,
    }));
    assert.match(notice.text, /\S/, 'the notice says something');
    assert.equal(notice.elements, 0, 'markup inside the notice');
    // Nothing typed ahead: the first question waits, its answer empty.
    const s = await mirvane.waitForQuestion(questions[0]);
    assertSameScreen(s, screenAfterKeys(''));
    // Nothing of it ran, or became an element of the page.
    await mirvane.page.keyboard.type('M');
    await mirvane.waitForRow(8, '   Distances in feet or metres [F/M]?                M');
    assert.equal(await mirvane.evaluate(() => window.pwned), undefined);
    assert.equal(await mirvane.evaluate(() => document.querySelectorAll('[onerror], img[src="x"]').length), 0);
    assert.equal(await mirvane.evaluate(() => [...document.scripts].some((s) => s.text.includes('pwned'))), false);
    assert.deepEqual(dialogs, []);
    assert.deepEqual(mirvane.errors, []);
    assert.equal(await mirvane.evaluate(() => document.body.dataset.state), 'running');
  });
}

// The program's life on the page: start again after the end, with a new run and the address's
// answers not typed again; a trap in the module shown as a message, never a blank page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Mirvane, fileUrl, questions } from './support/browser.mjs';
import { assertSameScreen, screenAfterKeys } from './support/native.mjs';

test('start again: a fresh run, the address not typed again', async (t) => {
  const mirvane = await Mirvane.open(t, { hash: '#M,3,3,,2,,,,' });
  const page = mirvane.page;
  await mirvane.waitForFinalWait();
  await page.keyboard.press('Enter');
  await mirvane.waitForState('ended');
  await page.click('#start-again');

  const fresh = await mirvane.waitForQuestion(questions[0]);
  assert.equal(fresh.state, 'running');
  assertSameScreen(fresh, screenAfterKeys(''));
  assert.equal(await page.isVisible('#start-again'), false);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'keyboard');

  // The new run goes through as the first did, in feet this time.
  const final = await mirvane.runDialogue('F', ['1', '2', '3', '4', '5', '6', '7', '8']);
  assertSameScreen(final, screenAfterKeys('F\r1\r2\r3\r4\r5\r6\r7\r8\r'));
  assert.equal(await page.title(), 'Mirvane');
  await page.keyboard.press('Enter');
  await mirvane.waitForState('ended');
  // And again.
  await page.click('#start-again');
  await mirvane.waitForQuestion(questions[0]);
  assert.deepEqual(mirvane.errors, []);
});

// A trap is made without a special build: every function the module imports is wrapped, and once
// the test says so, the next call runs a WebAssembly function that executes `unreachable`: a real
// trap, unwinding through the module's frames.
function armTraps() {
  const trapModule = new WebAssembly.Module(new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,  // type: () -> ()
    0x03, 0x02, 0x01, 0x00,  // function 0 of that type
    0x07, 0x05, 0x01, 0x01, 0x74, 0x00, 0x00,  // exported as "t"
    0x0a, 0x05, 0x01, 0x03, 0x00, 0x00, 0x0b,  // body: unreachable
  ]));
  const trap = new WebAssembly.Instance(trapModule).exports.t;
  window.mirvaneTrapArmed = false;
  window.mirvaneTrapsTaken = 0;
  const wrap = (imports) => {
    if (!imports) return imports;
    const wrapped = {};
    for (const [space, members] of Object.entries(imports)) {
      wrapped[space] = {};
      for (const [name, member] of Object.entries(members)) {
        wrapped[space][name] = typeof member !== 'function' ? member : function (...args) {
          if (window.mirvaneTrapArmed) {
            window.mirvaneTrapArmed = false;
            window.mirvaneTrapsTaken += 1;
            trap();
          }
          return member.apply(this, args);
        };
      }
    }
    return wrapped;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (source, imports) {
    return instantiate.call(this, source, wrap(imports));
  };
  const instantiateStreaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = function (source, imports) {
    return instantiateStreaming.call(this, source, wrap(imports));
  };
  const Instance = WebAssembly.Instance;
  WebAssembly.Instance = function (module, imports) {
    return new Instance(module, wrap(imports));
  };
}

for (const when of ['at a question', 'at the final wait']) {
  test(`a trap in the module ${when} is shown as a message`, async (t) => {
    const mirvane = await Mirvane.open(t, { url: 'about:blank' });
    const page = mirvane.page;
    await page.addInitScript(armTraps);
    const url = fileUrl();
    await page.goto(when === 'at a question' ? url : `${url}#M,3,3,,2,,,,`);
    const before = when === 'at a question' ? await mirvane.started() : await mirvane.waitForFinalWait();
    await page.evaluate(() => { window.mirvaneTrapArmed = true; });
    await page.keyboard.type('M');
    await mirvane.waitForState('failed');
    assert.equal(await page.evaluate(() => window.mirvaneTrapsTaken), 1);

    // A plain message under the grid; the grid still shows the screen it had.
    await page.waitForSelector('#notice', { state: 'visible' });
    const notice = (await page.textContent('#notice')).trim();
    assert.ok(notice.length > 0, 'an empty notice');
    const after = await mirvane.screen();
    assert.deepEqual(after.rows.slice(0, 8), before.rows.slice(0, 8), 'the grid changed or went blank');
    // Nothing more is typed into a dead program, and nothing throws when keys come.
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    assert.equal((await mirvane.screen()).state, 'failed');
  });
}

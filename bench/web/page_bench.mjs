// The page's figures in headless Chromium, printed, never judged: the time to the start screen
// beside a blank page's load, the longest main-thread task while a 100 KB paste is taken, the time
// from a key to its echo in the grid, and the processor time of 5 s idle at a prompt beside a
// blank page's. Usage: node bench/web/page_bench.mjs [runs]
import { launchBrowser, pagePath, startServer, until } from '../../tests/web/support/browser.mjs';

const runs = Number(process.argv[2] ?? 5);
const cleanups = [];
const owner = { after: (cleanup) => cleanups.push(cleanup) };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(1)} ms`;
const print = (name, value) => console.log(`${name.padEnd(62)} ${value}`);

// Marks, from the page's own clock: when the start screen is in the grid, when keys come and when
// their echo reaches the grid and the next frame, every task-sized gap in a message loop.
function instrument() {
  const marks = { drawnAt: null, keys: [] };
  window.benchMarks = marks;
  const onMutation = () => {
    const grid = document.getElementById('grid');
    if (!grid) return;
    if (marks.drawnAt === null && grid.textContent.includes('Distances in feet or metres')) {
      marks.drawnAt = performance.now();
    }
    const key = marks.keys.at(-1);
    const answerRow = grid.querySelector('.row[data-row="10"]');
    const answer = answerRow?.textContent.replace(/\u00a0/g, ' ').slice(53).trimEnd();
    if (key && key.dom === undefined && answer === key.expect) {
      key.dom = performance.now();
      requestAnimationFrame(() => { key.frame = performance.now(); });
    }
  };
  new MutationObserver(onMutation).observe(document, { subtree: true, childList: true, characterData: true });
  addEventListener('keydown', (event) => {
    if (marks.expect) marks.keys.push({ down: event.timeStamp, expect: marks.expect });
  }, true);
}

async function newPage(context) {
  const page = await context.newPage();
  await page.addInitScript(instrument);
  return page;
}

async function startScreen(context, server) {
  const page = [];
  const blank = [];
  for (let i = 0; i < runs; i += 1) {
    const tab = await newPage(context);
    await tab.goto(server.pageUrl);
    await until(() => tab.evaluate(() => window.benchMarks.drawnAt), 'the start screen');
    page.push(await tab.evaluate(() => window.benchMarks.drawnAt));
    await tab.close();
    const plain = await context.newPage();
    await plain.goto(server.blankUrl, { waitUntil: 'load' });
    blank.push(await plain.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await plain.close();
  }
  print(`navigation to the start screen drawn (median of ${runs})`, ms(median(page)));
  print(`navigation to a blank page's load end (median of ${runs})`, ms(median(blank)));
}

// A new tab with metres answered, waiting at the first distance.
async function atFirstDistance(context, server) {
  const tab = await newPage(context);
  await tab.goto(server.pageUrl);
  await until(() => tab.evaluate(() => window.benchMarks.drawnAt), 'the start screen');
  await tab.focus('#keyboard');
  await tab.keyboard.type('M');
  await tab.keyboard.press('Enter');
  await until(() => tab.evaluate(() => document.getElementById('grid').textContent.includes('left speaker?')), 'the first distance');
  return tab;
}

async function pasteTasks(context, server) {
  const tab = await atFirstDistance(context, server);
  let text = '';
  for (let n = 0; text.length < 100 * 1024; n += 1) text += `${n}.`;
  text = text.slice(0, 100 * 1024);
  const result = await tab.evaluate(async (pasted) => {
    const longTasks = [];
    const observer = new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)));
    observer.observe({ type: 'longtask' });
    // A message loop: the longest gap between its turns bounds the longest task from below.
    let longestGap = 0;
    let last = performance.now();
    let looping = true;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      longestGap = Math.max(longestGap, now - last);
      last = now;
      if (looping) channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
    const data = new DataTransfer();
    data.setData('text/plain', `${pasted}\n`);
    const started = performance.now();
    document.getElementById('keyboard').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    await new Promise((resolve) => {
      const check = () => (document.getElementById('grid').textContent.includes('right speaker?')
        ? resolve() : setTimeout(check, 5));
      check();
    });
    const took = performance.now() - started;
    looping = false;
    await new Promise((resolve) => setTimeout(resolve, 100));  // the last long task entries
    observer.disconnect();
    return { took, longTasks, longestGap };
  }, text);
  print('100 KB paste: typed in', ms(result.took));
  print('100 KB paste: longest long task (over 50 ms)', result.longTasks.length
    ? `${ms(Math.max(...result.longTasks))} (${result.longTasks.length} long tasks)` : 'none');
  print('100 KB paste: longest gap between message-loop turns', ms(result.longestGap));
  await tab.close();
}

async function keyToCell(context, server) {
  const tab = await atFirstDistance(context, server);
  const keys = 25;  // fits the answer's row
  let typed = '';
  for (let i = 0; i < keys; i += 1) {
    const character = String(i % 10);
    typed += character;
    await tab.evaluate((expect) => { window.benchMarks.expect = expect; }, typed);
    await tab.keyboard.press(character);
    await until(() => tab.evaluate(() => window.benchMarks.keys.at(-1)?.frame), `the echo of key ${i + 1}`);
  }
  const marks = await tab.evaluate(() => window.benchMarks.keys);
  const toDom = marks.map((key) => key.dom - key.down);
  const toFrame = marks.map((key) => key.frame - key.down);
  print(`key to cell in the DOM (median / max of ${keys})`, `${ms(median(toDom))} / ${ms(Math.max(...toDom))}`);
  print(`key to the next frame after it (median / max of ${keys})`, `${ms(median(toFrame))} / ${ms(Math.max(...toFrame))}`);
  await tab.close();
}

async function idle(context, url, name, atPrompt, reducedMotion = 'no-preference') {
  const tab = await context.newPage();
  await tab.emulateMedia({ reducedMotion });
  await tab.goto(url);
  if (atPrompt) {
    await until(() => tab.evaluate(() => document.getElementById('grid')?.textContent.includes('Distances in feet')), 'the prompt');
  }
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  // Let start-up settle, then the measured window: 5 s with nothing to do.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = await metrics();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const after = await metrics();
  const delta = (name) => (after[name] - before[name]) * 1000;
  print(`5 s idle, ${name}: task / script time`, `${ms(delta('TaskDuration'))} / ${ms(delta('ScriptDuration'))}`);
  await tab.close();
}

try {
  const server = await startServer(owner, pagePath);
  const context = await launchBrowser(owner);
  await startScreen(context, server);
  await pasteTasks(context, server);
  await keyToCell(context, server);
  await idle(context, server.pageUrl, 'the page at the first question', true);
  // The same without the cursor's blink, which is the page's only work while it waits.
  await idle(context, server.pageUrl, 'the same, reduced motion (no blink)', true, 'reduce');
  await idle(context, server.blankUrl, 'a blank page', false);
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}

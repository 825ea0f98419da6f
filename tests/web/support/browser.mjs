// What the browser tests share: a headless Chromium of their own with a fresh profile, a local
// static server of their own, the page opened from either, and its screen read back as cells.
// Everything a test starts is stopped by the test's own cleanup (t.after).
import { chromium } from 'playwright-core';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const pagePath = path.resolve(process.env.MIRVANE_PAGE ?? path.join(repoRoot, 'build/web/mirvane.html'));

// How long any one expectation may take to come true: generous, since CI shares its cores.
export const deadlineMs = Number(process.env.MIRVANE_WEB_DEADLINE_MS ?? 30000);

export function chromiumPath() {
  const candidates = [process.env.MIRVANE_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-headless-shell'];
  const found = candidates.find((candidate) => candidate && existsSync(candidate));
  if (!found) throw new Error('no Chromium: install chromium or chromium-headless-shell');
  return found;
}

// No request of the browser's own may leave the machine: the page must work offline.
const quietFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-default-apps',
  '--disable-extensions',
  '--mute-audio',
];

// A browser with a fresh profile, closed and removed when the test ends.
export async function launchBrowser(t, contextOptions = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'mirvane-web-profile-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: quietFlags,
      ...contextOptions,
    });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  t.after(async () => {
    await context.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  });
  return context;
}

// A static server on 127.0.0.1 and a free port, for this test alone: the page, and a blank page for
// the benchmarks' comparisons. It notes every path asked for.
export async function startServer(t, file = pagePath) {
  const requests = [];
  const files = {
    [`/${path.basename(file)}`]: () => readFileSync(file),
    '/blank.html': () => Buffer.from('<!doctype html><title>blank</title><p>blank</p>'),
  };
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const body = request.method === 'GET' && files[url.pathname]?.();
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const stop = () =>
    new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(resolve);
    });
  t.after(stop);
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, pageUrl: `${origin}/${path.basename(file)}`, blankUrl: `${origin}/blank.html`, requests, stop };
}

export const fileUrl = () => pathToFileURL(pagePath).href;


// Polls a condition until it holds or the deadline passes; the value it last returned otherwise
// goes into the failure.
export async function until(condition, what, timeout = deadlineMs) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await condition();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The grid read back from the DOM: each row's text (U+00A0 as a blank), each cell's colours from
// its run's classes, the cursor and the page's state. Runs in the page.
export function readGrid() {
  const rows = [];
  const foreground = [];
  const background = [];
  const rowNumbers = [];
  for (const row of document.querySelectorAll('#grid > .row')) {
    let text = '';
    const fg = [];
    const bg = [];
    const walk = (node, classes) => {
      if (node.nodeType === Node.TEXT_NODE) {
        const f = /(?:^|\s)fg-(\d+)(?:\s|$)/.exec(classes);
        const b = /(?:^|\s)bg-(\d+)(?:\s|$)/.exec(classes);
        for (const character of node.data.replace(/\u00a0/g, ' ')) {
          text += character;
          fg.push(f ? Number(f[1]) : null);
          bg.push(b ? Number(b[1]) : null);
        }
        return;
      }
      if (node.nodeType !== Node.ELEMENT_NODE || node.id === 'cursor') return;
      for (const child of node.childNodes) walk(child, `${classes} ${node.className}`);
    };
    for (const child of row.childNodes) walk(child, row.className);
    rows.push(text);
    foreground.push(fg);
    background.push(bg);
    rowNumbers.push(row.dataset.row);
  }
  const cursorElement = document.getElementById('cursor');
  const cursor = cursorElement && {
    row: Number(cursorElement.dataset.row),
    column: Number(cursorElement.dataset.column),
    size: Number(cursorElement.dataset.size),
    visible: !cursorElement.hidden,
  };
  return {
    rows,
    foreground,
    background,
    rowNumbers,
    cursor,
    state: document.body?.dataset.state,
    innerText: document.getElementById('grid')?.innerText ?? null,
  };
}

// The program's questions, as the grid shows them.
export const questions = [
  'Distances in feet or metres [F/M]?',
  'Horizontal distance to left speaker?',
  'Horizontal distance to right speaker?',
  'Height of left/right speakers?',
  'Horizontal distance to centre speaker?',
  'Height of centre speaker?',
  'Horizontal distance to left surround speaker?',
  'Horizontal distance to right surround speaker?',
  'Height of surround speakers?',
];
export const closingLine = 'press any key to quit';

// The page of one test, with what its checks need.
export class Mirvane {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  // init: a function run in the page before any of its own scripts, at every load.
  static async open(t, { origin = 'http', hash = '', contextOptions = {}, url, init } = {}) {
    const server = !url && origin === 'http' ? await startServer(t) : null;
    const context = await launchBrowser(t, contextOptions);
    const page = context.pages()[0] ?? (await context.newPage());
    const mirvane = new Mirvane(page);
    mirvane.context = context;
    mirvane.server = server;
    mirvane.url = url ?? server?.pageUrl ?? fileUrl();
    // Every request the page makes, to show that it makes none but its own.
    mirvane.requests = [];
    context.on('request', (request) => mirvane.requests.push(request.url()));
    if (init) await page.addInitScript(init);
    await page.goto(mirvane.url + hash);
    return mirvane;
  }

  screen() {
    return this.page.evaluate(readGrid);
  }

  async until(condition, what, timeout) {
    let last;
    try {
      return await until(async () => {
        last = await this.screen();
        return condition(last);
      }, what, timeout);
    } catch (error) {
      error.message += `\n---- grid (state ${last?.state}) ----\n${last?.rows.join('\n')}`;
      throw error;
    }
  }

  // Waits for a row (1-based) whose text, trailing blanks dropped, equals text.
  waitForRow(row, text, timeout) {
    return this.until((s) => s.rows[row - 1]?.trimEnd() === text && s, `row ${row} to read [${text}]`, timeout);
  }

  waitForText(text, timeout) {
    return this.until((s) => s.rows.some((r) => r.includes(text)) && s, `[${text}] on the grid`, timeout);
  }

  // Waits for the rows and the cursor of a screen of the in-memory host.
  waitForScreen(expected, timeout) {
    return this.until((s) => s.rows.join('\n') === expected.rows.join('\n') && s.cursor?.row === expected.cursor.row &&
      s.cursor?.column === expected.cursor.column && s.cursor?.visible === expected.cursor.visible && s,
    `the screen of the in-memory host (cursor at ${expected.cursor.row}, ${expected.cursor.column})`, timeout);
  }

  waitForState(state, timeout) {
    return this.until((s) => s.state === state && s, `page state ${state}`, timeout);
  }

  // The cursor at a row and column, answers in place from column 54.
  waitForCursor(row, column, timeout) {
    return this.until((s) => s.cursor?.row === row && s.cursor?.column === column && s,
      `the cursor at row ${row}, column ${column}`, timeout);
  }

  async started() {
    await this.waitForText(questions[0]);
    return this.waitForState('running');
  }

  // Types an answer and Enter, then waits for the question that follows to take the cursor.
  async answer(text, nextQuestion) {
    if (text) await this.page.keyboard.type(text);
    await this.page.keyboard.press('Enter');
    if (nextQuestion) await this.waitForQuestion(nextQuestion);
  }

  // A question is asked when its row holds the cursor.
  waitForQuestion(question, timeout) {
    return this.until((s) => {
      const row = s.rows.findIndex((r) => r.startsWith(`   ${question}`));
      return row >= 0 && s.cursor?.row === row + 1 && s.cursor?.visible && s;
    }, `the question [${question}] with the cursor on its row`, timeout);
  }

  // The whole dialogue typed: the units answer and the eight answers, up to the final wait.
  async runDialogue(units, answers) {
    await this.started();
    await this.answer(units, questions[1]);
    for (let i = 0; i < 8; i += 1) {
      await this.answer(answers[i], questions[i + 2]);
    }
    return this.waitForFinalWait();
  }

  waitForFinalWait(timeout) {
    return this.until((s) => s.rows[30]?.trimEnd() === `   ${closingLine}` && s.cursor && !s.cursor.visible && s,
      'the final wait: the closing line shown, the cursor hidden', timeout);
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  hooks() {
    return this.page.evaluate(() => ({
      beeps: window.mirvane?.beeps,
      lastError: window.mirvane?.lastError,
    }));
  }

  // The message box as the page shows it.
  messageBox() {
    return this.page.evaluate(() => {
      const dialog = document.getElementById('message-box');
      return {
        open: Boolean(dialog?.open),
        caption: document.getElementById('message-caption')?.textContent ?? null,
        text: document.getElementById('message-text')?.textContent ?? null,
      };
    });
  }

  // A paste event on the element typing goes to, as the browser fires it; returns at once.
  paste(text) {
    return this.page.evaluate((pasted) => {
      const data = new DataTransfer();
      data.setData('text/plain', pasted);
      const target = document.getElementById('keyboard');
      target.focus();
      target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
  }

  // A paste as a user gives it: the text put in the clipboard, then Ctrl+V. Needs the clipboard
  // permissions in the context.
  async pasteWithKeys(text) {
    await this.page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
    await this.page.focus('#keyboard');
    await this.page.keyboard.press('Control+V');
  }

  live() {
    return this.page.evaluate(() => document.getElementById('live')?.textContent ?? null);
  }
}

// The grid's rows as a report: trailing blanks and trailing empty rows dropped, each row ended.
export function reportOf(rows) {
  const trimmed = rows.map((row) => row.trimEnd());
  while (trimmed.length && trimmed.at(-1) === '') trimmed.pop();
  return trimmed.map((row) => `${row}\n`).join('');
}

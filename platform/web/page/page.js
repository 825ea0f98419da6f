// The page's half of the browser host: the grid the console is drawn in, the keys and text handed
// to the module, the box, the beep, the buttons, and the module's start, end and failure. The
// module (createMirvane, built by Emscripten) calls the methods of the object made by
// pageForModule, through Module.mirvanePage.
'use strict';
(() => {
  const COLUMNS = 80;
  const ROWS = 32;
  // The line-height of a cell, in em (the stylesheet's --cell-height).
  const CELL_HEIGHT_EM = 1.25;
  const LARGEST_FONT_PX = 26;
  const SMALLEST_FONT_PX = 1;

  const element = (id) => document.getElementById(id);
  const screen = element('screen');
  const grid = element('grid');
  const cursor = element('cursor');
  const keyboard = element('keyboard');
  const live = element('live');
  const notice = element('notice');
  const box = element('message-box');
  const startAgainButton = element('start-again');

  // What a test cannot see otherwise.
  const hooks = { beeps: 0, lastError: null, module: null };
  window.mirvane = hooks;

  let module = null;  // the running instance, once created
  let run = 0;        // counts the instances started; a page object serves only its own

  function remember(error) {
    hooks.lastError = String(error && error.message ? error.message : error);
  }

  // ---- The grid ----
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    const line = document.createElement('div');
    line.className = 'row';
    line.dataset.row = String(row + 1);
    line.textContent = ' '.repeat(COLUMNS);
    grid.appendChild(line);
    rows.push(line);
  }

  // One span per run of cells of the same colours.
  function drawRow(row, glyphs, attributes) {
    const runs = document.createDocumentFragment();
    let start = 0;
    for (let column = 1; column <= glyphs.length; ++column) {
      if (column < glyphs.length && attributes[column] === attributes[start]) continue;
      const span = document.createElement('span');
      span.className = `fg-${attributes[start] & 15} bg-${attributes[start] >> 4}`;
      span.textContent = String.fromCharCode.apply(null, glyphs.subarray(start, column));
      runs.appendChild(span);
      start = column;
    }
    rows[row].replaceChildren(runs);
    if (document.body.dataset.state === 'starting') document.body.dataset.state = 'running';
  }

  function drawCursor(row, column, size, visible) {
    for (const target of [cursor, keyboard]) {
      target.style.setProperty('--row', String(row));
      target.style.setProperty('--column', String(column));
    }
    cursor.style.setProperty('--size', String(size));
    cursor.dataset.row = String(row + 1);
    cursor.dataset.column = String(column + 1);
    cursor.dataset.size = String(size);
    cursor.hidden = !visible;
    cursorRow = row;
    keepCursorRowInView();
  }

  // With a phone's keyboard up only part of the grid shows: the part where typing goes.
  let cursorRow = 0;
  function keepCursorRowInView() {
    if (keyboardIsUp()) rows[cursorRow].scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  // ---- Fitting the grid to the window ----
  function glyphWidthPerPixel() {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(COLUMNS);
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
    screen.appendChild(probe);
    const width = probe.getBoundingClientRect().width / (COLUMNS * 100);
    probe.remove();
    return width || 0.6;
  }
  const widthPerPixel = glyphWidthPerPixel();

  function viewport() {
    const visual = window.visualViewport;
    return visual ? { width: visual.width, height: visual.height }
                  : { width: window.innerWidth, height: window.innerHeight };
  }

  // A phone's on-screen keyboard takes a large part of the height away.
  function keyboardIsUp() {
    return window.visualViewport !== undefined && window.visualViewport !== null &&
           document.activeElement === keyboard &&
           window.visualViewport.height < window.innerHeight * 0.75;
  }

  function fitGrid() {
    const { width, height } = viewport();
    const controls = element('controls').getBoundingClientRect().height + notice.offsetHeight + 40;
    const byWidth = (width - 12) / (COLUMNS * widthPerPixel);
    const byHeight = (height - controls) / (ROWS * CELL_HEIGHT_EM);
    const fits = keyboardIsUp() ? byWidth : Math.min(byWidth, byHeight);
    const size = Math.max(SMALLEST_FONT_PX, Math.min(LARGEST_FONT_PX, Math.floor(fits * 4) / 4));
    screen.style.fontSize = `${size}px`;
    keepCursorRowInView();
  }
  fitGrid();
  window.addEventListener('resize', fitGrid);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitGrid);

  // ---- Messages ----
  function say(text) {
    notice.textContent = text;
  }

  function fail(error) {
    if (document.body.dataset.state === 'failed') return;
    remember(error);
    document.body.dataset.state = 'failed';
    say(`Mirvane stopped with an error (${hooks.lastError}). The screen shows where it was; ` +
        'Start again runs it anew.');
    startAgainButton.hidden = false;
  }
  window.addEventListener('error', (event) => { if (module) fail(event.error || event.message); });
  window.addEventListener('unhandledrejection', (event) => { if (module) fail(event.reason); });

  // ---- Beep, title, icon ----
  let audio = null;
  function beep() {
    hooks.beeps += 1;
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = audio || new Context();
      if (audio.state === 'suspended') audio.resume().catch(remember);
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.08;
      tone.connect(volume).connect(audio.destination);
      tone.onended = () => { audio.suspend().catch(remember); };
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (error) {
      remember(error);
    }
  }

  function replaceTitle(title) {
    const previous = document.title;
    document.title = title;
    return previous;
  }

  const PROGRAM_ICON = 'data:image/svg+xml,' + encodeURIComponent(
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">' +
      '<rect width="16" height="16" rx="2" fill="#fff" stroke="#767676"/>' +
      '<rect x="1" y="1" width="14" height="3" fill="#000080"/>' +
      '<path d="M3 7h6M3 9.5h8M3 12h5" stroke="#000" stroke-width="1.2"/></svg>');
  function showProgramIcon() {
    element('icon').href = PROGRAM_ICON;
  }

  // ---- The box ----
  const pressed = new Set();  // codes of keys whose press went to the module
  let boxShown = false;
  function messageBox(text, caption) {
    return new Promise((resolve) => {
      element('message-caption').textContent = caption;
      element('message-text').textContent = text;
      pressed.clear();  // their releases go to the box
      const dismissed = () => {
        box.removeEventListener('close', dismissed);
        boxShown = false;
        keyboard.focus({ preventScroll: true });
        resolve();
      };
      box.addEventListener('close', dismissed);
      boxShown = true;
      box.showModal();
      element('message-ok').focus();
    });
  }

  // ---- The module's page object ----
  function pageForModule(ownRun) {
    let wake = null;
    const tasks = [];
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { const task = tasks.shift(); if (task) task(); };
    // A task of its own, after what the page has queued; no timer (no clamping, no idle wakeups).
    const soon = (task) => { tasks.push(task); channel.port2.postMessage(0); };
    const own = (method) => (...args) => (ownRun === run ? method(...args) : undefined);
    return {
      drawRow: own(drawRow),
      drawCursor: own(drawCursor),
      announce: own((text) => { live.textContent = text; }),
      inputArrives: () => new Promise((resolve) => { wake = resolve; }),
      inputHandedOver: () => { if (wake) { const resume = wake; wake = null; soon(resume); } },
      nextTask: () => new Promise((resolve) => soon(resolve)),
      messageBox: (text, caption) => (ownRun === run ? messageBox(text, caption)
                                                      : new Promise(() => {})),
      beep: own(beep),
      replaceTitle: (title) => (ownRun === run ? replaceTitle(title) : title),
      showProgramIcon: own(showProgramIcon),
      ended: own(() => {
        document.body.dataset.state = 'ended';
        startAgainButton.hidden = false;
      }),
    };
  }

  // ---- Handing input to the module ----
  // Text in the instance's memory (the running one unless named) for the length of use.
  function withText(text, use, instance = module) {
    const size = instance.lengthBytesUTF8(text) + 1;
    const pointer = instance._malloc(size);
    if (!pointer) {
      say('That was too much text to take at once.');
      return;
    }
    try {
      instance.stringToUTF8(text, pointer, size);
      use(pointer);
    } finally {
      instance._free(pointer);
    }
  }

  function handedOver() {
    module.mirvanePage.inputHandedOver();
  }

  function typeText(text) {
    if (!module || text.length === 0 || document.body.dataset.state !== 'running') return;
    withText(text, (pointer) => module._mirvane_type(pointer));
    handedOver();
  }

  function characterOf(event) {
    const named = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 }[event.key];
    if (named !== undefined) return named;
    const characters = Array.from(event.key);
    return characters.length === 1 ? characters[0].codePointAt(0) : 0;
  }

  function modifiersOf(event) {
    const state = (name) => (event.getModifierState && event.getModifierState(name)) === true;
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (state('AltGraph') ? 8 : 0) | (state('CapsLock') ? 16 : 0) |
           (state('NumLock') ? 32 : 0) | (state('ScrollLock') ? 64 : 0);
  }

  // Keys the browser keeps: Tab leaves the grid, paste and copy stay the browser's, and so do
  // the system's own shortcuts.
  function isTheBrowsers(event) {
    const key = event.key.toLowerCase();
    if (event.key === 'Tab' || event.metaKey) return true;
    if (event.ctrlKey && !event.altKey && key === 'v') return true;
    if (event.shiftKey && event.key === 'Insert') return true;
    return event.ctrlKey && !event.altKey && key === 'c' && !document.getSelection().isCollapsed;
  }

  function sendKey(down, event) {
    withText(event.code, (code) => {
      module._mirvane_key(down ? 1 : 0, code, characterOf(event), modifiersOf(event));
    });
    handedOver();
  }

  keyboard.addEventListener('keydown', (event) => {
    if (!module || document.body.dataset.state !== 'running' || boxShown) return;
    // Without a usable key (a phone's keyboard, an input method) the text comes as input.
    if (event.isComposing || event.keyCode === 229 ||
        ['Unidentified', 'Process', 'Dead'].includes(event.key)) return;
    if (isTheBrowsers(event)) return;
    sendKey(true, event);
    pressed.add(event.code);
    if (!['F5', 'F11', 'F12'].includes(event.key)) event.preventDefault();
  });

  keyboard.addEventListener('keyup', (event) => {
    if (!module || !pressed.delete(event.code)) return;
    sendKey(false, event);
    event.preventDefault();
  });

  // The textarea keeps one character, so that a phone's Backspace always has something to delete.
  const KEPT = '\u00a0';
  let composing = false;
  function resetKeyboard() {
    keyboard.value = KEPT;
    keyboard.setSelectionRange(KEPT.length, KEPT.length);
  }

  function takeTypedText() {
    const value = keyboard.value;
    let kept = 0;
    while (kept < KEPT.length && kept < value.length && value[kept] === KEPT[kept]) ++kept;
    const typed = '\b'.repeat(KEPT.length - kept) + value.slice(kept);
    resetKeyboard();
    typeText(typed);
  }

  keyboard.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      typeText('\r');
    }
  });
  keyboard.addEventListener('input', (event) => {
    if (event.isComposing || composing) return;
    takeTypedText();
  });
  keyboard.addEventListener('compositionstart', () => { composing = true; });
  keyboard.addEventListener('compositionend', () => {
    composing = false;
    takeTypedText();
  });
  keyboard.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  });
  resetKeyboard();

  // A click or tap on the grid brings the keyboard, unless it made a selection to copy.
  screen.addEventListener('click', () => {
    if (document.getSelection().isCollapsed) keyboard.focus({ preventScroll: true });
  });

  // Buttons for the keys a phone lacks; pressing them leaves the focus (and the keyboard) where
  // typing goes.
  for (const [id, press] of [['key-enter', '_mirvane_press_enter'],
                             ['key-esc', '_mirvane_press_escape']]) {
    const button = element(id);
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (!module || document.body.dataset.state !== 'running' || boxShown) return;
      module[press]();
      handedOver();
      keyboard.focus({ preventScroll: true });
    });
  }

  // ---- Copying ----
  async function copy(text, what) {
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        await navigator.clipboard.writeText(text);
      } else {
        const holder = document.createElement('textarea');
        holder.value = text;
        document.body.appendChild(holder);
        holder.select();
        const copied = document.execCommand('copy');
        holder.remove();
        if (!copied) throw new Error('the browser refused to copy');
      }
      say(`${what} copied.`);
    } catch (error) {
      remember(error);
      say(`${what} could not be copied: ${hooks.lastError}.`);
    }
    keyboard.focus({ preventScroll: true });
  }

  element('copy-results').addEventListener('click', () => {
    if (module) copy(module.UTF8ToString(module._mirvane_screen_text()), 'The results');
  });
  element('copy-link').addEventListener('click', () => {
    if (!module) return;
    const fragment = module.UTF8ToString(module._mirvane_link_fragment());
    const address = location.href.split('#')[0] + (fragment ? `#${fragment}` : '');
    copy(address, 'The link to these answers');
  });

  // ---- Starting ----
  function typeAddressAnswers(instance) {
    const fragment = location.hash.replace(/^#/, '');
    if (fragment === '') return;
    let taken = 0;
    withText(fragment, (pointer) => {
      taken = instance._mirvane_type_address_answers(pointer);
    }, instance);
    if (!taken) {
      say('The address holds no list of answers (up to nine, comma-separated, such as ' +
          '#M,3,3,,2,,,,): it was ignored.');
    }
  }

  function start(withAddressAnswers) {
    run += 1;
    const ownRun = run;
    document.body.dataset.state = 'starting';
    const config = {
      mirvanePage: pageForModule(ownRun),
      print: () => {},
      printErr: () => {},
      onAbort: (reason) => { if (ownRun === run) fail(reason); },
      onRuntimeInitialized: () => {
        if (ownRun !== run) return;
        module = config;
        hooks.module = config;
        if (withAddressAnswers) typeAddressAnswers(config);
      },
    };
    createMirvane(config).catch((error) => { if (ownRun === run) fail(error); });
  }

  startAgainButton.addEventListener('click', () => {
    module = null;
    hooks.module = null;
    startAgainButton.hidden = true;
    say('');
    live.textContent = '';
    pressed.clear();
    start(false);
    keyboard.focus({ preventScroll: true });
  });

  keyboard.focus({ preventScroll: true });
  start(true);
})();

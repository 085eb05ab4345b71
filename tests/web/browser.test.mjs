// What only a browser does, each played in Debian's Chromium headless: real touch events on a
// phone's screen, sound after the first touch, the save across a reload and a browser restart,
// a second tab refused, no frames while hidden, the HTML text field over a text box, and the
// offline start from the service worker's cache.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  center, inspect, launch, playGame, playScenario, prepareSave, scratch, serve, settledPlayer, sleep, waitInspect,
} from './harness.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server?.close(); });

// A phone held sideways: 844 x 390 CSS pixels at three device pixels each, touch only.
const PHONE = { viewport: [844, 390], scale: 3, mobile: true };

describe('touch on a phone', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('taps reach the buttons under the finger, through the letterboxing', async () => {
    const page = await playGame(browser, server, PHONE);
    // A new player: the help lies over the login reward; the first tap takes it away, the
    // second collects the reward.
    await waitInspect(page, 'node laHelp');
    const collect = await waitInspect(page, 'node btLoginCollect', v => v !== null).catch(() => null)
      || await waitInspect(page, 'tag 23', v => v !== null);
    await page.tap(...center(collect));
    await waitInspect(page, 'node laHelp', v => v === null || !v.visible);
    assert.equal((await inspect(page, 'store kcash')), null, 'the first tap only closes the help');
    await page.tap(...center(collect));
    const cash = await waitInspect(page, 'store kcash', v => v !== null);
    assert.equal(cash.value, '6');
    // A tap in the bar beside the picture reaches nothing.
    await page.tap(10, 195);
    await sleep(300);
    assert.equal((await inspect(page, 'store kcash')).value, '6');
    await page.close();
  });

  test('a swipe across the gem stars is one finger moving', async () => {
    const context = await browser.newContext();
    await prepareSave(browser, server, context, settledPlayer(
      ['store set kfirstH2 int 1', 'store set lvMine int 8']));
    const page = await playGame(browser, server, { ...PHONE, context });
    await page.tap(...center(await waitInspect(page, 'tag 2')));
    const start = await waitInspect(page, 'node btStartt');
    await sleep(1200);  // the scene's fade
    await page.tap(...center(start));
    await waitInspect(page, 'node 2', v => v && v.visible && v.width > 5);
    await sleep(1100);  // the stars grow to full size
    const [first, last] = [await inspect(page, 'node 0'), await inspect(page, 'node 2')];
    await page.swipe(...center(first), ...center(last), 14, 25);
    const combo = await waitInspect(page, 'node lbCombo', v => v && /Combo: [1-9]/.test(v.text), 3000);
    assert.match(combo.text, /Combo: [23]/, 'the finger passed over the stars it crossed');
    await page.close();
  });
});

test('sound starts on the first touch that ends, not on its start', async () => {
  // What phones do: sound waits for the page's first activation.
  const browser = await launch({ args: ['--autoplay-policy=document-user-activation-required'] });
  try {
    const page = await playGame(browser, server, PHONE);
    const state = () => page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    assert.equal(await state(), 'suspended', 'a browser starts sound only on a gesture');
    await page.touch('touchStart', 400, 200);
    await sleep(300);
    assert.equal(await state(), 'suspended', 'a touch beginning is no gesture');
    await page.touch('touchEnd', 400, 200);
    await page.waitFor(`(${'Module.SDL2.audioContext.state'}) === 'running'`, { timeoutMs: 3000, what: 'the sound to run' });
  } finally {
    await browser.close();
  }
});

describe('the save', () => {
  test('survives a reload and a browser restart: a forged katana, coins and cash, a quest claim', async () => {
    const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
    let browser = await launch({ userDataDir: profile });
    try {
      // The default profile, which the browser keeps on disk.
      let page = await browser.newPage();
      const forged = await playScenario(browser, server, '/web-scenarios/save_forge.scn', { page });
      assert.equal(forged.code, 0, forged.message);
      const reloaded = await playScenario(browser, server, '/web-scenarios/save_check.scn', { page });
      assert.equal(reloaded.code, 0, `after a reload: ${reloaded.message}`);
      await browser.close();
      browser = await launch({ userDataDir: profile });
      page = await browser.newPage();
      const restarted = await playScenario(browser, server, '/web-scenarios/save_check.scn', { page });
      assert.equal(restarted.code, 0, `after a browser restart: ${restarted.message}`);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
  });

  test('a browser that keeps nothing is said on the page, and the save reaches it once it does', async () => {
    const browser = await launch();
    try {
      const context = await browser.newContext();
      const page = await browser.newPage('about:blank', { context });
      // The browser's storage refuses every write, as one out of room does.
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
        window.refuseStorage = true;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.refuseStorage) throw new DOMException('no room', 'QuotaExceededError');
          return put.apply(this, args);
        };` });
      await page.goto(`${server.url}index.html?sw=0`);
      await page.waitFor('getComputedStyle(document.getElementById("storage")).display === "block"',
        { what: 'the page to say that nothing is kept' });
      assert.equal((await inspect(page, 'store kfirstH')).value, '1', 'the game goes on');
      // Room again: the next try keeps the save, and the line goes.
      await page.evaluate('window.refuseStorage = false');
      await page.waitFor('getComputedStyle(document.getElementById("storage")).display === "none"',
        { what: 'the line to go', timeoutMs: 10000 });
      await page.waitFor('Module._tessavor_sync_pending() === 0');
      await page.close();
      const check = await playGame(browser, server, { context, hub: false });
      await waitInspect(check, 'store kfirstH', v => v && v.value === '1');
    } finally {
      await browser.close();
    }
  });

  test('a save exported from one browser and imported in another carries every value', async () => {
    const browser = await launch();
    try {
      const from = await browser.newContext();
      await prepareSave(browser, server, from, settledPlayer(['store set kcoin int 4242', 'store set kcash int 17']));
      const exporter = await browser.newPage('about:blank', { context: from });
      await exporter.goto(`${server.url}index.html?export`);
      const exported = await exporter.waitFor('window.tessavorExit', { what: 'the export' });
      assert.equal(exported.code, 0, exported.message);
      const bytes = Buffer.from(await exporter.evaluate('Array.from(window.tessavorExport)'));
      assert.equal(bytes.subarray(0, 15).toString(), 'SQLite format 3', 'a save file of its own');
      const file = path.join(scratch, `exported-${process.pid}.sqlite`);
      fs.writeFileSync(file, bytes);

      // Another browser profile, which already has a save of its own.
      const to = await browser.newContext();
      await prepareSave(browser, server, to, settledPlayer(['store set kcoin int 1']));
      const importer = await browser.newPage('about:blank', { context: to });
      await importer.goto(`${server.url}index.html?import`);
      await importer.waitFor('document.getElementById("import") !== null', { what: 'the file chooser' });
      const { root } = await importer.send('DOM.getDocument');
      const { nodeId } = await importer.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#import' });
      await importer.send('DOM.setFileInputFiles', { nodeId, files: [file] });
      const imported = await importer.waitFor('window.tessavorExit', { what: 'the import' });
      assert.equal(imported.code, 0, imported.message);
      await importer.close();
      const page = await playGame(browser, server, { context: to });
      assert.equal((await inspect(page, 'store kcoin')).value, '4242');
      assert.equal((await inspect(page, 'store kcash')).value, '17');
    } finally {
      await browser.close();
    }
  });

  test('a second tab on the same save is refused with the game\'s message, and writes nothing', async () => {
    const browser = await launch();
    try {
      const context = await browser.newContext();
      await prepareSave(browser, server, context, settledPlayer(['store set kcoin int 1234']));
      const first = await playGame(browser, server, { context });
      const second = await playGame(browser, server, { context, hub: false });
      const exit = await second.waitFor('window.tessavorExit', { what: 'the second tab to stop' });
      assert.equal(exit.code, 1);
      assert.match(exit.message, /Another running copy of the game is already using the saved game/);
      assert.match(await second.evaluate('document.getElementById("message").textContent'), /Another running copy/);
      assert.equal(await second.evaluate('Module._tessavor_frame_count()'), 0, 'the refused tab plays no frame');
      // The first plays on, on its save, once it is the tab in front again.
      await first.send('Page.bringToFront');
      await first.waitFor('document.visibilityState === "visible"');
      const frames = await first.evaluate('Module._tessavor_frame_count()');
      await sleep(400);
      assert.ok(await first.evaluate('Module._tessavor_frame_count()') > frames);
      assert.equal((await inspect(first, 'store kcoin')).value, '1234');
    } finally {
      await browser.close();
    }
  });
});

test('a scenario or a save named by a link from another site is refused, touching nothing', async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext();
    await prepareSave(browser, server, context, settledPlayer(['store set kcoin int 77']));
    const page = await browser.newPage('about:blank', { context });
    const elsewhere = server.url.replace('127.0.0.1', 'localhost');
    for (const query of [`script=${elsewhere}scenarios/loading.scn`, `script=/scenarios/loading.scn&save=${elsewhere}scenarios/data/broken_store.sqlite`]) {
      await page.goto(`${server.url}index.html?${query}`);
      const exit = await page.waitFor('window.tessavorExit');
      assert.equal(exit.code, 2);
      assert.match(exit.message, /only a file of this site/);
      assert.equal(await page.evaluate('typeof window.Module'), 'undefined', 'the game did not start');
    }
    await page.close();
    const game = await playGame(browser, server, { context });
    assert.equal((await inspect(game, 'store kcoin')).value, '77');
  } finally {
    await browser.close();
  }
});

test('a hidden page plays no frames, and plays on when shown', async () => {
  const browser = await launch();
  try {
    const page = await playGame(browser, server);
    const frames = () => page.evaluate('Module._tessavor_frame_count()');
    const { windowId } = await browser.send('Browser.getWindowForTarget', { targetId: page.targetId });
    await browser.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
    await page.waitFor('document.visibilityState === "hidden"', { what: 'the page to be hidden' });
    const hidden = await frames();
    await sleep(1000);
    assert.equal(await frames(), hidden, 'no frame while hidden');
    await browser.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
    await page.waitFor('document.visibilityState === "visible"');
    await page.waitFor(`Module._tessavor_frame_count() > ${hidden + 5}`, { timeoutMs: 5000, what: 'frames again' });
  } finally {
    await browser.close();
  }
});

test('the gift-code box takes text from the HTML field over it, an IME\'s composition included', async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext();
    await prepareSave(browser, server, context, settledPlayer(['store set kcoin int 500']));
    const page = await playGame(browser, server, { ...PHONE, context });
    await page.tap(...center(await waitInspect(page, 'tag 30')));
    await page.tap(...center(await waitInspect(page, 'node btGift')));
    const box = await waitInspect(page, 'node ebGift');
    await page.tap(...center(box));
    await page.waitFor('document.activeElement === document.getElementById("textfield")',
      { what: 'the text field to take the focus' });
    // The field lies over the box.
    const field = await page.evaluate('JSON.stringify(document.getElementById("textfield").getBoundingClientRect())');
    const rect = JSON.parse(field);
    assert.ok(Math.abs(rect.x - box.x) < 2 && Math.abs(rect.width - box.width) < 2, `${field} over ${JSON.stringify(box)}`);
    // A composition shows in the field only; the box gets the text once committed.
    await page.send('Input.imeSetComposition', { text: 'PLU', selectionStart: 3, selectionEnd: 3 });
    await sleep(100);
    assert.equal((await inspect(page, 'node ebGift')).text, '');
    await page.send('Input.insertText', { text: 'PLUMB' });
    await page.send('Input.insertText', { text: '2741' });
    await waitInspect(page, 'node ebGift', v => v && v.text === 'PLUMB2741', 3000);
    for (const type of ['keyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    await page.waitFor('document.getElementById("textfield").style.display === "none"', { what: 'the field to go' });
    await page.tap(...center(await waitInspect(page, 'node btGiftContinue')));
    const coins = await waitInspect(page, 'store kcoin', v => v && v.value === '10500', 3000);
    assert.equal(coins.value, '10500');
    assert.equal((await inspect(page, 'store reCode')).value, 'PLUMB2741');
  } finally {
    await browser.close();
  }
});

test('a ~ pattern matches a long stored text whole, with no thread to give it a deep stack', async () => {
  const browser = await launch();
  try {
    // Near the 256 KiB that ~ matches at most: the desktop matches such a text on a thread of
    // its own; the browser has none.
    const big = 'ab'.repeat(120 * 1024);
    const file = path.join(scratch, `long-match-${process.pid}.scn`);
    fs.writeFileSync(file, [`store set big string "${big}"`, 'expect store big ~ "(ab)*"',
      'expect store big ~ "[ab]*b"', `store set bigger string "${big}${big}c"`,
      'expect store bigger ~ "(ab)*c"', ''].join('\n'));
    const result = await playScenario(browser, server, `/scratch/${path.basename(file)}`);
    assert.equal(result.code, 1, result.message);
    assert.match(result.message, /line 5: .*more than ~ matches/, 'a text past the limit is refused, not matched');
  } finally {
    await browser.close();
  }
});

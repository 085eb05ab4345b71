// Measures the browser build as a player meets it, in headless Chromium:
//   node tools/web/measure.mjs start [SITE]   what a first visit downloads (compressed, as the
//                                            server sends it) and how long until the loading
//                                            scene and the hub show, at 9 Mbit/s and 150 ms
//   node tools/web/measure.mjs loss [SITE]    what a tab killed soon after a write loses: the
//                                            browser is killed at growing delays after a
//                                            committed write and started again on its profile
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from '../../tests/web/browser.mjs';
import { startServer } from './serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [mode = 'start', siteArg] = process.argv.slice(2);
const site = path.resolve(siteArg || path.join(repo, 'build/web'));

const inspect = (page, q) => page.evaluate(
  `window.Module && Module._tessavor_inspect ? Module.ccall('tessavor_inspect','string',['string'],[${JSON.stringify(q)}]) : 'null'`)
  .then(JSON.parse).catch(() => null);

async function measureStart() {
  const server = await startServer({ root: site });
  const browser = await Browser.launch();
  const rows = [];
  for (const [label, kbps, latency] of [['9 Mbit/s, 150 ms', 9000, 150], ['unthrottled loopback', 0, 0]]) {
    const page = await browser.newPage('about:blank', { context: await browser.newContext() });
    await page.send('Network.enable');
    if (kbps) {
      await page.send('Network.emulateNetworkConditions', { offline: false, latency,
        downloadThroughput: kbps * 1000 / 8, uploadThroughput: 2000 * 1000 / 8 });
    }
    const bytes = new Map();
    page.browser.on(m => {
      if (m.sessionId === page.sessionId && m.method === 'Network.loadingFinished') bytes.set(m.params.requestId, m.params.encodedDataLength);
    });
    const t0 = Date.now();
    await page.send('Page.navigate', { url: server.url + 'index.html?sw=0' });
    await page.waitFor('window.Module && Module._tessavor_frame_count && Module._tessavor_frame_count() > 0',
      { timeoutMs: 300000, intervalMs: 20 });
    const firstFrame = Date.now() - t0;
    await page.waitFor(`window.Module && Module._tessavor_inspect && Module.ccall('tessavor_inspect','string',['string'],['node btPLay']) !== 'null'`,
      { timeoutMs: 300000, intervalMs: 20 });
    const hub = Date.now() - t0;
    await new Promise(r => setTimeout(r, 500));
    const total = [...bytes.values()].reduce((a, b) => a + b, 0);
    rows.push(`${label}: ${(total / 1e6).toFixed(2)} MB over the wire; the loading scene after ` +
      `${(firstFrame / 1000).toFixed(1)} s, the hub after ${(hub / 1000).toFixed(1)} s`);
    await page.close();
  }
  await browser.close();
  await server.close();
  console.log(rows.join('\n'));
}

// One trial: a fresh profile, a new player's first taps (the help, then the login reward: a
// committed write of the cash), the browser killed `delayMs` after the finger lifts, then
// started again on the same profile: was the cash kept?
async function lossTrial(server, delayMs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessavor-loss-'));
  let browser = await Browser.launch({ userDataDir: profile });
  try {
    let page = await browser.newPage();
    await page.goto(server.url + 'index.html?sw=0');
    await page.waitFor(`window.Module && Module._tessavor_inspect && Module.ccall('tessavor_inspect','string',['string'],['node laHelp']) !== 'null'`,
      { timeoutMs: 60000 });
    await new Promise(r => setTimeout(r, 700));
    const collect = await inspect(page, 'tag 23');
    const at = [collect.x + collect.width / 2, collect.y + collect.height / 2];
    await page.tap(...at);
    await page.waitFor(`Module.ccall('tessavor_inspect','string',['string'],['node laHelp']) === 'null' ||
      !JSON.parse(Module.ccall('tessavor_inspect','string',['string'],['node laHelp'])).visible`);
    // The game wrote nothing yet; make sure its copy is quiet before the write.
    await page.waitFor('Module._tessavor_sync_pending() === 0');
    await page.touch('touchStart', ...at);
    await page.touch('touchEnd', ...at);
    const lifted = Date.now();
    await page.waitFor(`Module.ccall('tessavor_inspect','string',['string'],['store kcash']) !== 'null'`, { intervalMs: 2 });
    const written = Date.now() - lifted;
    await new Promise(r => setTimeout(r, Math.max(0, delayMs - written)));
    await browser.close({ hard: true });
    browser = await Browser.launch({ userDataDir: profile });
    page = await browser.newPage();
    await page.goto(server.url + 'index.html?sw=0');
    await page.waitFor(`window.Module && Module._tessavor_inspect && Module.ccall('tessavor_inspect','string',['string'],['node btPLay']) !== 'null'`,
      { timeoutMs: 60000 });
    const kept = await inspect(page, 'store kcash');
    return { kept: kept !== null, written };
  } finally {
    await browser.close({ hard: true });
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) {
      console.warn(`left ${profile}: ${e.message}`);
    }
  }
}

async function measureLoss() {
  const server = await startServer({ root: site });
  const lines = [];
  for (const delay of [0, 50, 100, 150, 200, 300, 500, 1000]) {
    const results = [];
    for (let i = 0; i < 3; i++) results.push(await lossTrial(server, delay));
    const kept = results.filter(r => r.kept).length;
    lines.push(`killed ${String(delay).padStart(4)} ms after the tap: kept ${kept} of ${results.length}` +
      ` (the write itself came ${results.map(r => r.written).join(', ')} ms after the tap)`);
    console.log(lines[lines.length - 1]);
  }
  await server.close();
}

if (mode === 'start') await measureStart();
else if (mode === 'loss') await measureLoss();
else {
  console.error('usage: node tools/web/measure.mjs start|loss [SITE]');
  process.exit(2);
}

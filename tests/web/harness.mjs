// What the browser tests share: the site served on 127.0.0.1 (with the scenario folders beside
// it), Chromium launched headless, and a scenario played in a page to its exit status.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../tools/web/serve.mjs';
import { Browser } from './browser.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.TESSAVOR_WEB_SITE || path.join(repo, 'build/web');
// The options the browser's own scenarios (tests/web/scenarios) run with, on a device set to
// English (the browser is started in English: browser.mjs). Those of tests/scenarios run bare,
// as on the desktop (cmake/tests/scenarios.cmake): each carries its clock, seed and language.
export const SCENARIO_OPTIONS = { seed: 1, clock: 1767225600 };

// Files a test makes for the page (scenarios, profiles, saves), gone when the file's tests end
// (and at exit, for the tools that use this without the test runner).
export const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tessavor-web-test-'));
const removeScratch = () => fs.rmSync(scratch, { recursive: true, force: true, maxRetries: 5 });
if (process.env.NODE_TEST_CONTEXT) after(removeScratch);  // under `node --test`
process.on('exit', removeScratch);

export async function serve() {
  if (!fs.existsSync(path.join(site, 'tessavor.wasm')))
    throw new Error(`no browser build in ${site}: run bash scripts/web.sh first`);
  return startServer({ root: site, mounts: {
    '/scenarios': path.join(repo, 'tests/scenarios'),
    '/web-scenarios': path.join(repo, 'tests/web/scenarios'),
    '/scratch': scratch,
  } });
}

export function scenarioUrl(server, script, options = {}, { bare = false } = {}) {
  const query = new URLSearchParams({ script, ...(bare ? {} : SCENARIO_OPTIONS), ...options });
  return `${server.url}index.html?${query}`;
}

// Plays a scenario in `page` (a new page in a fresh profile unless given) and returns
// {code, message, console}.
export async function playScenario(browser, server, script, { page, options, bare = false, timeoutMs = 240000 } = {}) {
  const own = !page;
  if (own) page = await browser.newPage('about:blank', { context: await browser.newContext() });
  await page.goto(scenarioUrl(server, script, options, { bare }));
  const exit = await page.waitFor('window.tessavorExit', { timeoutMs, intervalMs: 100, what: `the end of ${script}` });
  const result = { ...exit, console: page.console.slice() };
  if (own) await page.close();
  return result;
}

export async function launch(options) {
  return Browser.launch(options);
}

// What the game shows of a node ("node NAME", "tag N") or holds for a key ("store KEY"); null
// when there is none (src/engine/web/web_inspect.h).
export async function inspect(page, query) {
  const json = await page.evaluate(
    `window.Module && Module._tessavor_inspect ? Module.ccall('tessavor_inspect', 'string', ['string'], [${JSON.stringify(query)}]) : 'null'`);
  return JSON.parse(json);
}

export async function waitInspect(page, query, test = v => v && (v.visible ?? true), timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await inspect(page, query).catch(() => null);
    if (test(value)) return value;
    if (Date.now() > until)
      throw new Error(`waited ${timeoutMs} ms for ${query}, got ${JSON.stringify(value)}; the page said:\n${page.console.slice(-12).join('\n')}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

export const center = r => [r.x + r.width / 2, r.y + r.height / 2];

// Values written into the save of `context` before the game is played there: a scenario of
// `store set` lines, no frame played.
let prepared = 0;
export async function prepareSave(browser, server, context, lines) {
  const name = `prepare-${process.pid}-${++prepared}.scn`;
  fs.writeFileSync(path.join(scratch, name), lines.join('\n') + '\n');
  const page = await browser.newPage('about:blank', { context });
  const result = await playScenario(browser, server, `/scratch/${name}`, { page });
  await page.close();
  if (result.code !== 0) throw new Error(`preparing the save: ${result.message}`);
}

// The game played as a player would, in `context` (fresh when not given): the page opened at
// this viewport, and the hub reached (its fade over).
export async function playGame(browser, server, { context, viewport = [960, 640], scale = 1, mobile = false,
  query = 'sw=0', hub = true } = {}) {
  const page = await browser.newPage('about:blank', { context: context || await browser.newContext() });
  await page.viewport(viewport[0], viewport[1], { scale, mobile });
  await page.goto(`${server.url}index.html?${query}`);
  if (hub) {
    await waitInspect(page, 'node btPLay', v => v !== null, 60000);
    await new Promise(r => setTimeout(r, 700));
  }
  return page;
}

// A save with no first-run help and no login reward waiting, so that the hub is free to play.
export function settledPlayer(extra = []) {
  const now = Math.floor(Date.now() / 1000);
  return ['store set kfirstH int 1', 'store set kUpdate21 int 1', 'store set kTotalKata int 1',
    `store set LastLogin double ${now - 600}`, ...extra];
}

export const sleep = ms => new Promise(r => setTimeout(r, ms));

// What the browser tests share: the site served on 127.0.0.1 (with the scenario folders beside
// it), Chromium launched headless, and a scenario played in a page to its exit status.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../tools/web/serve.mjs';
import { Browser } from './browser.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.TESSAVOR_WEB_SITE || path.join(repo, 'build/web');
// The desktop options every scenario of tests/scenarios runs with (cmake/tests/scenarios.cmake).
export const SCENARIO_OPTIONS = { seed: 1, lang: 'en', clock: 1767225600 };

export const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tessavor-web-test-'));

export async function serve() {
  if (!fs.existsSync(path.join(site, 'tessavor.wasm')))
    throw new Error(`no browser build in ${site}: run bash scripts/web.sh first`);
  return startServer({ root: site, mounts: {
    '/scenarios': path.join(repo, 'tests/scenarios'),
    '/web-scenarios': path.join(repo, 'tests/web/scenarios'),
    '/scratch': scratch,
  } });
}

export function scenarioUrl(server, script, options = {}) {
  const query = new URLSearchParams({ script, ...SCENARIO_OPTIONS, ...options });
  return `${server.url}index.html?${query}`;
}

// Plays a scenario in `page` (a new page in a fresh profile unless given) and returns
// {code, message, console}.
export async function playScenario(browser, server, script, { page, options, timeoutMs = 240000 } = {}) {
  const own = !page;
  if (own) page = await browser.newPage('about:blank', { context: await browser.newContext() });
  await page.goto(scenarioUrl(server, script, options));
  const exit = await page.waitFor('window.tessavorExit', { timeoutMs, intervalMs: 100, what: `the end of ${script}` });
  const result = { ...exit, console: page.console.slice() };
  if (own) await page.close();
  return result;
}

export async function launch(options) {
  return Browser.launch(options);
}

// The service worker and the manifest: the game can be installed as an app; after one visit it
// starts with the server gone; and a new version of the site takes over with a cache of its own,
// whole, once no page of the old one is open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { startServer } from '../../tools/web/serve.mjs';
import { inspect, launch, repo, scratch, site, sleep, waitInspect } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The caches of the site's versions, and how many files the newest holds.
const CACHES = `caches.keys().then(async keys => {
  const ours = keys.filter(k => k.startsWith('tessavor-'));
  const files = ours.length ? (await (await caches.open(ours[ours.length - 1])).keys()).length : 0;
  return JSON.stringify({ names: ours, files });
})`;

async function visitUntilCached(context, url) {
  const page = await browser.newPage('about:blank', { context });
  await page.goto(url);
  await waitInspect(page, 'node btPLay', v => v !== null, 60000);
  await page.waitFor('navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)');
  const wanted = JSON.parse(fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]).length;
  await page.waitFor(`${CACHES}.then(s => JSON.parse(s).files >= ${wanted})`, { what: 'the cache to be filled' });
  return page;
}

test('the browser finds the game installable: its manifest, its icons and a service worker', async () => {
  // A profile kept on disk: an incognito one installs nothing.
  const profile = fs.mkdtempSync(path.join(scratch, 'installable-'));
  const own = await launch({ userDataDir: profile });
  const server = await startServer({ root: site });
  try {
    const page = await own.newPage();
    await page.goto(server.url + 'index.html');
    await waitInspect(page, 'node btPLay', v => v !== null, 60000);
    await page.waitFor('navigator.serviceWorker.controller !== null', { what: 'the service worker to take the page' });
    const manifest = await page.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const icons = JSON.parse(manifest.data).icons.map(i => `${i.sizes} ${i.purpose}`);
    assert.deepEqual(icons, ['192x192 any', '512x512 any', '512x512 maskable']);
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await own.close();
    await server.close();
  }
});

test('a second visit with the server gone starts the game from its cache', async () => {
  const server = await startServer({ root: site });
  const context = await browser.newContext();
  const first = await visitUntilCached(context, server.url + 'index.html');
  await first.close();
  await server.close();
  // Nothing answers at that address now: every file comes from the cache.
  const page = await browser.newPage('about:blank', { context });
  await page.goto(server.url + 'index.html');
  await waitInspect(page, 'node btPLay', v => v !== null, 60000);
  await page.waitFor('Module._tessavor_frame_count() > 30', { what: 'the game to play' });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a new version replaces the cache whole, never mixing two versions\' files', async () => {
  // A copy of the site, served from one address while it changes version.
  const root = fs.mkdtempSync(path.join(scratch, 'site-'));
  fs.cpSync(site, root, { recursive: true });
  const server = await startServer({ root });
  const context = await browser.newContext();
  const old = await visitUntilCached(context, server.url + 'index.html');
  const before = JSON.parse(await old.evaluate(CACHES));
  assert.equal(before.names.length, 1);

  // The next version: its page differs by one line, so its worker names another cache.
  const page = fs.mkdtempSync(path.join(scratch, 'page-'));
  fs.cpSync(path.join(repo, 'web'), page, { recursive: true });
  fs.appendFileSync(path.join(page, 'page.js'), '// the next version\n');
  execFileSync('node', [path.join(repo, 'tools/web/site.mjs'), '--page', page, '--site', root,
    '--icons', path.join(root, 'icons'), '--version', 'next']);

  // While a page of the old version is open, the old one serves every file.
  await old.reload();
  await waitInspect(old, 'node btPLay', v => v !== null, 60000);
  assert.doesNotMatch(await old.evaluate('fetch("page.js").then(r => r.text())'), /the next version/);
  await old.waitFor(`navigator.serviceWorker.getRegistration().then(r => r && r.waiting !== null)`,
    { what: 'the new worker to wait' });
  assert.doesNotMatch(await old.evaluate('fetch("page.js").then(r => r.text())'), /the next version/);
  await old.close();

  // With no page of the old version left, the new one takes over: its files, its cache alone.
  let fresh;
  for (let tries = 0; ; tries++) {
    fresh = await browser.newPage('about:blank', { context });
    await fresh.goto(server.url + 'index.html');
    const caches = JSON.parse(await fresh.evaluate(CACHES));
    if (caches.names.length === 1 && caches.names[0] !== before.names[0]) break;
    assert.ok(tries < 20, `the new version did not take over: ${JSON.stringify(caches)}`);
    await fresh.close();
    await sleep(250);
  }
  assert.match(await fresh.evaluate('fetch("page.js").then(r => r.text())'), /the next version/);
  assert.match(await fresh.evaluate('document.scripts[0].src'), /page\.js$/);
  await waitInspect(fresh, 'node btPLay', v => v !== null, 60000);
  assert.ok(await inspect(fresh, 'node btPLay'));
  await fresh.close();
  await server.close();
});

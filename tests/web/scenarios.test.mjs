// Every scenario file of tests/scenarios, played inside the browser build on its simulated clock
// bare as on the desktop (no seed, clock or language in the address: the file carries them),
// each in a fresh profile: it must end as on the desktop (status 0).
// Those that expect the game to quit are skipped, and say so.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launch, playScenario, repo, serve } from './harness.mjs';

const folder = path.join(repo, 'tests/scenarios');
const files = fs.readdirSync(folder).filter(f => f.endsWith('.scn')).sort();

describe('scenarios in the browser', { concurrency: Number(process.env.TESSAVOR_WEB_JOBS || 3) }, () => {
  let browser, server;
  before(async () => {
    server = await serve();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const file of files) {
    // A browser tab is not the game's to close (no quit there): a script that expects the game
    // to quit plays on the desktop only.
    const quits = /^\s*expect quit\b/m.test(fs.readFileSync(path.join(folder, file), 'utf8'));
    test(file, { skip: quits && 'it expects the game to quit, which a browser tab does not' }, async () => {
      const name = file.replace(/\.scn$/, '');
      // A scenario with a prepared save starts from it, as on the desktop.
      const prepared = path.join(folder, 'data', `${name}.sqlite`);
      const options = fs.existsSync(prepared) ? { save: `/scenarios/data/${name}.sqlite` } : {};
      const result = await playScenario(browser, server, `/scenarios/${file}`, { options, bare: true });
      assert.equal(result.code, 0, `${file}: ${result.message}\n${result.console.slice(-12).join('\n')}`);
    });
  }
});

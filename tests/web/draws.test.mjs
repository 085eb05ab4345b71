// The same seed draws the same numbers on the desktop and in the browser: one scenario of random
// play (which materials pop up, where, how rare) ends with the whole store printed, by the
// desktop build and by the browser build, and the two prints must be the same.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { SCENARIO_OPTIONS, launch, playScenario, repo, scratch, serve } from './harness.mjs';

const desktop = process.env.TESSAVOR_DESKTOP_GAME || path.join(repo, 'build/debug/tessavor');
const script = 'tests/web/scenarios/same_draws.scn';
const dumpLines = lines => lines.filter(l => / = (int|bool|double|string) /.test(l));

test('the same seed draws the same numbers as the desktop build', {
  skip: !fs.existsSync(desktop) && `no desktop build at ${desktop} (set TESSAVOR_DESKTOP_GAME)`,
}, async () => {
  const work = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  const run = spawnSync(desktop, ['--headless', '--seed', String(SCENARIO_OPTIONS.seed),
    '--clock', String(SCENARIO_OPTIONS.clock), '--store', path.join(work, 'store.sqlite'), '--script', path.join(repo, script)],
  { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
    LANG: 'en_US.UTF-8', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '',
    XDG_DATA_HOME: path.join(work, 'data'), XDG_CONFIG_HOME: path.join(work, 'config') } });
  assert.equal(run.status, 0, run.stderr);
  const onDesktop = dumpLines(run.stdout.split('\n'));
  assert.ok(onDesktop.length > 10, `the desktop printed its store:\n${run.stdout}`);

  const server = await serve();
  const browser = await launch();
  try {
    const result = await playScenario(browser, server, '/web-scenarios/same_draws.scn');
    assert.equal(result.code, 0, result.message);
    assert.deepEqual(dumpLines(result.console), onDesktop);
  } finally {
    await browser.close();
    await server.close();
  }
});

// A small driver for Chromium over the DevTools protocol, on a pipe (no web socket needed): launch
// the browser headless, open pages in fresh profiles, evaluate, wait, send real touch and mouse
// input, change the viewport and the network, take screenshots. The browser tests and the
// measurements use it; it builds nothing.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function chromiumPath() {
  if (process.env.TESSAVOR_CHROMIUM) return process.env.TESSAVOR_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (install the Debian package chromium, or set TESSAVOR_CHROMIUM)');
}

export class Browser {
  static async launch({ userDataDir, args = [] } = {}) {
    const profile = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tessavor-chromium-'));
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-default-apps', '--no-default-browser-check', '--enable-unsafe-swiftshader',
      // The device's language, which the game starts in: English, whatever the machine's.
      '--lang=en-US', '--accept-lang=en-US',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, ...args];
    // Chromium will not start as root without it; a player's browser never runs as root.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    // A process group of its own, so that a hard close ends its helpers with it.
    const child = spawn(chromiumPath(), [...flags, 'about:blank'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    const browser = new Browser(child, profile, !userDataDir);
    child.stderr.on('data', d => { browser.stderr += d; });
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile, ownProfile) {
    this.child = child;
    this.profile = profile;
    this.ownProfile = ownProfile;
    this.stderr = '';
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.exited = new Promise(resolve => child.once('exit', resolve));
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', chunk => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.stdio[3].on('error', () => {});  // a write after the browser went; its call fails above
    child.once('exit', (code, signal) => {
      for (const { reject, method } of this.pending.values())
        reject(new Error(`${method}: the browser exited (${code ?? signal})\n${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      if (!call) return;
      this.pending.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // One command; it fails (never hangs) when the browser is gone or does not answer in time.
  send(method, params = {}, sessionId, timeoutMs = 120000) {
    if (this.child.exitCode !== null || this.child.signalCode !== null)
      return Promise.reject(new Error(`${method}: the browser exited (${this.child.exitCode ?? this.child.signalCode})\n${this.stderr.slice(-2000)}`));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer within ${timeoutMs} ms`));
      }, timeoutMs);
      const done = f => v => { clearTimeout(timer); f(v); };
      this.pending.set(id, { resolve: done(resolve), reject: done(reject), method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // A page in a fresh profile of its own (empty storage), or in `context` when given.
  async newContext() {
    const { browserContextId } = await this.send('Target.createBrowserContext', { disposeOnDetach: true });
    return browserContextId;
  }

  async newPage(url = 'about:blank', { context } = {}) {
    const params = { url: 'about:blank' };
    if (context) params.browserContextId = context;
    const { targetId } = await this.send('Target.createTarget', params);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.init();
    if (url !== 'about:blank') await page.goto(url);
    return page;
  }

  // Closes the browser as a player would (its storage written), or kills it (`hard`).
  async close({ hard = false } = {}) {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const kill = () => { try { process.kill(-this.child.pid, 'SIGKILL'); } catch { this.child.kill('SIGKILL'); } };
      if (hard) kill();
      else this.send('Browser.close').catch(() => {});
      const timer = setTimeout(kill, 10000);
      await this.exited;
      clearTimeout(timer);
    }
    // The browser's helpers may still be writing there for a moment after it went.
    if (this.ownProfile) fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    this.errors = [];
    browser.on(m => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled')
        this.console.push(m.params.args.map(a => a.value ?? a.description ?? '').join(' '));
      else if (m.method === 'Runtime.exceptionThrown')
        this.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async init() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  async goto(url) {
    const loaded = this.waitEvent('Page.loadEventFired', 60000);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitEvent('Page.loadEventFired', 60000);
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  waitEvent(method, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { off(); reject(new Error(`no ${method} within ${timeoutMs} ms`)); }, timeoutMs);
      const off = this.browser.on(m => {
        if (m.sessionId === this.sessionId && m.method === method) {
          clearTimeout(timer);
          off();
          resolve(m.params);
        }
      });
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error naming what it waited for.
  async waitFor(expression, { timeoutMs = 60000, intervalMs = 50, what } = {}) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) {
        const tail = this.console.slice(-15).join('\n');
        throw new Error(`waited ${timeoutMs} ms for ${what || expression}; the page said:\n${tail}\n${this.errors.join('\n')}`);
      }
      await new Promise(r => setTimeout(r, intervalMs));
    }
  }

  async viewport(width, height, { scale = 1, mobile = false } = {}) {
    await this.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: scale, mobile, screenOrientation:
        { type: width >= height ? 'landscapePrimary' : 'portraitPrimary', angle: width >= height ? 90 : 0 } });
    if (mobile) await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // A finger: real touch events at CSS pixels, as a phone's screen sends them.
  touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    return this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await new Promise(r => setTimeout(r, 60));
    await this.touch('touchEnd', x, y);
  }

  async swipe(x0, y0, x1, y1, steps = 12, stepMs = 30) {
    await this.touch('touchStart', x0, y0);
    for (let i = 1; i <= steps; i++) {
      await new Promise(r => setTimeout(r, stepMs));
      await this.touch('touchMove', x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    await this.touch('touchEnd', x1, y1);
  }

  async click(x, y) {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
  }
}

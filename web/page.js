// The page around the game: the loading bar while the game downloads, the save's lock and
// storage, the life cycle (hidden, shown, closing), sound on the first touch, the text field over
// a text box being edited, full screen, and the service worker.
//
// index.html?export downloads a copy of the save; index.html?import makes a chosen save file the
// save (the current one kept as a backup), as the desktop's --export and --import do.
// index.html?script=URL plays a scenario file on the simulated clock (the browser tests);
// &seed=N, &lang=CODE and &clock=EPOCH are passed on as the desktop's options, &save=URL starts
// it from that save file; the run's exit status lands in window.tessavorExit = {code, message}.
'use strict';
(() => {
  const SIZES = @SIZES@;  // uncompressed bytes of each download (tools/web/site.mjs)
  const VERSION = '@VERSION@';  // the game's files are asked for under it: never another version's
  const params = new URLSearchParams(location.search);
  const scenario = params.get('script');
  const transfer = params.has('export') ? 'export' : params.has('import') ? 'import' : null;
  const EXPORT_FILE = '/tmp/tessavor-save.sqlite', IMPORT_FILE = '/tmp/tessavor-import.sqlite';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar > div');
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const field = document.getElementById('textfield');
  const fullscreenButton = document.getElementById('fullscreen');
  const storageNote = document.getElementById('storage');

  // A message over the page; `extra` elements (a link, a file chooser) go below the text.
  function showMessage(text, ...extra) {
    const box = document.createElement('div');
    box.textContent = text;
    for (const e of extra) {
      const line = document.createElement('p');
      line.append(e);
      box.append(line);
    }
    message.replaceChildren(box);
    message.classList.add('shown');
  }
  const backToGame = () => Object.assign(document.createElement('a'), { href: './', textContent: 'Play', style: 'color:#f0c56a' });

  // The end of an export: the copy handed to the browser as a download.
  function offerExport() {
    const bytes = FS.readFile(EXPORT_FILE);
    window.tessavorExport = bytes;
    const link = Object.assign(document.createElement('a'), {
      href: URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' })),
      download: 'tessavor-save.sqlite', textContent: 'Download the save again', style: 'color:#f0c56a' });
    document.body.append(link);
    link.click();
    link.remove();
    showMessage('Your save is downloaded as tessavor-save.sqlite. Import it in any browser with index.html?import.',
      link, backToGame());
  }
  function chooseImport() {
    const chooser = Object.assign(document.createElement('input'), { type: 'file', id: 'import', accept: '.sqlite,application/octet-stream' });
    chooser.addEventListener('change', async () => {
      if (!chooser.files.length) return;
      FS.writeFile(IMPORT_FILE, new Uint8Array(await chooser.files[0].arrayBuffer()));
      showMessage('Importing…');
      Module.callMain(['--import', IMPORT_FILE]);
    });
    showMessage('Choose a save file (tessavor-save.sqlite) to make it this browser\'s save; the current one is kept as a backup.',
      chooser, backToGame());
  }

  // ---- the page's side of the game (web_text_field.cpp, main_web.cpp, posix_web.cpp) ----
  let fieldOpen = false;
  const page = {
    holdsSaveLock: false,
    exited(code, text) {
      window.tessavorExit = { code, message: text };
      if (transfer === 'export' && code === 0) offerExport();
      else if (transfer) showMessage(text, backToGame());
      else if (!scenario && code !== 0) showMessage(text || 'The game stopped.');
    },
    showTextField(x, y, w, h, text, maxLength, fontPx) {
      Object.assign(field.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px',
        fontSize: Math.max(12, fontPx) + 'px', display: 'block' });
      field.value = text;
      if (maxLength > 0) field.maxLength = maxLength; else field.removeAttribute('maxLength');
      fieldOpen = true;
      field.focus({ preventScroll: true });
      field.setSelectionRange(text.length, text.length);
    },
    // While the browser keeps no copy of the save, a line at the top says so (the game goes on).
    storageKept(keeping) {
      storageNote.style.display = keeping ? 'none' : 'block';
    },
    hideTextField() {
      fieldOpen = false;
      field.style.display = 'none';
      if (document.activeElement === field) canvas.focus({ preventScroll: true });
    },
  };
  const sendText = () => { if (fieldOpen) Module.ccall('tessavor_text_changed', null, ['string'], [field.value]); };
  const endText = how => { if (fieldOpen) Module._tessavor_text_done(how); };
  field.addEventListener('input', e => { if (!e.isComposing) sendText(); });
  field.addEventListener('compositionend', sendText);
  field.addEventListener('keydown', e => {
    if (e.isComposing) return;
    if (e.key === 'Enter') { e.preventDefault(); sendText(); endText(1); }
    else if (e.key === 'Escape') { e.preventDefault(); endText(2); }
  });
  field.addEventListener('blur', () => endText(0));

  // ---- sound: a browser lets it start only on a gesture, and touchstart is none ----
  const resumeAudio = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown', 'click'])
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));

  // ---- full screen (landscape where the phone allows it) ----
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen) && !scenario && !transfer;
  // In a bar beside the picture (480 x 320, as large as fits), never over the game: where the
  // bars are too narrow for it, there is none.
  const updateFullscreenButton = () => {
    const on = !!(document.fullscreenElement || document.webkitFullscreenElement);
    const w = window.innerWidth, h = window.innerHeight, size = 40, margin = 6;
    const scale = Math.min(w / 480, h / 320);
    const barX = (w - 480 * scale) / 2, barY = (h - 320 * scale) / 2;
    let place = null;
    if (barX >= size + 2 * margin) place = { right: (barX - size) / 2, top: margin };
    else if (barY >= size + 2 * margin) place = { right: margin, top: (barY - size) / 2 };
    const show = canFullscreen && !on && started && place;
    fullscreenButton.style.display = show ? 'block' : 'none';
    if (show) Object.assign(fullscreenButton.style, { right: place.right + 'px', top: place.top + 'px' });
  };
  window.addEventListener('resize', updateFullscreenButton);
  fullscreenButton.addEventListener('click', () => {
    const request = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' })
                                           : Promise.resolve(root.webkitRequestFullscreen());
    request.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
    canvas.focus({ preventScroll: true });
  });
  document.addEventListener('fullscreenchange', updateFullscreenButton);
  document.addEventListener('webkitfullscreenchange', updateFullscreenButton);

  // ---- the life cycle ----
  let started = false;
  document.addEventListener('visibilitychange', () => {
    if (!started) return;
    if (document.visibilityState === 'hidden') Module._tessavor_page_hidden();
    else Module._tessavor_page_shown();
  });
  window.addEventListener('pagehide', () => { if (started) Module._tessavor_page_closing(); });
  // A page brought back from the history had its save closed when it went: start it afresh.
  window.addEventListener('pageshow', e => { if (e.persisted) location.reload(); });

  // ---- downloads, with one bar for all of them ----
  const done = {};
  const total = Object.values(SIZES).reduce((a, b) => a + b, 0);
  function progress() {
    const got = Object.values(done).reduce((a, b) => a + b, 0);
    const fraction = total ? Math.min(1, got / total) : 0;
    bar.style.width = (100 * fraction).toFixed(1) + '%';
    status.textContent = `Loading… ${(got / 1e6).toFixed(1)} / ${(total / 1e6).toFixed(1)} MB`;
  }
  async function download(name) {
    const response = await fetch(`${name}?v=${VERSION}`);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      chunks.push(value);
      length += value.length;
      done[name] = length;
      progress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes.buffer;
  }

  // ---- the save: this tab's alone (Web Locks), kept by the browser (IndexedDB) ----
  function takeSaveLock() {
    if (!navigator.locks) { page.holdsSaveLock = true; return Promise.resolve(); }
    return new Promise(resolve => {
      navigator.locks.request('tessavor-save', { ifAvailable: true }, lock => {
        page.holdsSaveLock = !!lock;
        resolve();
        // Held while the page lives; a refused tab starts as soon as the other one goes.
        if (!lock) {
          navigator.locks.request('tessavor-save', () => { if (!scenario) location.reload(); });
          return undefined;
        }
        return new Promise(() => {});
      });
    });
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // A scenario or a save to start from comes from this site only: a link made elsewhere must not
  // play commands on a player's save, nor hand it a file of someone else's choosing.
  const fromThisSite = url => new URL(url, location.href).origin === location.origin;

  async function start() {
    for (const key of ['script', 'save']) {
      if (params.has(key) && !fromThisSite(params.get(key))) {
        page.exited(2, `${key}=${params.get(key)}: only a file of this site is played here`);
        showMessage(`The link names a file of another site (${key}); it is not played.`, backToGame());
        return;
      }
    }
    progress();
    const fetchFile = (url, as) => fetch(url).then(r => {
      if (!r.ok) throw new Error(`${url}: ${r.status}`);
      return as === 'text' ? r.text() : r.arrayBuffer();
    });
    const save = scenario && params.get('save');
    const [wasm, data, script, saveBytes] = await Promise.all([
      download('tessavor.wasm'), download('tessavor.data'),
      scenario ? fetchFile(scenario, 'text') : null,
      save ? fetchFile(save) : null,
      takeSaveLock(),
    ]);
    const args = [];
    if (transfer === 'export') args.push('--export', EXPORT_FILE);
    if (scenario) {
      args.push('--script', '/scenario.scn');
      for (const [key, option] of [['seed', '--seed'], ['lang', '--lang'], ['clock', '--clock']])
        if (params.has(key)) args.push(option, params.get(key));
    }
    window.Module = {
      canvas,
      tessavorPage: page,
      arguments: args,
      print: text => console.log(text),
      printErr: text => console.error(text),
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(r => receive(r.instance, r.module),
          e => showMessage('The game cannot run in this browser: ' + e));
        return {};
      },
      getPreloadedPackage: () => data,
      preRun: [() => {
        for (const dir of ['/data', '/config']) {
          FS.mkdir(dir);
          FS.mount(IDBFS, {}, dir);
        }
        if (script !== null) FS.writeFile('/scenario.scn', script);
        Module.addRunDependency('storage');
        FS.syncfs(true, err => {
          if (err) console.error('[web] warning: the browser gave no saved game back: ' + err);
          if (saveBytes) FS.writeFile('/data/store.sqlite', new Uint8Array(saveBytes));
          Module.removeRunDependency('storage');
        });
      }],
      onRuntimeInitialized() {
        loading.style.display = 'none';
        if (transfer === 'import') {
          chooseImport();
          return;
        }
        started = !scenario && !transfer;
        updateFullscreenButton();
        canvas.focus({ preventScroll: true });
        Module.callMain(args);
      },
      onAbort: what => showMessage('The game stopped: ' + what),
    };
    const js = document.createElement('script');
    js.src = `tessavor.js?v=${VERSION}`;
    js.onerror = () => showMessage('The game could not be loaded. Check the connection and reload.');
    document.body.appendChild(js);
  }
  start().catch(e => showMessage('The game could not be loaded: ' + e.message + '. Check the connection and reload.'));

  if ('serviceWorker' in navigator && !scenario && params.get('sw') !== '0')
    navigator.serviceWorker.register('sw.js').catch(e => console.warn('no offline start: ' + e));
})();

// Starts the game in this page: a browser that cannot draw it is told so at once; one running
// game per browser (a second tab says so and stays idle), the offline copy of this build
// (service worker), the storage checks, then the module. The page's own lines in the console are
// debug lines; only warnings and errors show by default. A module of its own: the module's script
// (loan-office.js, an ES module whose default export makes the game's instance) is imported once
// its files are here, and nothing is put on the window.
// The one hook, for test drivers: window.LOAN_OFFICE_TEST, set before this script runs: { args:
// [...] (more engine options, e.g. --now, --seed), script: '...' (a scripted session played from
// the launch), files: { '/data/data.plist': base64 } (placed before the launch), safeArea: [top,
// right, bottom, left] (CSS pixels, instead of the browser's insets; read again on every resize) }.
// The page puts on it what a driver reads back: `page` (what the page has seen, `state` below) and
// `module` (the module's instance, from the moment it is being started: FS, ccall, loCall...).
var BUILD = '__BUILD_ID__';  // written by web/build-page.mjs
var DATA_BYTES = Number('__DATA_BYTES__') || 0;  // the resources' size, written by web/build-page.mjs
var MODULE_SCRIPT = 'loan-office.js';
var MODULE_CODE = 'loan-office.wasm';
var MODULE_DATA = 'loan-office.data';
var LOCK_NAME = 'loan-office-game';
var test = window.LOAN_OFFICE_TEST || null;

var TEXT = {
  secondTab: '钱庄风云已经在另一个标签页或窗口中运行。\n为了不让两边的进度互相覆盖，这里不会启动游戏。\n请回到那个页面继续玩，或者关闭它之后再打开这里。',
  retry: '重新检查',
  unavailable: '此浏览器不允许本页面保存数据（可能是无痕/隐私模式）。\n游戏可以照常玩，但关闭页面后进度不会保留。',
  full: '浏览器的存储空间已满，最新的进度没有保存。\n请清理浏览器的存储空间；在那之前游戏可以照常玩。',
  sync: '保存进度到浏览器时出错，最新的进度可能没有保存。',
  low: '浏览器的存储空间快满了，进度可能无法保存。',
  ended: '进度已保存，可以关闭此页面了。',
  again: '继续游戏',
  failed: '游戏无法启动：',
  noWebGL: '此浏览器无法显示游戏（需要 WebGL）。',
  unreadSlow: '浏览器的存储迟迟没有交出保存的进度。\n为了不让新游戏覆盖你的存档，游戏暂时不会开始。',
  unreadError: '无法读取保存在浏览器中的进度。\n为了不让新游戏覆盖你的存档，游戏暂时不会开始。',
  retryRead: '重试',
  reload: '重新载入',
  loading: '正在载入…',
  loadingData: '正在载入资源',
};

var canvas = document.getElementById('canvas');
var status = document.getElementById('status');
var notice = document.getElementById('notice');
var panel = document.getElementById('panel');

// What the page has seen, for the player's eyes and a test's.
var state = {
  build: BUILD,
  phase: 'booting',     // booting, refused, loading, unread, running, ended, failed
  storage: 'ok',        // ok, unavailable, full, sync, low
  persisted: null,      // the browser's answer to the persistent-storage request
  unread: null,         // 'slow' or 'error' while the saved game could not be read
  lock: null,           // 'locks' or 'channel': how the one-game rule was kept
  serviceWorker: null,  // 'controlled', 'installed', 'unsupported' or the error
  scriptResult: null,   // the scripted session's result (tests)
  syncs: 0,             // writes of the saved game to IndexedDB
  startedAt: null,      // milliseconds from the navigation to the launch
  firstFrameAt: null,   // ... and to the first frame drawn
  safeArea: null,       // the insets last handed to the game, CSS pixels: top, right, bottom, left
};
if (test) test.page = state;

// The module once it is being started (its options object, which the module's factory makes its
// instance).
var game = null;

var debug = function (line) { console.debug(line); };

// Puts text into an element, a line break for each "\n".
function setLines(element, text) {
  element.textContent = '';
  text.split('\n').forEach(function (line, i) {
    if (i) element.appendChild(document.createElement('br'));
    element.appendChild(document.createTextNode(line));
  });
}

function showPanel(text, buttonText, onButton) {
  setLines(panel.querySelector('p'), text);
  var button = panel.querySelector('button');
  button.hidden = !buttonText;
  button.textContent = buttonText || '';
  button.onclick = onButton || null;
  panel.hidden = false;
  status.hidden = true;
}

// A storage problem: a line over the game, which keeps playing.
function storageProblem(kind, text) {
  state.storage = kind;
  var line = TEXT[kind] || text || TEXT.sync;
  console.warn('storage: ' + kind + (text ? ' (' + text + ')' : ''));
  setLines(notice.querySelector('span'), line);
  notice.hidden = false;
}
notice.querySelector('button').onclick = function () { notice.hidden = true; };

// No zoom, scroll or bounce under a finger, no long-press menu: the page is the game.
['gesturestart', 'gesturechange', 'gestureend'].forEach(function (name) {
  document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
});
document.addEventListener('touchmove', function (e) {
  if (e.target === canvas || e.touches.length > 1) e.preventDefault();
}, { passive: false });
document.addEventListener('dblclick', function (e) { e.preventDefault(); }, { passive: false });
canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

// --- One game per browser -------------------------------------------------------------------

// Gives the game back (set while this page holds it).
var letGo = null;

// Resolves true when this page may run the game: it holds the lock for as long as it lives, or
// until it is kept in the back-forward cache (when it asks again on coming back).
function holdTheGame() {
  if (navigator.locks && typeof navigator.locks.request === 'function') {
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
        if (!lock) { resolve(false); return undefined; }
        state.lock = 'locks';
        resolve(true);
        return new Promise(function (release) { letGo = release; });
      }).catch(function (e) {
        console.warn('locks refused (' + e + '); asking the other pages instead');
        askTheOtherPages().then(resolve);
      });
    });
  }
  return askTheOtherPages();
}

// Without Web Locks (an address that is not secure): pages of the game ask each other over a
// broadcast channel. A running game answers; of two pages asking at once the one with the
// larger number gives way.
function askTheOtherPages() {
  if (typeof BroadcastChannel !== 'function') {
    console.warn('no Web Locks and no BroadcastChannel: a second tab cannot be detected');
    state.lock = 'none';
    return Promise.resolve(true);
  }
  var channel = new BroadcastChannel(LOCK_NAME);
  var me = Math.random();
  var running = false;
  var decided = false;
  return new Promise(function (resolve) {
    var settle = function (mayRun) {
      if (decided) return;
      decided = true;
      clearTimeout(timer);
      if (!mayRun) { channel.close(); resolve(false); return; }
      running = true;
      state.lock = 'channel';
      letGo = function () { running = false; channel.close(); };
      resolve(true);
    };
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.type === 'asking') {
        if (running) channel.postMessage({ type: 'running' });
        else if (m.id < me) settle(false);
      } else if (m.type === 'running' && !running) {
        settle(false);
      }
    };
    channel.postMessage({ type: 'asking', id: me });
    var timer = setTimeout(function () { settle(true); }, 400);
  });
}

function refuse() {
  state.phase = 'refused';
  closeSound();
  showPanel(TEXT.secondTab, TEXT.retry, function () { location.reload(); });
}

// A page kept for going back gives the game up while it is away (another tab or a new visit
// in this one may start it meanwhile) and asks for it again when it is shown again.
window.addEventListener('pagehide', function (e) {
  if (!e.persisted || !letGo) return;
  letGo();
  letGo = null;
});
function restored(goOn) {
  holdTheGame().then(function (mayRun) {
    if (mayRun) goOn();
    else refuse();
  });
}

// --- The offline copy -------------------------------------------------------------------------

// Registers the service worker that keeps this build's files. When a newer build is waiting and
// nothing of the game is loaded yet, it takes over now and the page reloads from it, so the
// page never runs with files of two builds. Resolves true when the page goes on loading.
function offlineCopy() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    state.serviceWorker = 'unsupported';
    return Promise.resolve(true);
  }
  return navigator.serviceWorker.register('sw.js').then(function (reg) {
    state.serviceWorker = navigator.serviceWorker.controller ? 'controlled' : 'installed';
    if (!reg.waiting || !navigator.serviceWorker.controller) {
      // Each visit looks for a newer build; it installs beside this one for the next visit.
      if (navigator.serviceWorker.controller && !reg.installing) {
        reg.update().catch(function (e) { debug('no newer build looked for: ' + e); });
      }
      return true;
    }
    return new Promise(function (resolve) {
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        location.reload();
        resolve(false);
      });
      reg.waiting.postMessage('take-over');
    });
  }, function (e) {
    state.serviceWorker = String(e);
    console.warn('no offline copy: ' + e);
    return true;
  });
}

// --- Storage ------------------------------------------------------------------------------

// Checks that the browser lets the page keep data at all, and asks to keep it for good.
function checkStorage() {
  var probe = new Promise(function (resolve) {
    try {
      if (!window.indexedDB) { resolve('unavailable'); return; }
      var req = indexedDB.open('loan-office-probe');
      req.onsuccess = function () { req.result.close(); resolve('ok'); };
      req.onerror = function () { resolve('unavailable'); };
      req.onblocked = function () { resolve('ok'); };
    } catch (e) {
      resolve('unavailable');
    }
  });
  return probe.then(function (kind) {
    if (kind !== 'ok') { storageProblem(kind); return; }
    // A browser without the request (WebKit) keeps the storage as if it were refused.
    if (!navigator.storage || typeof navigator.storage.persist !== 'function') {
      state.persisted = false;
      debug('persistent storage not granted (no such request in this browser)');
    } else {
      navigator.storage.persist().then(function (granted) {
        state.persisted = granted;
        debug('persistent storage ' + (granted ? 'granted' : 'not granted'));
      }, function () { state.persisted = false; });
    }
    if (!navigator.storage) return;
    if (typeof navigator.storage.estimate === 'function') {
      return navigator.storage.estimate().then(function (e) {
        if (e && e.quota && e.quota - (e.usage || 0) < 1024 * 1024) storageProblem('low');
      }, function () {});
    }
  });
}

// --- The screen's safe area -------------------------------------------------------------------

// The insets of a notch, rounded corners or a home bar in CSS pixels (top, right, bottom, left),
// as the browser gives them (env(safe-area-inset-*) on a hidden element's paddings), handed to
// the game at its start and whenever the page changes shape; the game keeps its buttons clear
// of them and fills them with its scene.
var safeAreaElement = document.getElementById('safe-area');
function handSafeArea() {
  if (state.phase !== 'running' || !game || !game.ccall) return;
  var insets = test && test.safeArea;
  if (!insets) {
    var style = getComputedStyle(safeAreaElement);
    insets = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft].map(parseFloat);
  }
  insets = insets.map(function (v) { return v > 0 ? v : 0; });
  state.safeArea = insets;
  game.ccall('lo_set_insets', null, ['number', 'number', 'number', 'number'], insets);
}
window.addEventListener('resize', handSafeArea);
window.addEventListener('orientationchange', handSafeArea);

// --- The module -----------------------------------------------------------------------------

function decodeBase64(text) {
  var raw = atob(text);
  var bytes = new Uint8Array(raw.length);
  for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function versioned(path) { return path + '?v=' + BUILD; }

// The resources' download, as a bar under the loading line: the line the page paints first
// stays as it is (its largest text), the bar grows.
var bar = null;
function showDataProgress(bytes) {
  if (state.phase !== 'loading' || !DATA_BYTES) return;
  if (!bar || !status.contains(bar)) {
    bar = document.createElement('progress');
    bar.max = DATA_BYTES;
    bar.setAttribute('aria-label', TEXT.loadingData);
    bar.style.cssText = 'display:block;width:60%;max-width:320px;height:8px;margin:12px auto 0;accent-color:#d9a441';
    status.appendChild(bar);
  }
  bar.value = Math.min(bytes, DATA_BYTES);
}

// A file's bytes as one ArrayBuffer, `progress` told of the bytes so far.
function fetchBytes(url, progress) {
  return fetch(url, { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader();
    var chunks = [];
    var got = 0;
    var next = function () {
      return reader.read().then(function (step) {
        if (step.done) return;
        chunks.push(step.value);
        got += step.value.length;
        progress(got);
        return next();
      });
    };
    return next().then(function () {
      var whole = new Uint8Array(got);
      var at = 0;
      chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
      return whole.buffer;
    });
  });
}

// The module's files, asked for beside the checks before the launch: the code compiles while
// it downloads (streaming compilation), the resources download beside it, the script waits in
// the browser's cache. The launch then finds them ready, where the module's script would ask
// for them only after the checks and after itself. From the network they are asked for once
// the page has painted its loading line (megabytes asked for before the first paint count
// against it in the browser's own reckoning); from the offline copy at once. Resolves to
// { compiled, data }, two promises.
function fetchModuleAfterFirstPaint() {
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) return Promise.resolve(fetchModule());
  return new Promise(function (resolve) {
    var started = false;
    var start = function () {
      if (started) return;
      started = true;
      resolve(fetchModule());
    };
    // Once the browser has painted the line (a page opened behind another tab paints nothing).
    try {
      new PerformanceObserver(function (list, observer) {
        if (!list.getEntriesByName('first-contentful-paint').length) return;
        observer.disconnect();
        setTimeout(start, 0);
      }).observe({ type: 'paint', buffered: true });
    } catch (e) {
      start();  // no paint timing in this browser
    }
    setTimeout(start, 1000);
  });
}

function fetchModule() {
  var preload = document.createElement('link');
  preload.rel = 'modulepreload';
  preload.href = versioned(MODULE_SCRIPT);
  document.head.appendChild(preload);
  var code = versioned(MODULE_CODE);
  var whole = function (e) {
    // A server that sends the code under another type than application/wasm: compiled once it
    // is all here.
    console.warn('no streaming compilation of ' + MODULE_CODE + ' (' + e + '); compiling it whole');
    return fetchBytes(code, function () {}).then(function (bytes) { return WebAssembly.compile(bytes); });
  };
  var compiled = typeof WebAssembly.compileStreaming === 'function'
    ? WebAssembly.compileStreaming(fetch(code, { credentials: 'same-origin' })).catch(whole)
    : whole('not offered by this browser');
  var data = fetchBytes(versioned(MODULE_DATA), showDataProgress);
  // Failures are shown at the launch, which waits for both.
  compiled.catch(function () {});
  data.catch(function () {});
  return { compiled: compiled, data: data };
}

// Starts the module on its fetched files; `afterFirstFrame`, when given, is called once the
// game has drawn its first frame.
function startModule(downloads, afterFirstFrame) {
  state.phase = 'loading';
  var args = [];
  if (test && test.args) args = args.concat(test.args);
  if (test && test.script) args.push('--play', '/session.play');

  var resources = null;
  var Module = {
    canvas: canvas,
    // The sound's context the page made at its start (the module makes one where it is missing).
    audioContext: soundContext,
    arguments: args,
    locateFile: function (path, prefix) { return (prefix || '') + versioned(path); },
    // The module's code and resources as the page has fetched them.
    instantiateWasm: function (imports, receive) {
      downloads.compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) { Module.onAbort('无法载入 ' + MODULE_CODE + ' (' + e + ')'); });
      return {};
    },
    getPreloadedPackage: function () {
      var bytes = resources;
      resources = null;  // the module keeps its own view of them
      return bytes;
    },
    preRun: [function () {
      if (test && test.script) Module.FS.writeFile('/session.play', test.script);
    }],
    print: debug,
    printErr: function (line) { console.warn(line); },
    // The module's own status lines are not shown (the page shows its loading); given one, the
    // module starts its run in a task of its own after its files are in.
    setStatus: function () {},
    beforeLaunch: function () {
      if (!test || !test.files) return;
      Object.keys(test.files).forEach(function (path) {
        Module.FS.writeFile(path, decodeBase64(test.files[path]));
      });
    },
    onStorageProblem: storageProblem,
    // The saved game did not come within a few seconds, or could not be read: nothing starts
    // over it; the player may try again (and a read that comes late starts the game anyway).
    onStorageUnread: function (reason, retry) {
      state.phase = 'unread';
      state.unread = reason;
      showPanel(reason === 'slow' ? TEXT.unreadSlow : TEXT.unreadError, TEXT.retryRead, function () {
        panel.hidden = true;
        status.hidden = false;
        status.textContent = TEXT.loading;
        state.phase = 'loading';
        retry();
      });
    },
    // Read after all (late, or on a retry): the panel about it goes.
    onStorageRead: function () {
      if (state.phase !== 'unread') return;
      state.phase = state.startedAt === null ? 'loading' : 'running';
      state.unread = null;
      panel.hidden = true;
      status.hidden = state.startedAt !== null;
    },
    onPageRestored: restored,
    onNoWebGL: noWebGL,
    onDataSynced: function (ok) {
      state.syncs += 1;
      // Saving works again (space was freed): the line about it goes.
      if (ok && (state.storage === 'full' || state.storage === 'sync')) {
        state.storage = 'ok';
        notice.hidden = true;
      }
    },
    onGameStarted: function () {
      state.phase = 'running';
      state.unread = null;
      state.startedAt = Math.round(performance.now());
      status.hidden = true;
      panel.hidden = true;
      handSafeArea();
    },
    onFirstFrame: function () {
      state.firstFrameAt = Math.round(performance.now());
      status.hidden = true;
      if (afterFirstFrame) afterFirstFrame();
    },
    onScriptEnd: function (result) {
      state.scriptResult = typeof result === 'string' ? JSON.parse(result) : result;
    },
    onGameEnd: function () {
      state.phase = 'ended';
      showPanel(TEXT.ended, TEXT.again, function () { location.reload(); });
    },
    onAbort: function (what) {
      state.phase = 'failed';
      var text = String(what || '');
      showPanel(/webgl/i.test(text) ? TEXT.noWebGL : TEXT.failed + text, TEXT.reload,
                function () { location.reload(); });
    },
  };
  game = Module;
  if (test) test.module = Module;
  // The module's factory takes the resources as it starts: it is called once they are here.
  downloads.data.then(function (bytes) {
    resources = bytes;
    return import('./' + versioned(MODULE_SCRIPT)).then(function (factory) {
      // An abort before the module is ready is shown by onAbort; the promise only says so again.
      factory.default(Module).catch(function (e) { if (state.phase !== 'failed') Module.onAbort(String(e)); });
    }, function (e) { Module.onAbort('无法载入 ' + MODULE_SCRIPT + ' (' + e + ')'); });
  }, function (e) { Module.onAbort('无法载入 ' + MODULE_DATA + ' (' + e + ')'); });
}

// No WebGL, no game: said before anything is fetched. The context asked for is the game's own,
// on its canvas at the size it draws at, with the attributes the engine asks for
// (engine/platform/web/WebPlatform.cpp): the module finds it made. Made here, before the page's
// first paint, its set-up (the browser's slowest single step of the start) holds up no frame
// and no touch; the sound's context comes with it for the same reason.
function canDraw() {
  try {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    return !!canvas.getContext('webgl', {
      alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
    });
  } catch (e) {
    return false;
  }
}
// The sound's context (created suspended where the browser waits for a touch to play sound).
function makeSoundContext() {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return null;
  try {
    return new AC();
  } catch (e) {
    console.warn('no sound context: ' + e);
    return null;
  }
}
// A page that runs no game gives the sound's context back.
function closeSound() {
  if (soundContext && soundContext.close) soundContext.close().catch(function () {});
  soundContext = null;
}
function noWebGL() {
  state.phase = 'failed';
  state.noWebGL = true;
  showPanel(TEXT.noWebGL, TEXT.reload, function () { location.reload(); });
}

// The start, once the page can draw: the sound's context, the module's files, the one-game rule,
// the offline copy and the storage checks, then the module.
var soundContext = null;
if (!canDraw()) noWebGL();
else start();

function start() {
  soundContext = makeSoundContext();
  var downloads = fetchModuleAfterFirstPaint();
  holdTheGame().then(function (mayRun) {
    if (!mayRun) { refuse(); return; }
    // A page the offline copy serves looks for a newer build first (which may take over and
    // reload). A first visit leaves the network to the module's files and makes the offline copy
    // after the game's first frame, from the files the browser has cached meanwhile.
    var served = 'serviceWorker' in navigator && !!navigator.serviceWorker.controller;
    return (served ? offlineCopy() : Promise.resolve(true)).then(function (goOn) {
      if (!goOn) return;
      return Promise.all([downloads, checkStorage()]).then(function (ready) {
        startModule(ready[0], served ? null : function () { offlineCopy(); });
      });
    });
  }).catch(function (e) {
    state.phase = 'failed';
    showPanel(TEXT.failed + e, TEXT.reload, function () { location.reload(); });
  });
}

// The engine's side in the page: what the browser platform, its clipboard, its downloads and its
// sound ask of the browser, linked into the module (--js-library) and called from C++ as
// extern "C" functions. `Module` here is the module's instance; the page hears from the engine
// through the hooks it set on it (Module.onFirstFrame...). The writable folder's store is in
// WebStore.js.

mergeInto(LibraryManager.library, {
  // --- The platform: the page's hooks, its back button, its lifecycle, its console, text calls ---

  lo_call_hook: function(name, arg) {
    var f = Module[UTF8ToString(name)];
    if (typeof f === 'function') arg ? f(UTF8ToString(arg)) : f();
  },

  // The browser's back button is the back key while the game runs: one page of history of our own,
  // put back each time the button takes it away.
  lo_install_back_button: function() {
    history.pushState({loanOffice: 1}, "");
    window.addEventListener('popstate', function() {
      Module['_lo_key_back']();
      history.pushState({loanOffice: 1}, "");
    });
  },

  // The page's lifecycle beyond hidden and shown: leaving (beforeunload, pagehide), frozen and
  // resumed, and shown again from the browser's back-forward cache, which the page may first
  // check (Module.onPageRestored(goOn): the one-game rule) before the game comes back.
  lo_install_lifecycle: function() {
    window.addEventListener('beforeunload', function() { Module['_lo_page_event'](0); });
    window.addEventListener('pagehide', function(e) { Module['_lo_page_event'](e.persisted ? 2 : 1); });
    document.addEventListener('freeze', function() { Module['_lo_page_event'](3); });
    document.addEventListener('resume', function() { Module['_lo_page_event'](4); });
    window.addEventListener('pageshow', function(e) {
      if (!e.persisted) return;
      var goOn = function() { Module['_lo_page_event'](5); };
      if (Module['onPageRestored']) Module['onPageRestored'](goOn); else goOn();
    });
  },

  lo_console_debug: function(line) { console.debug(UTF8ToString(line)); },

  // Whether the page is shown now.
  lo_page_visible: function() { return document.visibilityState === 'visible' ? 1 : 0; },

  // Text from the page reaches the module on its heap, never on its stack (which a long text
  // would run past): Module.loCall(name, text) copies `text` into memory of its own, calls the
  // exported function `name` with it and hands back the text it returns, or a JSON error past
  // WebPlatform::MAX_PAGE_TEXT bytes.
  lo_install_text_calls: function(limit) {
    Module['loCall'] = function(name, text) {
      var size = lengthBytesUTF8(text) + 1;
      if (size > limit)
        return JSON.stringify({ok: false, line: 0, error: 'the text is ' + size + ' bytes, more than the ' + limit + ' the game takes'});
      var at = _malloc(size);
      if (!at) return JSON.stringify({ok: false, line: 0, error: 'no memory for a text of ' + size + ' bytes'});
      try {
        stringToUTF8(text, at, size);
        return UTF8ToString(Module['_' + name](at));
      } finally {
        _free(at);
      }
    };
  },

  // The page starts again (from the save made when the drawing context went).
  lo_reload_page: function() { location.reload(); },

  // The module's memory in bytes, for the frame figures.
  lo_heap_bytes: function() { return HEAPU8.length; },

  // For the figures: the moment of the first frame in the page's own timeline.
  lo_mark_first_frame: function() {
    if (performance.mark) performance.mark('loan-office-first-frame');
  },

  // --- A file handed to the browser as a download ---

  // The bytes are copied out of the module's memory into a Blob at once; its address is given up
  // a minute later, long after the browser has taken the download.
  lo_download_file: function(name, bytes, size) {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'application/octet-stream'});
    var address = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = address;
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(address); }, 60000);
  },

  // --- A web page in a new tab ---

  // A new tab, cut off from the game's page; 0 when the browser refused it (a pop-up blocker).
  lo_open_tab_for_view: function(url) {
    var w = window.open(UTF8ToString(url), '_blank');
    if (!w) return 0;
    try { w.opener = null; } catch (e) { /* a browser that keeps the opener read-only: the tab opened all the same */ }
    return 1;
  },

  // --- The clipboard ---

  // Each request carries its number; the page keeps the text of its answer under that number
  // until the module takes it.
  lo_clipboard_request: function(id, write, text) {
    var answers = Module['loClipboardAnswers'] || (Module['loClipboardAnswers'] = {});
    var answer = function(status, value) {
      answers[id] = value;
      Module['_lo_clipboard_answer'](id, status);
    };
    var refused = function(e) { answer(2, (e && e.name ? e.name + ': ' + e.message : String(e))); };
    var clipboard = navigator.clipboard;
    if (!clipboard || typeof (write ? clipboard.writeText : clipboard.readText) !== 'function') {
      answer(2, window.isSecureContext ? 'this browser gives no clipboard to pages'
                                       : 'the clipboard needs a secure address (https or localhost)');
      return;
    }
    try {
      if (write) clipboard.writeText(UTF8ToString(text)).then(function() { answer(0, ""); }, refused);
      else clipboard.readText().then(function(t) { answer(t ? 0 : 1, t || ""); }, refused);
    } catch (e) {
      refused(e);
    }
  },

  lo_clipboard_answer_size: function(id) {
    var t = (Module['loClipboardAnswers'] || {})[id] || "";
    return lengthBytesUTF8(t) + 1;
  },

  lo_clipboard_take: function(id, buffer, size) {
    var answers = Module['loClipboardAnswers'] || {};
    stringToUTF8(answers[id] || "", buffer, size);
    delete answers[id];
  },

  // --- Sound: one AudioContext, decoded buffers by path, one music source, gains for music and
  // effects ---

  // The page's side: one AudioContext, decoded buffers by path, one music source, gains for music
  // and effects. A context the browser keeps suspended is resumed at the first touch, key or click,
  // and the music asked for meanwhile starts then.
  lo_audio_start__deps: ['$FS'],
  lo_audio_start: function() {
    // The page may have made the context already, where making it holds up nothing (boot.js).
    var AC = window.AudioContext || window.webkitAudioContext;
    var ctx = Module['audioContext'] || (AC ? new AC() : null);
    if (!ctx) return 0;
    var a = {ctx: ctx, buffers: {}, waiting: {}, music: null, wanted: null, hidden: false};
    a.musicGain = a.ctx.createGain();
    a.musicGain.connect(a.ctx.destination);
    a.fxGain = a.ctx.createGain();
    a.fxGain.connect(a.ctx.destination);
    a.load = function(path, then) {
      if (a.buffers[path]) { if (then) then(a.buffers[path]); return; }
      if (a.waiting[path]) { if (then) a.waiting[path].push(then); return; }
      a.waiting[path] = then ? [then] : [];
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { console.warn('audio: cannot read ' + path); return; }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      a.ctx.decodeAudioData(copy, function(buffer) {
        a.buffers[path] = buffer;
        var list = a.waiting[path];
        delete a.waiting[path];
        list.forEach(function(f) { f(buffer); });
      }, function() { console.warn('audio: the browser cannot decode ' + path); delete a.waiting[path]; });
    };
    a.startMusic = function() {
      var want = a.wanted;
      if (!want || a.ctx.state !== 'running' || a.hidden) return;
      a.load(want.path, function(buffer) {
        if (a.wanted !== want || a.music) return;
        var s = a.ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = want.loop;
        s.connect(a.musicGain);
        s.onended = function() { if (a.music === s) { a.music = null; if (!want.loop) a.wanted = null; } };
        s.start();
        a.music = s;
      });
    };
    a.stopMusic = function() {
      if (a.music) { var s = a.music; a.music = null; try { s.stop(); } catch (e) { /* ended already */ } }
    };
    var unlock = function() {
      if (a.ctx.state === 'running') return;
      a.ctx.resume().then(function() { a.startMusic(); });
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(kind) {
      window.addEventListener(kind, unlock, true);
    });
    Module['loAudio'] = a;
    return 1;
  },

  lo_audio_preload: function(path) { Module['loAudio'].load(UTF8ToString(path), null); },

  lo_audio_music: function(path, loop) {
    var a = Module['loAudio'];
    a.stopMusic();
    a.wanted = {path: UTF8ToString(path), loop: !!loop};
    a.startMusic();
  },

  lo_audio_stop_music: function() {
    var a = Module['loAudio'];
    a.wanted = null;
    a.stopMusic();
  },

  lo_audio_effect: function(path, loop) {
    var a = Module['loAudio'];
    if (a.ctx.state !== 'running' || a.hidden) return 0;
    a.load(UTF8ToString(path), function(buffer) {
      var s = a.ctx.createBufferSource();
      s.buffer = buffer;
      s.loop = !!loop;
      s.connect(a.fxGain);
      s.start();
    });
    return 1;
  },

  lo_audio_volumes: function(music, effects) {
    var a = Module['loAudio'];
    a.musicGain.gain.value = music;
    a.fxGain.gain.value = effects;
  },

  lo_audio_hidden: function(hidden) {
    var a = Module['loAudio'];
    a.hidden = !!hidden;
    if (hidden) { a.stopMusic(); if (a.ctx.state === 'running') a.ctx.suspend(); }
    else a.ctx.resume().then(function() { a.startMusic(); });
  },
});

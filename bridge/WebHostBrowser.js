// The game's browser page behind WebHost: the Web Share sheet or a new tab, linked into the
// module (--js-library) and called from bridge/WebHostBrowser.cpp as extern "C" functions.

mergeInto(LibraryManager.library, {
  // Gives the page one way to open a tab, cut off from this page; it answers false when the browser
  // refused (a pop-up blocker).
  lo_install_tab_opener: function() {
    Module['loanOfficeOpenTab'] = function(url) {
      var w = window.open(url, '_blank');
      if (!w) {
        console.debug('the browser refused to open a tab');
        return false;
      }
      try { w.opener = null; } catch (e) { /* the tab keeps its opener */ }
      return true;
    };
  },

  lo_open_tab: function(url) { Module['loanOfficeOpenTab'](UTF8ToString(url)); },

  // A share: the share sheet when the browser has one (with the picture when it takes files),
  // else the service's share address in a new tab. A rewarded share reports back when the sheet
  // says it was shared, or, for a tab, when the player returns to the game from it.
  lo_share__deps: ['$FS'],
  lo_share: function(service, text, url, image, fallback, rewarded) {
    var data = {};
    var t = UTF8ToString(text), u = UTF8ToString(url), img = UTF8ToString(image);
    var other = UTF8ToString(fallback), name = UTF8ToString(service);
    if (t) data.text = t;
    if (u) data.url = u;
    var report = function() { if (rewarded) Module['_lo_sns_callback'](); };
    var inTab = function() {
      if (!Module['loanOfficeOpenTab'](other) || !rewarded) return;
      var left = false;
      var away = function() { left = true; };
      var back = function() {
        if (!left || document.visibilityState !== 'visible') return;
        document.removeEventListener('visibilitychange', seen);
        window.removeEventListener('blur', away);
        window.removeEventListener('focus', back);
        report();
      };
      var seen = function() { if (document.visibilityState === 'hidden') away(); else back(); };
      document.addEventListener('visibilitychange', seen);
      window.addEventListener('blur', away);
      window.addEventListener('focus', back);
    };
    if (typeof navigator.share !== 'function') { inTab(); return; }
    if (img && typeof File === 'function' && typeof navigator.canShare === 'function') {
      try {
        var picture = new File([FS.readFile(img)], img.split('/').pop(), { type: 'image/jpeg' });
        if (navigator.canShare({ files: [picture] })) data.files = [picture];
      } catch (e) { /* shared without the picture */ }
    }
    navigator.share(data).then(report, function(e) {
      // The player closed the sheet: no share, no reward. Any other refusal falls back to a tab.
      if (e && e.name === 'AbortError') { console.debug('share to ' + name + ' cancelled'); return; }
      inTab();
    });
  },

  lo_pixel_ratio: function() { return window.devicePixelRatio || 1; },
});

// Web Audio through a small script of our own on the page's side (Module.loAudio).
#include "engine/platform/web/WebAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <emscripten.h>

#include <algorithm>

namespace engine {

namespace {

// The page's side: one AudioContext, decoded buffers by path, one music source, gains for music
// and effects. A context the browser keeps suspended is resumed at the first touch, key or click,
// and the music asked for meanwhile starts then.
EM_JS(int, lo_audio_start, (), {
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
    if (a.music) { var s = a.music; a.music = null; try { s.stop(); } catch (e) {} }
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
});

EM_JS(void, lo_audio_preload, (const char* path), { Module['loAudio'].load(UTF8ToString(path), null); });

EM_JS(void, lo_audio_music, (const char* path, int loop), {
  var a = Module['loAudio'];
  a.stopMusic();
  a.wanted = {path: UTF8ToString(path), loop: !!loop};
  a.startMusic();
});

EM_JS(void, lo_audio_stop_music, (), {
  var a = Module['loAudio'];
  a.wanted = null;
  a.stopMusic();
});

EM_JS(int, lo_audio_effect, (const char* path, int loop), {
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
});

EM_JS(void, lo_audio_volumes, (float music, float effects), {
  var a = Module['loAudio'];
  a.musicGain.gain.value = music;
  a.fxGain.gain.value = effects;
});

EM_JS(void, lo_audio_hidden, (int hidden), {
  var a = Module['loAudio'];
  a.hidden = !!hidden;
  if (hidden) { a.stopMusic(); if (a.ctx.state === 'running') a.ctx.suspend(); }
  else a.ctx.resume().then(function() { a.startMusic(); });
});

}  // namespace

WebAudioEngine::WebAudioEngine() {
  available_ = lo_audio_start() != 0;
  if (!available_) log("audio: this browser has no Web Audio; playing silently");
  else lo_audio_volumes(musicVolume_, effectsVolume_);
}

std::string WebAudioEngine::locate(const std::string& path) {
  auto& files = FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(path);
  if (files.isFileExist(full)) return full;
  if (reported_.insert(path).second) log("audio file not found: %s", path.c_str());
  return {};
}

void WebAudioEngine::preloadBackgroundMusic(const std::string& path) {
  if (!available_) return;
  const std::string full = locate(path);
  if (!full.empty()) lo_audio_preload(full.c_str());
}

void WebAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  playing_ = true;
  if (!available_) return;
  const std::string full = locate(path);
  if (!full.empty()) lo_audio_music(full.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() {
  playing_ = false;
  if (available_) lo_audio_stop_music();
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (available_) lo_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudioEngine::preloadEffect(const std::string& path) { preloadBackgroundMusic(path); }

unsigned WebAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
  if (!available_) return 0;
  const std::string full = locate(path);
  if (full.empty() || lo_audio_effect(full.c_str(), loop ? 1 : 0) == 0) return 0;
  return nextId_++;
}

void WebAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (available_) lo_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudioEngine::pause() {
  if (available_) lo_audio_hidden(1);
}

void WebAudioEngine::resume() {
  if (available_) lo_audio_hidden(0);
}

}  // namespace engine

// The browser's clipboard, asked through the page and answered by its promises.
#include "engine/platform/web/WebClipboard.h"

#include "engine/base/Log.h"

#include <emscripten.h>

namespace engine {

namespace {

// Each request carries its number; the page keeps the text of its answer under that number
// until the module takes it.
EM_JS(void, lo_clipboard_request, (int id, int write, const char* text), {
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
});

EM_JS(int, lo_clipboard_answer_size, (int id), {
  var t = (Module['loClipboardAnswers'] || {})[id] || "";
  return lengthBytesUTF8(t) + 1;
});

EM_JS(void, lo_clipboard_take, (int id, char* buffer, int size), {
  var answers = Module['loClipboardAnswers'] || {};
  stringToUTF8(answers[id] || "", buffer, size);
  delete answers[id];
});

}  // namespace

std::map<int, Clipboard::Callback>& WebClipboard::pending() {
  static auto* requests = new std::map<int, Callback>;
  return *requests;
}

int WebClipboard::remember(Callback done) {
  static int last = 0;
  pending()[++last] = std::move(done);
  return last;
}

void WebClipboard::writeText(const std::string& text, Callback done) {
  lo_clipboard_request(remember(std::move(done)), 1, text.c_str());
}

void WebClipboard::readText(Callback done) { lo_clipboard_request(remember(std::move(done)), 0, ""); }

void WebClipboard::answered(int id, int status, std::string text) {
  const auto it = pending().find(id);
  if (it == pending().end()) return;
  Callback done = std::move(it->second);
  pending().erase(it);
  if (status == 2) {
    log("clipboard: the browser refused: %s", text.c_str());
    answer(std::move(done), {Status::Refused, "", std::move(text)});
  } else {
    answer(std::move(done), {status == 0 ? Status::Done : Status::Empty, std::move(text), ""});
  }
}

}  // namespace engine

// Called by the page when a clipboard request is answered.
extern "C" EMSCRIPTEN_KEEPALIVE void lo_clipboard_answer(int id, int status) {
  std::string text(static_cast<std::size_t>(engine::lo_clipboard_answer_size(id)), '\0');
  engine::lo_clipboard_take(id, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  engine::WebClipboard::answered(id, status, std::move(text));
}

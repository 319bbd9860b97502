// The browser's clipboard, asked through the page and answered by its promises.
#include "engine/platform/web/WebClipboard.h"

#include "engine/base/Log.h"

#include <emscripten.h>

namespace engine {

namespace {

// The page's side, in engine/platform/web/library.js.
extern "C" {
// Sends clipboard requests to the page under a number and keeps each callback in a map until an
// answer with that number arrives. lo_clipboard_answer then fetches the text and passes it to
// answered(), which takes the callback out and hands it on with the result.
void lo_clipboard_request(int id, int write, const char* text);
int lo_clipboard_answer_size(int id);
void lo_clipboard_take(int id, char* buffer, int size);
}

}  // namespace

std::map<int, Clipboard::Callback>& WebClipboard::pending() {
  // Never deleted, so no destructor at exit can remove the map before a late answer.
  static auto* requests = new std::map<int, Callback>;
  return *requests;
}

int WebClipboard::remember(Callback done) {
  static int last = 0;
  pending()[++last] = std::move(done);
  return last;
}

void WebClipboard::writeText(const std::string& text, Callback done) {
  // As an argument, remember() runs before the request, so even an immediate answer finds its
  // callback.
  lo_clipboard_request(remember(std::move(done)), 1, text.c_str());
}

void WebClipboard::readText(Callback done) { lo_clipboard_request(remember(std::move(done)), 0, ""); }

void WebClipboard::answered(int id, int status, std::string text) {
  const auto it = pending().find(id);
  if (it == pending().end()) return;
  Callback done = std::move(it->second);
  // Removed before answering, so a second answer to the same id is ignored.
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
  // The page's size counts one closing byte: "abc" arrives as 4 and is cut to 3.
  text.resize(text.size() - 1);
  engine::WebClipboard::answered(id, status, std::move(text));
}

// The installed clipboard and the one in memory.
#include "engine/platform/Clipboard.h"

#include "engine/base/MainThread.h"

namespace engine {

namespace {
// Made on first use and never destroyed, so it outlasts static destructors; it starts with a
// memory clipboard, so current() can dereference it unchecked.
std::shared_ptr<Clipboard>& installed() {
  static auto* clipboard = new std::shared_ptr<Clipboard>(std::make_shared<MemoryClipboard>());
  return *clipboard;
}
}  // namespace

Clipboard& Clipboard::current() { return *installed(); }

void Clipboard::setCurrent(std::shared_ptr<Clipboard> clipboard) {
  // Null becomes a fresh memory clipboard, keeping the pointer non-null; references from current()
  // may dangle once the old one is replaced.
  installed() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

void Clipboard::answer(Callback done, Answer answer) {
  if (!done) return;
  MainThread::post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void MemoryClipboard::writeText(const std::string& text, Callback done) {
  // A refused write still answers, but leaves the held text unchanged.
  if (!refusal_.empty()) {
    answer(std::move(done), {Status::Refused, "", refusal_});
    return;
  }
  setText(text);
  answer(std::move(done), {Status::Done, "", ""});
}

void MemoryClipboard::readText(Callback done) {
  if (!refusal_.empty()) {
    answer(std::move(done), {Status::Refused, "", refusal_});
    return;
  }
  // Writing "" answers Done, yet the next read answers Empty.
  answer(std::move(done), {text_.empty() ? Status::Empty : Status::Done, text_, ""});
}

}  // namespace engine

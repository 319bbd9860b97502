// The clipboard, for text: the desktop's (through SDL), the browser's (asynchronous; it asks the
// player's leave and answers only for a page on a secure address), or one in memory (headless
// runs and tests; the scripts' "clipboard" and "expect-clipboard" commands set and read it).
// Every answer comes on the main thread in a later step of the director, on every platform
// alike, so a screen waits for it the same way everywhere. Each platform installs its own.
//
//   engine::WeakRef<engine::Node> window(overlay);
//   engine::Clipboard::current().readText([window](const engine::Clipboard::Answer& a) {
//     if (auto* w = window.get(); w && a.status == engine::Clipboard::Status::Done) show(w, a.text);
//   });
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Clipboard {
 public:
  enum class Status {
    Done,     // written; or read, `text` holding what was there
    Empty,    // read: the clipboard holds no text
    Refused,  // the platform or the player would not allow it; `reason` says what was told
  };
  struct Answer {
    Status status = Status::Done;
    std::string text;
    std::string reason;
  };
  using Callback = std::function<void(const Answer&)>;

  virtual ~Clipboard() = default;
  virtual void writeText(const std::string& text, Callback done) = 0;
  virtual void readText(Callback done) = 0;

  // The platform's clipboard; a clipboard in memory until a platform installs another.
  static Clipboard& current();
  // Installs `clipboard`; null puts a new, empty clipboard in memory back.
  static void setCurrent(std::shared_ptr<Clipboard> clipboard);

 protected:
  // Hands `answer` to `done` on the main thread, in the next step of the director.
  static void answer(Callback done, Answer answer);
};

// A clipboard in memory. `refuse` makes it answer as a browser that will not allow it does.
class MemoryClipboard : public Clipboard {
 public:
  void writeText(const std::string& text, Callback done) override;
  void readText(Callback done) override;

  // What it holds; empty when it holds no text.
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  void refuse(std::string reason) { refusal_ = std::move(reason); }

 private:
  std::string text_;
  std::string refusal_;  // empty: it allows everything
};

}  // namespace engine

// The browser's clipboard (navigator.clipboard): asynchronous, allowed only to a page on a
// secure address (https, or localhost) and, in most browsers, only from inside a touch or click
// (the engine hands a touch to the game while the browser's event is running, so a button that
// asks at once is inside it). Reading asks the player's leave the first time. A browser without
// the clipboard, or one that refuses, answers Refused with the browser's reason.
#pragma once

#include "engine/platform/Clipboard.h"

#include <map>

namespace engine {

class WebClipboard : public Clipboard {
 public:
  void writeText(const std::string& text, Callback done) override;
  void readText(Callback done) override;

  // The page's answer to request `id`: 0 done, 1 empty, 2 refused; `text` what was read, or the
  // reason of a refusal.
  static void answered(int id, int status, std::string text);

 private:
  static int remember(Callback done);
  static std::map<int, Callback>& pending();
};

}  // namespace engine

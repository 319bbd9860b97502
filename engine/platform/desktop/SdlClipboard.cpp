// The desktop's clipboard through SDL.
#include "engine/platform/desktop/SdlClipboard.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

void SdlClipboard::writeText(const std::string& text, Callback done) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    // Copied at once, because SDL's error text lives in a buffer that later SDL calls may
    // overwrite.
    const std::string why = SDL_GetError();
    log("clipboard: cannot write: %s", why.c_str());
    answer(std::move(done), {Status::Refused, "", why});
    return;
  }
  answer(std::move(done), {Status::Done, "", ""});
}

void SdlClipboard::readText(Callback done) {
  if (!SDL_HasClipboardText()) {
    answer(std::move(done), {Status::Empty, "", ""});
    return;
  }
  char* text = SDL_GetClipboardText();
  if (!text) {
    const std::string why = SDL_GetError();
    log("clipboard: cannot read: %s", why.c_str());
    answer(std::move(done), {Status::Refused, "", why});
    return;
  }
  // SDL's buffer must be released with SDL_free, so the text is copied out first.
  std::string copy(text);
  SDL_free(text);
  // Braced initialisers are evaluated left to right, so the status is chosen before `copy` is
  // moved from.
  answer(std::move(done), {copy.empty() ? Status::Empty : Status::Done, std::move(copy), ""});
}

}  // namespace engine

// What the browser build's page may ask of the game itself (beside the engine's own entry points):
// the verdict on a save code, so that the page reads the same table of codes as the desktop's
// tests and must come to the same verdicts. Called through Module.loCall.
#include "state/SaveCode.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE const char* lo_save_code_verdict(const char* code) {
  return SaveCode::name(SaveCode::read(code ? code : "").problem);
}

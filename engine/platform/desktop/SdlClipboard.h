// The desktop's clipboard, through SDL (its video subsystem must be running: the desktop
// platform installs it once its window is open). SDL answers at once; the answer still comes in
// the next step, as Clipboard promises.
#pragma once

#include "engine/platform/Clipboard.h"

namespace engine {

class SdlClipboard : public Clipboard {
 public:
  void writeText(const std::string& text, Callback done) override;
  void readText(Callback done) override;
};

}  // namespace engine

// The browser's hand-off of a file: a download of its bytes under its name, made by the page
// (a Blob behind an <a download> it clicks). Asked inside a touch or click, as the game's buttons
// ask, it is the one download of that gesture, which browsers let through without a question.
#pragma once

#include "engine/platform/FileHandoff.h"

namespace engine {

class WebFileHandoff : public FileHandoff {
 public:
  bool hand(const std::string& path) override;
};

}  // namespace engine

// A story episode file from outside, read by the story player's own reader, with the line
// breaks of its words put in as the player puts them in.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Log.h"
#include "scenes/record/ScenarioLayer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

int story(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path file = [] {
    engine::Log::setStderrEnabled(false);
    const fs::path shm("/dev/shm");
    return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
           ("loan-office-fuzz-story-" + std::to_string(::getpid()) + ".plist");
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (ScenarioLayer::ScenarioData& line : ScenarioLayer::readScenario(file.string()))
    ScenarioLayer::strReplace(line.words, "\\n", "\n");
  std::error_code ec;
  fs::remove(file, ec);
  return 0;
}

}  // namespace fuzz

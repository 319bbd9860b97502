// Keeps what the libraries below the engine print on stderr off the player's terminal: a sound
// library probing for cards that are not there, a display library looking for a server. While
// one lives, stderr goes to a file of its own (the log's own error lines still reach the
// terminal); when it ends, each line held is written to the log after `source`, so --verbose
// shows them and the log file keeps them.
//
//   {
//     engine::LibraryOutput quiet("audio");
//     SDL_InitSubSystem(SDL_INIT_AUDIO);   // "ALSA lib ... cannot find card" goes to the log
//   }
#pragma once

#include <string>

namespace engine {

class LibraryOutput {
 public:
  explicit LibraryOutput(std::string source);
  ~LibraryOutput();
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;

 private:
  std::string source_;
  int saved_ = -1;  // the terminal's stderr while it is held; -1: nothing held (an outer one holds it)
  int held_ = -1;   // the file the libraries write into
};

}  // namespace engine

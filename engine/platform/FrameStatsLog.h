// What drawing cost, written one line a second of running time: the --frame-stats FILE of the
// platforms, read by benchmarks and by whoever tunes a screen. Each line holds the last drawn
// frame of that second and the most of any frame in it; the first line tells the processor time
// the process had used (all its threads) when its first frame was drawn:
//   first frame: 21.4 ms of CPU
//   second 3: frames 60, draw calls 27 (most 29), texture switches 9 (most 10), triangles 410, culled 41,
//     textures 6 (14.2 MiB) of 16.0 MiB resident
// (one line in the file; "textures": those the frame drew from and what they take, "resident":
// every texture alive, drawn or not)
#pragma once

#include "engine/render/Renderer.h"

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class FrameStatsLog {
 public:
  // False, with a log line, when the file cannot be written.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // After every drawn frame; `seconds` is the running time at its end.
  void record(const FrameStats& frame, double seconds);
  // Writes the second in progress, if it saw a frame.
  void close();

 private:
  void writeLine();
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;
  long second_ = 1;
  int frames_ = 0;
  int mostDrawCalls_ = 0;
  int mostSwitches_ = 0;
  bool sawFrame_ = false;
  FrameStats last_;
};

}  // namespace engine

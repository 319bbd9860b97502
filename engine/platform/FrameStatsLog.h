// What drawing cost, written one line a second of running time: the --frame-stats FILE of the
// platforms, read by benchmarks and by whoever tunes a screen. Each line holds the last drawn
// frame of that second and the most of any frame in it; the first line tells the processor time
// the process had used (all its threads) when its first frame was drawn:
//   first frame: 21.4 ms of CPU
//   second 3: frames 60, draw calls 27 (most 29), texture switches 9 (most 10), triangles 410, culled 41,
//     textures 6 (14.2 MiB) of 16.0 MiB resident, work 1.20 ms (most 3.41 ms)
// (one line in the file; "textures": those the frame drew from and what they take, "resident":
// every texture alive, drawn or not; "work": the processor time of the thread that runs the
// frames from the end of the frame before to the end of this one, which leaves out its waits
// for the screen and the next frame's time: what a frame holds that thread up)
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
  double lastCpuMs_ = 0;   // the thread's processor time at the last frame's end
  double lastWorkMs_ = 0;
  double mostWorkMs_ = 0;  // in the second being counted
  FrameStats last_;
};

}  // namespace engine

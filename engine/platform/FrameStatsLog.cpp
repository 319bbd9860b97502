// The per-second drawing counters of --frame-stats.
#include "engine/platform/FrameStatsLog.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Reads the processor time of the calling thread alone, so two readings can only be subtracted
// when both come from the same thread. record() must therefore be called from one thread
// throughout.
double threadCpuMs() {
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

}  // namespace

bool FrameStatsLog::open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "w"));
  if (!file_) log("frame stats: cannot write %s", path.c_str());
  second_ = 1;
  frames_ = 0;
  sawFrame_ = false;
  lastWorkMs_ = mostWorkMs_ = 0;
  return file_ != nullptr;
}

void FrameStatsLog::record(const FrameStats& frame, double seconds) {
  if (!file_) return;
  // The first frame has no earlier reading to subtract, so it only sets the starting point and
  // leaves the work figures at 0.
  if (!sawFrame_) {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(file_.get(), "first frame: %.1f ms of CPU\n", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
    sawFrame_ = true;
    lastCpuMs_ = threadCpuMs();
  } else {
    // What the calling thread worked since the frame before: this frame's whole work on it.
    const double now = threadCpuMs();
    lastWorkMs_ = now - lastCpuMs_;
    mostWorkMs_ = std::max(mostWorkMs_, lastWorkMs_);
    lastCpuMs_ = now;
  }
  // A frame ending exactly on a whole second still belongs to the second it closes.
  const long second = std::max(1L, static_cast<long>(std::ceil(seconds - 1e-9)));
  // For example, a frame ending at 2.0 s counts to second 2, and one at 2.01 s to second 3, which
  // first writes the line of second 2. Seconds without a frame get no line.
  if (second != second_ && frames_ > 0) writeLine();
  second_ = second;
  ++frames_;
  mostDrawCalls_ = std::max(mostDrawCalls_, frame.drawCalls);
  mostSwitches_ = std::max(mostSwitches_, frame.textureSwitches);
  last_ = frame;
}

void FrameStatsLog::writeLine() {
  constexpr double kMiB = 1024.0 * 1024.0;
  std::fprintf(file_.get(),
               "second %ld: frames %d, draw calls %d (most %d), texture switches %d (most %d), triangles %d, culled %d, "
               "textures %d (%.1f MiB) of %.1f MiB resident, work %.2f ms (most %.2f ms), filled %.2f Mpx (%.2f blended)\n",
               second_, frames_, last_.drawCalls, mostDrawCalls_, last_.textureSwitches, mostSwitches_, last_.triangles,
               last_.culledNodes, last_.textures, static_cast<double>(last_.textureBytes) / kMiB,
               static_cast<double>(last_.residentBytes) / kMiB, lastWorkMs_, mostWorkMs_, last_.filledPixels / 1e6,
               last_.blendedPixels / 1e6);
  // Flushed line by line, so the file can be read during the run and keeps its finished lines if
  // the process dies.
  std::fflush(file_.get());
  frames_ = 0;
  mostDrawCalls_ = 0;
  mostSwitches_ = 0;
  mostWorkMs_ = 0;
}

void FrameStatsLog::close() {
  // Without an open file both steps do nothing, so closing twice is harmless.
  if (file_ && frames_ > 0) writeLine();
  file_.reset();
}

}  // namespace engine

// The terminal progress bar.
#include "tools/economy/ProgressBar.h"

#include <unistd.h>

// Draws progress by rewriting one terminal line after a carriage return. The terminal test is made
// once, here, and finish() adds a newline only if something was drawn.
ProgressBar::ProgressBar(std::FILE* out) : out_(out), enabled_(::isatty(::fileno(out)) == 1) {}

void ProgressBar::update(int done, int total, const std::string& caption) {
  if (!enabled_ || total <= 0) return;
  constexpr int WIDTH = 40;
  // Integer division rounds down: 3 of 7 steps fill 3 * 40 / 7 = 17 cells.
  const int filled = done >= total ? WIDTH : done * WIDTH / total;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(WIDTH - filled), '.');
  std::fprintf(out_, "\r[%s] %3d%% %s", bar.c_str(), done * 100 / total, caption.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::finish() {
  if (!drawn_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  drawn_ = false;
}

// A one-line progress bar, redrawn in place; silent unless its stream is a terminal.
#pragma once

#include <cstdio>
#include <string>

class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out);
  // Redraws the bar for `done` of `total` steps, with a caption after it.
  void update(int done, int total, const std::string& caption);
  // Ends the line the bar was drawn on.
  void finish();
  bool enabled() const { return enabled_; }

 private:
  std::FILE* out_;
  bool enabled_;
  bool drawn_ = false;
};

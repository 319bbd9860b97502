// Every write to a file fails while one of these lives, as on a full disk: the process's file
// size limit is held at zero (and the signal a write past it sends is ignored). Whatever stands in
// a file's place is moved aside by the writers, so a folder there no longer makes a write fail.
//
//   { test_support::FailingWrites full; dm.save(); }   // the save fails
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace test_support {

class FailingWrites {
 public:
  FailingWrites() {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FailingWrites() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int) = SIG_DFL;
};

}  // namespace test_support

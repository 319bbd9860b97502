// A display for the benchmarks that open windows: the one given (DISPLAY), or an Xvfb of the
// benchmark's own, started on a display number of this process's and stopped with it.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// Ready once a client can connect; an Xvfb of its own is stopped when this goes.
struct Display {
  pid_t xvfb = 0;
  bool ready = false;
  Display() {
    if (std::getenv("DISPLAY")) {
      ready = true;
      return;
    }
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    for (const char* x : candidates) {
      if (access(x, X_OK) != 0) continue;
      const std::string name = ":" + std::to_string(90 + ::getpid() % 100);
      std::vector<char*> args{const_cast<char*>(x), const_cast<char*>(name.c_str()), const_cast<char*>("-screen"),
                              const_cast<char*>("0"), const_cast<char*>("1280x1024x24"), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      if (posix_spawn(&xvfb, x, &actions, nullptr, args.data(), environ) == 0) {
        posix_spawn_file_actions_destroy(&actions);
        setenv("DISPLAY", name.c_str(), 1);
        // Ready once a client can connect.
        for (int k = 0; k < 100 && !ready; ++k) {
          usleep(50000);
          ready = SDL_Init(SDL_INIT_VIDEO) == 0;
          if (ready) SDL_Quit();
        }
        return;
      }
      posix_spawn_file_actions_destroy(&actions);
    }
  }
  ~Display() {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
      unsetenv("DISPLAY");
    }
  }
};

}  // namespace bench

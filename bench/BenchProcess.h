// Runs the game (or the gallery) as a child process for the benchmarks that measure it from the
// outside: in a folder of its own, with the processor time it used (all its threads).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

struct ChildRun {
  bool ok = false;     // started and ended with exit code 0
  double cpuMs = 0;    // user + system time of the whole process
};

// Starts `argv` in the folder `dir` (standard output and error to dir/output.txt) and waits.
inline ChildRun runIn(const std::string& dir, const std::vector<std::string>& argv) {
  ChildRun run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = dir + "/output.txt";
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  std::filesystem::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A fresh folder under the temporary directory, named for this process and `what`; with the
// save `save` (a file of tests/fixtures/saves/) as its data.plist when one is given.
inline std::string freshFolder(const std::string& what, const std::string& fixtures, const std::string& save) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("loan-office-bench-" + std::to_string(::getpid()) + "-" + what);
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!save.empty()) fs::copy_file(fs::path(fixtures) / "saves" / save, dir / "data.plist");
  return dir.string();
}

}  // namespace bench

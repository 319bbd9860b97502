// The game as a program a player starts: --version and --help, a log that stays off the
// terminal unless asked (the libraries' own chatter included) and goes to the log file with its
// times, starts that fail rotating no log out, headless runs that leave the player's save alone,
// no window without a display, nothing done without resources, a save folder where the game was
// started when the system names none, today's single data folder moved into the XDG folders, a
// second window that hands over to the first, no catalogue request without an address, and a
// balance report that leaves nothing in the player's data home. Each run is a real process with
// an environment of the test's own: HOME and XDG_DATA_HOME in a folder of the test, no display
// unless a case asks for SDL's dummy one.
#include "tests/support/LogText.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every file below `dir`, relative to it.
std::vector<std::string> filesBelow(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(entry.path(), dir).string());
  return out;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("loan-office-program-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"home", "xdg", "tmp", "run"}) fs::create_directories(root_ / dir);
    env_ = {{"PATH", "/usr/bin:/bin"},
            {"HOME", (root_ / "home").string()},
            {"XDG_DATA_HOME", (root_ / "xdg").string()},
            {"TMPDIR", (root_ / "tmp").string()},
            {"TZ", "UTC"},
            {"ASAN_OPTIONS", "detect_leaks=0"}};
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(root_, ec);
  }

  // Starts `program` with `args` in `cwd` (the run folder by default) and the test's environment;
  // `whileRunning`, when given, is called with the child's id before it is waited for.
  Outcome start(const std::string& program, const std::vector<std::string>& args, fs::path cwd = {},
                const std::function<void(pid_t)>& whileRunning = {}) {
    if (cwd.empty()) cwd = root_ / "run";
    const fs::path out = root_ / "stdout.txt", err = root_ / "stderr.txt";
    std::vector<std::string> envText;
    for (const auto& [name, value] : env_) envText.push_back(name + "=" + value);
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (whileRunning) whileRunning(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = fileText(out);
    r.err = fileText(err);
    return r;
  }
  Outcome game(const std::vector<std::string>& args, fs::path cwd = {}) { return start(LOAN_OFFICE_GAME, args, cwd); }

  fs::path root_;
  std::map<std::string, std::string> env_;
};

TEST_F(ProgramTest, VersionAndHelpAnswerOnStdoutAndEnd) {
  const Outcome version = game({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "loan-office 1.0.0\n");
  EXPECT_EQ(version.err, "");

  const Outcome help = game({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: loan-office [options]\n", 0), 0u) << help.out;
  for (const std::string& part : {std::string("LOAN_OFFICE_DATA_DIR"), std::string("XDG_DATA_HOME"),
                                  std::string("LOAN_OFFICE_RESOURCES"), std::string("--data-dir"),
                                  (root_ / "xdg" / "loan-office").string() + "/"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  EXPECT_TRUE(filesBelow(root_ / "xdg").empty()) << "asking for help writes nothing";

  const Outcome bad = game({"--no-such-option"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("unknown option: --no-such-option"), std::string::npos) << bad.err;
}

TEST_F(ProgramTest, TheLogStaysOffStderrUnlessVerboseAndGoesToTheLogFile) {
  const fs::path data = root_ / "data";
  const Outcome quiet = game({"--headless", "--seconds", "2", "--data-dir", data.string()});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err, "") << "a player sees nothing but real errors";
  const std::string logFile = fileText(data / "loan-office.log");
  // A build without a catalogue address asks nobody, and says so once.
  EXPECT_EQ(count(logFile, "catalogue: no address set in this build; not asked"), 1u) << logFile;
  EXPECT_EQ(count(logFile, "catalogue request failed"), 0u) << logFile;

  const Outcome verbose = game({"--headless", "--seconds", "2", "--data-dir", data.string(), "--verbose"});
  EXPECT_EQ(verbose.code, 0);
  EXPECT_EQ(count(verbose.err, "catalogue: no address set in this build; not asked"), 1u) << verbose.err;
  EXPECT_EQ(verbose.err, withoutLogTimes(fileText(data / "loan-office.log"))) << "the same lines in both places";
  EXPECT_EQ(fileText(data / "loan-office.log.1"), logFile) << "the session before is kept";

  // Three starts that fail (no display) add their lines to the last session's log and push
  // neither session out.
  for (int start = 0; start < 3; ++start) EXPECT_EQ(game({"--data-dir", data.string()}).code, 1);
  EXPECT_EQ(fileText(data / "loan-office.log.1"), logFile);
  const std::string last = fileText(data / "loan-office.log");
  EXPECT_EQ(count(last, "catalogue: no address set in this build; not asked"), 1u) << last;
  EXPECT_EQ(count(last, "no display to open a window on"), 3u) << last;
}

TEST_F(ProgramTest, AHeadlessRunWithoutADataFolderLeavesThePlayersSaveAlone) {
  const fs::path home = root_ / "xdg" / "loan-office";
  fs::create_directories(home);
  fs::copy_file(fs::path(LOAN_OFFICE_FIXTURES) / "saves" / "office-busy.plist", home / "data.plist");
  const std::string save = fileText(home / "data.plist");
  const auto before = fs::last_write_time(home / "data.plist");

  // An hour on the clock ahead of now, as the README's example once did to the real save.
  const Outcome run = game({"--headless", "--seconds", "3", "--now", "4102444800", "--screenshot", "office.png"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(root_ / "run" / "office.png"));
  EXPECT_EQ(filesBelow(home), (std::vector<std::string>{"data.plist"}));
  EXPECT_EQ(fileText(home / "data.plist"), save);
  EXPECT_EQ(fs::last_write_time(home / "data.plist"), before);
  EXPECT_TRUE(filesBelow(root_ / "tmp").empty()) << "the temporary folder is removed afterwards";
}

TEST_F(ProgramTest, WithoutADisplayOrResourcesTheGameSaysSoAndTouchesNothing) {
  const fs::path empty = root_ / "empty";
  fs::create_directories(empty);
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {"no display", {}, {}, "no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that answers)"},
      {"an empty resources folder", {{"LOAN_OFFICE_RESOURCES", empty.string()}}, {"--headless", "--seconds", "1"},
       "no resources found (searched " + empty.string() + "/)"},
      {"no resources folder", {{"LOAN_OFFICE_RESOURCES", (root_ / "nowhere").string()}}, {"--headless", "--seconds", "1"},
       "no resources found (searched " + (root_ / "nowhere").string() + "/)"},
  };
  for (const auto& c : cases) {
    const auto saved = env_;
    for (const auto& [name, value] : c.env) env_[name] = value;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", (root_ / "data").string()});
    const Outcome run = game(args);
    env_ = saved;
    EXPECT_NE(run.code, 0) << c.what;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
    // Our own line alone: the display libraries' complaints stay in the log.
    EXPECT_EQ(count(run.err, "\n"), 1u) << c.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(root_ / "data" / "data.plist")) << c.what << ": nothing saved";
    EXPECT_TRUE(filesBelow(root_ / "xdg").empty()) << c.what;
  }
}

TEST_F(ProgramTest, WithNoHomeTheSaveGoesWhereTheGameWasStartedAndTheLogSaysSo) {
  env_.erase("HOME");
  env_.erase("XDG_DATA_HOME");
  // A window on SDL's dummy driver for a second; closing it saves.
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["SDL_AUDIODRIVER"] = "dummy";
  const fs::path started = root_ / "started-here";
  fs::create_directories(started);
  const Outcome run = game({"--seconds", "1"}, started);
  EXPECT_EQ(run.code, 0) << run.err;
  const fs::path data = started / "loan-office-data";
  EXPECT_TRUE(fs::is_regular_file(data / "data.plist"));
  EXPECT_NE(fileText(data / "loan-office.log").find("saving in " + data.string()), std::string::npos);
}

// Interrupted from the terminal (Ctrl-C) or stopped by the system, a headless run ends as a closed
// window does: it saves what it played and removes its temporary folder; a window closes so.
TEST_F(ProgramTest, AHeadlessRunStoppedByASignalSavesAndCleansUp) {
  // The signal comes once the game has launched: its log below `folder` names the sound manager.
  const auto stopOnceLaunched = [](const fs::path& folder, int signal) {
    return [folder, signal](pid_t child) {
      for (int i = 0; i < 600; ++i) {
        bool launched = false;
        for (const std::string& name : filesBelow(folder))
          if (fs::path(name).filename() == "loan-office.log" &&
              fileText(folder / name).find("AudioManager constractor") != std::string::npos)
            launched = true;
        if (launched) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      ::kill(child, signal);
    };
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    fs::remove_all(root_ / "data");
    // Without --data-dir: the run's own temporary folder goes.
    const Outcome temporary = start(LOAN_OFFICE_GAME, {"--headless"}, {}, stopOnceLaunched(root_ / "tmp", signal));
    EXPECT_EQ(temporary.code, 0) << temporary.err;
    EXPECT_TRUE(filesBelow(root_ / "tmp").empty());
    // With one: the game is saved there, as at the end of any run.
    const Outcome kept = start(LOAN_OFFICE_GAME, {"--headless", "--data-dir", (root_ / "data").string()}, {},
                               stopOnceLaunched(root_ / "data", signal));
    EXPECT_EQ(kept.code, 0) << kept.err;
    EXPECT_TRUE(fs::is_regular_file(root_ / "data" / "data.plist"));
  }
  // A window (on SDL's dummy driver) closes with its save on the same signals, and when the
  // terminal it was started from is closed.
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["SDL_AUDIODRIVER"] = "dummy";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(root_ / "data");
    const Outcome window = start(LOAN_OFFICE_GAME, {"--data-dir", (root_ / "data").string()}, {},
                                 stopOnceLaunched(root_ / "data", signal));
    EXPECT_EQ(window.code, 0) << window.err;
    EXPECT_TRUE(fs::is_regular_file(root_ / "data" / "data.plist"));
  }
}

// A data folder the game cannot write in (here a file stands where it should be; a read-only
// folder does the same) still plays, but the player is told on the terminal, once, that nothing
// is being kept: the log file that would say so cannot be written either.
TEST_F(ProgramTest, ADataFolderThatCannotBeWrittenIsToldOnStderr) {
  const fs::path blocked = root_ / "a-file";
  std::ofstream(blocked) << "not a folder";
  const Outcome run = game({"--headless", "--seconds", "25", "--data-dir", blocked.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(count(run.err, "cannot write the log file " + (blocked / "loan-office.log").string()), 1u) << run.err;
  // The opening and the office save, and fail, more than once: one line says so.
  EXPECT_EQ(count(run.err, "cannot save the game to " + (blocked / "data.plist").string()), 1u) << run.err;
  EXPECT_EQ(fileText(blocked), "not a folder");
}

// Without a sound card the sound library names every card it looks for; the player's terminal
// stays empty, and --verbose (like the log file) shows them.
TEST_F(ProgramTest, TheTerminalStaysQuietWithoutASoundDevice) {
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["SDL_AUDIODRIVER"] = "alsa";
  env_["AUDIODEV"] = "no-such-device";
  const fs::path data = root_ / "data";
  const Outcome quiet = game({"--seconds", "1", "--data-dir", data.string()});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_NE(fileText(data / "loan-office.log").find("audio: ALSA lib"), std::string::npos);
  const Outcome verbose = game({"--seconds", "1", "--data-dir", data.string(), "--verbose"});
  EXPECT_NE(verbose.err.find("audio: ALSA lib"), std::string::npos) << verbose.err;
}

// A game that kept everything in its one data folder comes back with each thing in its XDG
// folder: the save where it was, the settings, the logs and the catalogue's pictures moved, not
// a byte lost; a relative XDG variable counts as unset.
TEST_F(ProgramTest, TodaysSingleFolderMovesIntoTheXdgFoldersWithEveryByteKept) {
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["SDL_AUDIODRIVER"] = "dummy";
  env_["XDG_CONFIG_HOME"] = "relative/config";
  env_["XDG_CACHE_HOME"] = (root_ / "cache").string();
  const fs::path old = root_ / "xdg" / "loan-office";
  const std::map<std::string, std::string> before = {
      {"data.plist", fileText(fs::path(LOAN_OFFICE_FIXTURES) / "saves" / "office-quiet.plist")},
      {"data.plist.bak", fileText(fs::path(LOAN_OFFICE_FIXTURES) / "saves" / "office-busy.plist")},
      {"data-20260105-091000.plist", "an imported save's predecessor"},
      {"settings.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>bgmKey</key><false/><key>seKey</key><true/></dict></plist>\n"},
      {"loan-office.log", "the last session\n"},
      {"loan-office.log.1", "the one before\n"},
      {"kesto/app1.png", std::string("\x89PNG picture one", 17)},
      {"kesto/app2.png", "picture two"},
  };
  for (const auto& [name, bytes] : before) {
    fs::create_directories((old / name).parent_path());
    std::ofstream(old / name, std::ios::binary) << bytes;
  }
  const Outcome run = game({"--seconds", "1"});
  EXPECT_EQ(run.code, 0) << run.err;

  const fs::path config = root_ / "home" / ".config" / "loan-office", state = root_ / "home" / ".local" / "state" / "loan-office",
                 cache = root_ / "cache" / "loan-office";
  EXPECT_EQ(fileText(old / "data-20260105-091000.plist"), before.at("data-20260105-091000.plist"));
  // The save stays where it was, played on by the session (a finished tutorial's, as it was).
  EXPECT_NE(fileText(old / "data.plist").find("<key>_tutorialState</key>\n        <integer>15</integer>"), std::string::npos);
  EXPECT_EQ(fileText(config / "settings.plist"), before.at("settings.plist"));
  // The session's own log came after them: the last session's is .1 now, the one before .2.
  EXPECT_EQ(fileText(state / "loan-office.log.1"), before.at("loan-office.log"));
  EXPECT_EQ(fileText(state / "loan-office.log.2"), before.at("loan-office.log.1"));
  EXPECT_NE(fileText(state / "loan-office.log").find("files: moved " + (old / "settings.plist").string()), std::string::npos);
  for (const char* name : {"kesto/app1.png", "kesto/app2.png"}) EXPECT_EQ(fileText(cache / name), before.at(name)) << name;
  for (const char* name : {"settings.plist", "loan-office.log", "loan-office.log.1", "kesto"})
    EXPECT_FALSE(fs::exists(old / name)) << name << " is left behind";
  EXPECT_FALSE(fs::exists(root_ / "run" / "relative")) << "a relative XDG_CONFIG_HOME is ignored";

  // The next start finds everything in place.
  const Outcome again = game({"--seconds", "1"});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(fileText(config / "settings.plist"), before.at("settings.plist"));
  EXPECT_EQ(count(fileText(state / "loan-office.log"), "files: moved"), 0u) << "nothing is left to move";
}

// A second start while the game runs in a window asks that window to come forward through the
// runtime folder, says so in the log and ends with success; without a runtime folder it cannot
// ask, and says so on the terminal.
TEST_F(ProgramTest, ASecondStartBringsTheRunningWindowForward) {
  env_["SDL_VIDEODRIVER"] = "dummy";
  env_["SDL_AUDIODRIVER"] = "dummy";
  const fs::path runtime = root_ / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  env_["XDG_RUNTIME_DIR"] = runtime.string();
  const fs::path log = root_ / "home" / ".local" / "state" / "loan-office" / "loan-office.log";
  Outcome second, unasked;
  const Outcome first = start(LOAN_OFFICE_GAME, {"--seconds", "4"}, {}, [&](pid_t) {
    for (int i = 0; i < 400 && fileText(log).find("desktop: first frame on screen") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    second = game({});
    env_.erase("XDG_RUNTIME_DIR");
    unasked = game({});
  });
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.err, "");
  const std::string text = fileText(log);
  EXPECT_EQ(count(text, "desktop: the game was started again; bringing its window forward"), 1u) << text;
  EXPECT_EQ(count(text, "the game is already running on this data folder; its window was asked to come forward"), 1u)
      << text;
  EXPECT_EQ(unasked.code, 1);
  EXPECT_NE(unasked.err.find("another copy is running on this data folder"), std::string::npos) << unasked.err;
  EXPECT_TRUE(filesBelow(runtime / "loan-office").empty()) << "the socket goes with the game";
}

// The data folder's files as links (to a file outside, to nothing), folders and FIFOs: nothing
// outside the folder changes or appears, and the game plays (the lock and the log made anew as
// regular files) or, for a save it cannot read, says so and writes no new game over it.
TEST_F(ProgramTest, NothingInTheDataFolderMakesTheGameWriteOutsideIt) {
  const std::vector<std::string> names = {"loan-office.lock", "loan-office.log", "data.plist", "data.plist.bak"};
  const std::vector<std::string> kinds = {"link to a file", "link to nothing", "folder", "FIFO"};
  for (const std::string& name : names) {
    for (const std::string& kind : kinds) {
      SCOPED_TRACE(name + " as a " + kind);
      const fs::path data = root_ / "data", outside = root_ / "outside";
      fs::remove_all(data);
      fs::remove_all(outside);
      fs::create_directories(data);
      fs::create_directories(outside);
      const fs::path target = outside / "precious";
      if (kind == "link to a file") {
        std::ofstream(target) << "precious";
        fs::create_symlink(target, data / name);
      } else if (kind == "link to nothing") {
        fs::create_symlink(target, data / name);
      } else if (kind == "folder") {
        fs::create_directories(data / name / "inside");
      } else {
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0);
      }
      const Outcome run = game({"--headless", "--seconds", "12", "--data-dir", data.string()});
      EXPECT_EQ(run.code, 0) << run.err;
      if (kind == "link to a file") {
        EXPECT_EQ(fileText(target), "precious");
      } else {
        EXPECT_TRUE(filesBelow(outside).empty()) << "a file appeared outside the folder";
      }
      const std::string log = fileText(data / "loan-office.log");
      for (const std::string& made : {std::string("loan-office.lock"), std::string("loan-office.log")})
        EXPECT_EQ(fs::symlink_status(data / made).type(), fs::file_type::regular) << made;
      if (name.rfind("data.plist", 0) == 0 && kind != "link to nothing") {
        // A save there that cannot be read: the player is asked before a new game is saved over it.
        EXPECT_NE(log.find("no save is written until the player has been told"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "data.plist")));
      } else {
        EXPECT_EQ(fs::symlink_status(data / "data.plist").type(), fs::file_type::regular);
      }
    }
  }
}

// Copies started at once over a folder standing where the lock file goes: exactly one plays, the
// others say that another copy runs.
TEST_F(ProgramTest, CopiesStartedTogetherOverAFolderInTheLocksPlaceGiveOnePlayer) {
  const fs::path data = root_ / "data";
  fs::create_directories(data / "loan-office.lock" / "inside");
  std::vector<std::string> envText;
  for (const auto& [name, value] : env_) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string program = LOAN_OFFICE_GAME, dir = data.string();
  std::vector<std::string> args = {program, "--headless", "--seconds", "20", "--data-dir", dir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  constexpr int kCopies = 3;
  std::vector<pid_t> children;
  for (int k = 0; k < kCopies; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      const fs::path err = root_ / ("stderr-" + std::to_string(k) + ".txt");
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int o = ::open("/dev/null", O_WRONLY);
      if (e < 0 || o < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::chdir((root_ / "run").c_str()) != 0) ::_exit(126);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    children.push_back(child);
  }
  int played = 0, refused = 0;
  for (int k = 0; k < kCopies; ++k) {
    int status = 0;
    ::waitpid(children[static_cast<std::size_t>(k)], &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string err = fileText(root_ / ("stderr-" + std::to_string(k) + ".txt"));
    if (code == 0) ++played;
    if (code == 1 && err.find("another copy is running on this data folder") != std::string::npos) ++refused;
  }
  EXPECT_EQ(played, 1);
  EXPECT_EQ(refused, kCopies - 1);
  EXPECT_EQ(fs::symlink_status(data / "loan-office.lock").type(), fs::file_type::regular);
}

TEST_F(ProgramTest, TheBalanceReportLeavesNothingInTheDataHome) {
  const Outcome run = start(LOAN_OFFICE_ECONOMY, {"--days", "2", "--out", (root_ / "report").string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(root_ / "report" / "economy.md"));
  EXPECT_TRUE(filesBelow(root_ / "xdg").empty());
  EXPECT_TRUE(filesBelow(root_ / "home").empty());
}

}  // namespace

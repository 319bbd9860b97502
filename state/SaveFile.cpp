// The save file on the disk: reading and choosing among the save and its backup copy, damaged
// copies kept aside, temporary files of interrupted saves removed, and the thread that writes the
// saves.
#include "state/SaveFile.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"
#include "state/DataManager.h"
#include "state/SaveFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Whether `text`, after the digits the conversion read, holds nothing but white space.
bool onlySpaceAfter(const std::string& text, std::size_t consumed) {
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(consumed), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// The value of an integer key, or a reason it cannot be used: a number held as an integer, a
// finite real (truncated), a boolean, or a text that is wholly a decimal number.
std::optional<std::int64_t> integerEntry(const engine::Value& v, std::string& why) {
  switch (v.type()) {
    case engine::Value::Type::Integer:
    case engine::Value::Type::Bool:
      return v.asInt64();
    case engine::Value::Type::Real:
      if (std::isfinite(v.asDouble())) return v.asInt64();
      why = "not a finite number";
      return std::nullopt;
    case engine::Value::Type::String: {
      const std::string& text = v.asString();
      const char* begin = text.c_str();
      char* end = nullptr;
      errno = 0;
      const long long n = std::strtoll(begin, &end, 10);
      if (end == begin || !onlySpaceAfter(text, static_cast<std::size_t>(end - begin))) {
        why = "\"" + text + "\" is not wholly a number";
        return std::nullopt;
      }
      if (errno == ERANGE) {
        why = "\"" + text + "\" does not fit";
        return std::nullopt;
      }
      return n;
    }
    default:
      why = "not a number";
      return std::nullopt;
  }
}

bool digitFlags(std::int64_t v) {
  for (; v > 0; v /= 10)
    if (v % 10 > 1) return false;
  return v == 0;
}

// What one save file holds, read and checked as a whole before any field is touched.
struct SaveContents {
  enum class Status { Missing, Unusable, Usable };
  Status status = Status::Missing;
  std::string problem;
  // A key the file holds out of range: its field index, the reason, and whether it is a count
  // above its ceiling (which reads as the ceiling when nothing better is had).
  struct BadKey {
    std::size_t index;
    std::string why;
    bool overCap = false;
  };
  // The field index and the value of every key the file holds in range (ints as their 64-bit
  // pattern), and every key it holds out of range.
  std::vector<std::pair<std::size_t, std::uint64_t>> values;
  std::vector<BadKey> badKeys;
};

SaveContents checkSave(const engine::Value& root);

// The contents of the save file at `path`.
SaveContents readSave(const std::string& path) {
  namespace fs = std::filesystem;
  SaveContents out;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return out;
  out.status = SaveContents::Status::Unusable;
  if (ec || st.type() != fs::file_type::regular) {
    out.problem = ec ? ec.message() : "not a regular file";
    return out;
  }
  const auto root = engine::Plist::readFile(path, &out.problem);
  if (!root) return out;
  return checkSave(*root);
}

// The same for a property list already read.
SaveContents checkSave(const engine::Value& root) {
  SaveContents out;
  out.status = SaveContents::Status::Unusable;
  if (!root.isDictionary()) {
    out.problem = "its root is not a dictionary";
    return out;
  }
  const engine::Value::Dictionary& dict = root.dict();
  const std::vector<SaveFormat::Key>& keys = SaveFormat::keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SaveFormat::Key& key = keys[i];
    const auto it = dict.find(key.name);
    if (it == dict.end()) continue;
    std::string why;
    if (key.kind == SaveFormat::Kind::Amount) {
      // Another type is converted through its text, as a number written by hand would be.
      const std::string text = it->second.asString();
      try {
        std::size_t consumed = 0;
        const std::uint64_t v = SaveFormat::stoull(text, &consumed, 10);
        if (onlySpaceAfter(text, consumed)) {
          out.values.emplace_back(i, v);
          continue;
        }
        why = "\"" + text + "\" is not wholly a decimal number";
      } catch (const std::invalid_argument&) {
        why = "\"" + text + "\" is not a decimal number";
      } catch (const std::out_of_range&) {
        why = "\"" + text + "\" does not fit in 64 bits";
      }
    } else if (const auto v = integerEntry(it->second, why)) {
      if (*v < key.min || *v > key.max) {
        why = std::to_string(*v) + " is outside " + std::to_string(key.min) + " to " + std::to_string(key.max);
        if (key.capped && *v > key.max) {
          out.badKeys.push_back({i, key.name + ": " + why, true});
          continue;
        }
      } else if (key.kind == SaveFormat::Kind::OfficeLevels && !digitFlags(*v)) {
        why = std::to_string(*v) + " is not a set of office-level flags";
      } else {
        out.values.emplace_back(i, static_cast<std::uint64_t>(*v));
        continue;
      }
    }
    out.badKeys.push_back({i, key.name + ": " + why});
  }
  if (out.values.empty()) {
    // Nothing of the game can be taken from it: it is as good as damaged as a whole.
    out.problem = out.badKeys.empty() ? "it holds none of the game's keys" : out.badKeys.front().why;
    for (std::size_t k = 1; k < out.badKeys.size(); ++k) out.problem += "; " + out.badKeys[k].why;
    out.badKeys.clear();
    return out;
  }
  out.status = SaveContents::Status::Usable;
  return out;
}

// Sets the fields of `state` that `contents` holds. For a save file `file`, each key it lacks or
// cannot hold is taken from `previous` (the backup copy) when that holds it in range; every key
// taken otherwise than from `file` is logged.
void apply(DataManager& state, const SaveContents& contents, const SaveContents* previous = nullptr,
           const std::string& file = {}) {
  const std::vector<SaveFormat::Key>& keys = SaveFormat::keys();
  auto set = [&state, &keys](std::size_t index, std::uint64_t value) {
    const auto f = keys[index].in(state);
    if (f.text) {
      *f.text = value;
    } else if (f.time) {
      *f.time = static_cast<std::int64_t>(value);
    } else {
      *f.number = static_cast<int>(static_cast<std::int64_t>(value));
    }
  };
  // The previous copy's value of a key, when it holds one in range.
  auto previousValue = [previous](std::size_t index) -> std::optional<std::uint64_t> {
    if (!previous) return std::nullopt;
    for (const auto& [i, value] : previous->values)
      if (i == index) return value;
    return std::nullopt;
  };
  for (const auto& [index, value] : contents.values) set(index, value);
  // A key holding what the game cannot hold takes the previous copy's value, else the ceiling of
  // a count above it, else the value of a new game.
  const DataManager fresh;
  for (const SaveContents::BadKey& bad : contents.badKeys) {
    const SaveFormat::Key& key = keys[bad.index];
    if (const auto value = previousValue(bad.index)) {
      set(bad.index, *value);
      engine::log("load: %s: %s; it takes the backup copy's value", file.c_str(), bad.why.c_str());
    } else if (bad.overCap) {
      set(bad.index, static_cast<std::uint64_t>(key.max));
      engine::log("load: %s: %s; it takes its ceiling, %lld", file.c_str(), bad.why.c_str(),
                  static_cast<long long>(key.max));
    } else {
      const auto f = key.in(state);
      const auto d = key.in(fresh);
      if (f.text) {
        *f.text = *d.text;
      } else if (f.time) {
        *f.time = *d.time;
      } else {
        *f.number = *d.number;
      }
      if (!file.empty()) engine::log("load: %s: %s; it takes its new-game value", file.c_str(), bad.why.c_str());
    }
  }
  if (!previous) return;
  // A key the file lacks (every save writes them all) is taken from the previous copy.
  std::vector<bool> held(keys.size(), false);
  for (const auto& entry : contents.values) held[entry.first] = true;
  for (const auto& bad : contents.badKeys) held[bad.index] = true;
  for (const auto& [index, value] : previous->values) {
    if (held[index]) continue;
    set(index, value);
    engine::log("load: %s lacks %s; it takes the backup copy's value", file.c_str(), keys[index].name.c_str());
  }
}

// `stem` followed by `extension` when no file has that name, else with "-2", "-3"... before the
// extension.
std::string freeName(const std::string& stem, const std::string& extension) {
  namespace fs = std::filesystem;
  std::string target = stem + extension;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = stem + "-" + std::to_string(n) + extension;
  return target;
}

// Moves a file that cannot be loaded out of the way of the next save, under a name that says
// when, so a player's progress can still be recovered from it by hand.
// Returns where it is now: its new name, or its old one when it could not be moved.
std::string keepAside(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string target = freeName(path + ".damaged-" + std::to_string(engine::Clock::current().now()), "");
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    engine::log("load: the damaged %s could not be moved aside (%s)", path.c_str(), ec.message().c_str());
    return path;
  }
  engine::log("load: the damaged %s is kept as %s", path.c_str(), target.c_str());
  return target;
}

// Removes the temporary files ("<name>.tmpXXXXXX") that saves interrupted by a crash or a kill
// leave beside the save file and its copy.
void removeStaleTemporaries(const std::string& savePath, const std::string& backupPath) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(savePath).parent_path();
  const std::string prefixes[] = {fs::path(savePath).filename().string() + ".tmp",
                                  fs::path(backupPath).filename().string() + ".tmp"};
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool ours = std::any_of(std::begin(prefixes), std::end(prefixes), [&name](const std::string& prefix) {
      return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
             std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; });
    });
    std::error_code typeError;
    if (ours && it->is_regular_file(typeError) && fs::remove(it->path(), typeError)) ++removed;
  }
  if (removed > 0) engine::log("load: removed %d temporary files of interrupted saves", removed);
}

}  // namespace

std::string SaveFile::savePath() { return engine::FileUtils::getInstance().getWritablePath() + "data.plist"; }

std::string SaveFile::backupPath() { return savePath() + ".bak"; }

engine::Value::Dictionary SaveFile::dictionary(const DataManager& state) {
  engine::Value::Dictionary dict;
  for (const SaveFormat::Key& key : SaveFormat::keys()) {
    const auto f = key.in(state);
    if (f.text) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*f.text));
      dict.emplace(key.name, engine::Value(buf));
    } else if (f.time) {
      dict.emplace(key.name, engine::Value(static_cast<long long>(*f.time)));
    } else {
      dict.emplace(key.name, engine::Value(*f.number));
    }
  }
  return dict;
}

std::string SaveFile::text(const DataManager& state, std::int64_t endTime) {
  engine::Value::Dictionary dict = dictionary(state);
  dict["_endTime"] = engine::Value(static_cast<long long>(endTime));
  return engine::Plist::serialize(engine::Value(std::move(dict)));
}

bool SaveFile::readText(const std::string& xml, DataManager& state, std::string* problem) {
  std::string why;
  const auto root = engine::Plist::parse(xml, &why);
  if (!root) {
    if (problem) *problem = why;
    return false;
  }
  const SaveContents contents = checkSave(*root);
  if (contents.status != SaveContents::Status::Usable || !contents.badKeys.empty()) {
    if (problem) *problem = contents.badKeys.empty() ? contents.problem : contents.badKeys.front().why;
    return false;
  }
  apply(state, contents);
  return true;
}

namespace {

// What one save writes, made on the main thread: the text of the file, where it goes, when it
// was made, and its number (saves are numbered in the order they are made).
struct SaveJob {
  std::uint64_t number = 0;
  std::string path;
  std::string backup;
  std::string xml;
  std::int64_t time = 0;
};

enum class SaveResult { Written, Failed, Superseded };

// Writes the saves one at a time and never an older one over a newer one. The game's saves are
// written by a thread of their own, so the frame that makes one does not wait for the disk: the
// frame makes the file's text, the thread writes it (each file is flushed to the disk before it
// replaces the old one, as a save on the frame would). Where no thread can be had, and for any
// other state object (a tool's, a test's), the save is written in place. Never destroyed: its
// thread may still run while the process ends, which waits for it (atexit) so that the last
// save is on the disk.
class SaveWriter {
 public:
  static SaveWriter& instance() {
    static SaveWriter* writer = new SaveWriter;
    return *writer;
  }

  // Held while the save files are written or read.
  std::unique_lock<std::mutex> lockFiles() { return std::unique_lock<std::mutex>(files_); }

  // Writes the file and its copy unless a newer save was written already. Under lockFiles().
  SaveResult write(const SaveJob& job) {
    if (job.number <= written_) return SaveResult::Superseded;
    written_ = job.number;
    auto& files = engine::FileUtils::getInstance();
    if (!files.writeFileAtomic(job.path, job.xml)) return SaveResult::Failed;
    // The same text beside it, so a save file damaged later on still has a good copy to fall back to.
    if (!files.writeFileAtomic(job.backup, job.xml))
      engine::log("save: the backup copy %s could not be written", job.backup.c_str());
    return SaveResult::Written;
  }

  // Whether the writing thread runs, started on the first call; false where no thread can be
  // started (a platform without threads, or none left), and the saves are written in place.
  bool hasThread() {
    std::lock_guard<std::mutex> lock(queue_);
    if (!started_ && !failed_) {
      try {
        std::thread([this] { run(); }).detach();
        started_ = true;
        // However the process ends normally, the saves handed over are on the disk first.
        std::atexit([] { SaveWriter::instance().wait(); });
      } catch (const std::system_error& e) {
        failed_ = true;
        engine::log("save: no thread for writing saves (%s); they are written on the frame", e.what());
      }
    }
    return started_;
  }

  // Hands `job` to the writing thread (hasThread() first); a save still waiting there is
  // replaced by it, being older. `done` runs on the main thread once the job is written (or has
  // failed): in a later step, or in tellFinished.
  void post(SaveJob job, std::function<void(const SaveJob&, SaveResult)> done) {
    std::lock_guard<std::mutex> lock(queue_);
    pending_ = Pending{std::move(job), std::move(done)};
    wake_.notify_one();
  }

  // Blocks until the writing thread has nothing left to write.
  void wait() {
    std::unique_lock<std::mutex> lock(queue_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
  }

  // Main thread: runs the `done` of every save written so far, in order.
  void tellFinished() {
    std::vector<Finished> finished;
    {
      std::lock_guard<std::mutex> lock(queue_);
      finished.swap(finished_);
    }
    for (const Finished& f : finished) f.pending.done(f.pending.job, f.result);
  }

 private:
  struct Pending {
    SaveJob job;
    std::function<void(const SaveJob&, SaveResult)> done;
  };
  struct Finished {
    Pending pending;
    SaveResult result;
  };

  void run() {
    for (;;) {
      std::unique_lock<std::mutex> lock(queue_);
      wake_.wait(lock, [this] { return pending_.has_value(); });
      Pending next = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      lock.unlock();
      SaveResult result;
      {
        auto files = lockFiles();
        result = write(next.job);
      }
      lock.lock();
      if (result != SaveResult::Superseded) finished_.push_back(Finished{std::move(next), result});
      busy_ = false;
      idle_.notify_all();
      lock.unlock();
      engine::MainThread::post([] { SaveWriter::instance().tellFinished(); });
    }
  }

  std::mutex files_;
  std::uint64_t written_ = 0;  // under files_
  std::mutex queue_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Pending> pending_;
  std::vector<Finished> finished_;  // written, not yet told
  bool busy_ = false;
  bool started_ = false;
  bool failed_ = false;
};

// Saves are numbered on the main thread, in the order they are made.
std::uint64_t lastSaveNumber = 0;

// A save of the text `xml`, made at `time` on the main thread.
SaveJob makeSave(std::string xml, std::int64_t time) {
  SaveJob job;
  job.time = time;
  auto& files = engine::FileUtils::getInstance();
  job.path = files.fullPathForFilename(SaveFile::savePath());
  job.backup = files.fullPathForFilename(SaveFile::backupPath());
  job.xml = std::move(xml);
  job.number = ++lastSaveNumber;
  return job;
}

// The save of `state` as it stands now, made on the main thread.
SaveJob makeSave(const DataManager& state) {
  engine::log("save");
  const std::int64_t time = SaveFormat::now();
  return makeSave(SaveFile::text(state, time), time);
}

}  // namespace

void SaveFile::finishSave(DataManager& state, std::uint64_t number, std::int64_t time, const std::string& path,
                          bool written) {
  if (number <= state.finishedSave) return;  // a newer save has told already
  state.finishedSave = number;
  const bool failedBefore = state.lastSaveFailed;
  state.lastSaveFailed = !written;
  if (!written) {
    engine::log("save failed...");
    // The player is told once, on the terminal too, until a save succeeds again.
    if (!failedBefore)
      engine::logError("cannot save the game to %s: play goes on, and the save is tried again at each save moment",
                       path.c_str());
    state.endTime = time;
    return;
  }
  engine::log("data file path: %s", path.c_str());
}

void SaveFile::save(DataManager& state) {
  if (state.savesHeld) {
    engine::log("save: held until the player has agreed to a new game");
    return;
  }
  SaveWriter& writer = SaveWriter::instance();
  if (&state == DataManager::getInstance() && writer.hasThread()) {
    writer.post(makeSave(state), [](const SaveJob& job, SaveResult result) {
      finishSave(*DataManager::getInstance(), job.number, job.time, job.path, result == SaveResult::Written);
    });
    return;
  }
  const SaveJob job = makeSave(state);
  SaveResult result;
  {
    auto files = writer.lockFiles();
    result = writer.write(job);
  }
  finishSave(state, job.number, job.time, job.path, result == SaveResult::Written);
}

void SaveFile::waitForSaves() {
  SaveWriter::instance().wait();
  SaveWriter::instance().tellFinished();
}

bool SaveFile::replace(DataManager& state, const std::string& xml, std::string* keptAs, std::string* problem) {
  auto refuse = [problem](const std::string& why) {
    engine::log("save: the save brought from elsewhere is not taken: %s", why.c_str());
    if (problem) *problem = why;
    return false;
  };
  std::string why;
  DataManager brought;
  if (!readText(xml, brought, &why)) return refuse(why);
  const std::int64_t time = SaveFormat::now();
  // Numbered now, so that no save of the state before can be written over it later.
  const SaveJob job = makeSave(xml, time);
  const std::tm local = engine::Clock::localTime(time);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "data-%Y%m%d-%H%M%S", &local);
  std::string kept;
  {
    auto writing = SaveWriter::instance().lockFiles();
    kept = freeName((std::filesystem::path(job.path).parent_path() / stamp).string(), ".plist");
    if (!engine::FileUtils::getInstance().writeFileAtomic(kept, text(state, time)))
      return refuse("the state before could not be kept as " + kept);
    if (SaveWriter::instance().write(job) != SaveResult::Written) return refuse("the save could not be written");
  }
  engine::log("save: replaced by a save brought from elsewhere; the state before is kept as %s", kept.c_str());
  if (keptAs) *keptAs = kept;
  // As at a launch: a new game's state, the save loaded over it and the absence credited. The
  // full-screen ads keep their spacing, which belongs to the process.
  const std::int64_t adTimer = state.adMobTime;
  state = DataManager();
  state.adMobTime = adTimer;
  finishSave(state, job.number, job.time, job.path, true);
  load(state);
  state.addSleepMoney();
  return true;
}

void SaveFile::load(DataManager& state) {
  engine::log("load");
  // What the game saved last is read, not an older file while the newer one waits to be written.
  waitForSaves();
  // Not while a save is being written: its temporary file is not one to remove.
  auto writing = SaveWriter::instance().lockFiles();
  auto& files = engine::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(savePath());
  const std::string backup = files.fullPathForFilename(backupPath());
  removeStaleTemporaries(path, backup);

  using Status = SaveContents::Status;
  const SaveContents main = readSave(path);
  if (main.status == Status::Usable) {
    // A key the main copy lacks or cannot hold is looked for in the backup copy, when it is
    // whole; a file with a key out of range is kept aside, so what it held can still be looked at.
    SaveContents copy;
    if (!main.badKeys.empty() || main.values.size() < SaveFormat::keys().size()) copy = readSave(backup);
    apply(state, main, copy.status == Status::Usable ? &copy : nullptr, path);
    state.keepDebtorsLent();
    if (!main.badKeys.empty()) keepAside(path);
    return;
  }
  const SaveContents copy = readSave(backup);
  if (main.status == Status::Missing && copy.status == Status::Missing) return;  // the first start
  const std::string what = main.status == Status::Missing ? "is missing" : "is damaged (" + main.problem + ")";
  if (copy.status == Status::Usable) {
    engine::log("load: %s %s; loading the backup copy %s", path.c_str(), what.c_str(), backup.c_str());
    if (main.status == Status::Unusable) keepAside(path);
    apply(state, copy, nullptr, backup);
    state.keepDebtorsLent();
    if (!copy.badKeys.empty()) keepAside(backup);
    return;
  }
  const std::string copyWhat = copy.status == Status::Missing ? "it is missing" : copy.problem;
  engine::log("load: %s %s and the backup copy cannot be used either (%s); the game goes on from the state it "
              "has, a new game at launch",
              path.c_str(), what.c_str(), copyWhat.c_str());
  // The player is to be told before a new game takes their place (holdSavesForNewGame).
  state.unreadableSaveFiles.clear();
  if (main.status == Status::Unusable) state.unreadableSaveFiles.push_back(keepAside(path));
  if (copy.status == Status::Unusable) state.unreadableSaveFiles.push_back(keepAside(backup));
}

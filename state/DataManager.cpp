// The game state: save file, money rules, timed effects, offline income, medals and the text
// lookups.
#include "state/DataManager.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "state/LoginBonus.h"
#include "state/SaveFormat.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Current time as the game holds it: whole seconds since the epoch, in 64 bits, held within the
// range a saved moment may take so that sums and differences of moments always fit.
std::int64_t nowTime() {
  return std::clamp(engine::Clock::current().now(), -SaveFormat::MOMENT_LIMIT, SaveFormat::MOMENT_LIMIT);
}

// Holds a 64-bit count inside the range of an int, for the fields and log lines that are ints.
int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An amount written as "%f" writes it (six decimals), but much faster for large amounts, which
// the offline credit's log lines hold.
struct FixedText {
  char text[400];
};
FixedText fixed6(double v) {
  FixedText out;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars.
  std::snprintf(out.text, sizeof out.text, "%.6f", v);
#else
  const auto r = std::to_chars(out.text, out.text + sizeof out.text - 1, v, std::chars_format::fixed, 6);
  *(r.ec == std::errc() ? r.ptr : out.text) = '\0';
#endif
  return out;
}

// One of the game's data files, read and parsed the first time it is asked for and kept for the
// rest of the run (read again only if the resource folders change). A missing or damaged file
// gives null and is logged at every look-up, as the reason the answer is a default.
const engine::Value* readDataFile(const char* name) {
  struct Parsed {
    std::vector<std::string> searchPaths;  // where it was looked for
    std::optional<engine::Value> value;
    std::string error;
  };
  static std::mutex mutex;
  static std::map<std::string, Parsed> files;
  const auto& searchPaths = engine::FileUtils::getInstance().getSearchPaths();
  std::lock_guard<std::mutex> lock(mutex);
  Parsed& parsed = files[name];
  if (parsed.searchPaths != searchPaths || (!parsed.value && parsed.error.empty())) {
    parsed.searchPaths = searchPaths;
    parsed.error.clear();
    parsed.value = engine::Plist::readFile(name, &parsed.error);
    if (!parsed.value && parsed.error.empty()) parsed.error = "unreadable";
  }
  if (!parsed.value) engine::log("data file %s cannot be read (%s)", name, parsed.error.c_str());
  return parsed.value ? &*parsed.value : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text tables

const char* const DataManager::TAP_COMMENTS[11][3] = {
    {"top_left_01.png", "今天有种要赢的感觉…！！", "能赢绝对能赢的！"},
    {"top_left_02.png", "想要变得更可爱…", "钱是必须要有的！！"},
    {"top_left_03.png", "啊？你说谁在说大话。", "呃…钱肯定是够用的。"},
    {"top_left_04.png", "你敢骂我…你小心点了！", "今天赢了请你吃烤肉。"},
    {"top_left_05.png", "我也想工作只是…", "今天头晕恶心。明天再努力吧。"},
    {"top_left_06.png", "好可爱啊！现在就去看！！", "啊…又要用钱啊…"},
    {"top_left_07.png", "为什么…要借给那家伙…", "根本还不上啊！！"},
    {"top_left_08.png", "超高兴。钱当然够用啦！", "打工一天了，可以休息了吗？"},
    {"top_left_09.png", "我能不能提早走…！", "全部计划通过了…！"},
    {"top_left_10.png", "要做好账薄上的钱全被夺走的觉悟…！", "我就要从这里站起来给你看。"},
    {"top_left_11.png", "为什么想从这借钱呢？", "新人快去收钱！"},
};

const char* const DataManager::TAP_DESCRIPT[5] = {
    "初次上班值得纪念的事务所。\n一切都是从这开始的。",
    "稍微变得正经的事务所。\n1次点击+10円up",
    "拥有招牌提高了收益的事务所。\n1次点击+100円up",
    "租凭业务出色的事务所。\n1次点击+1000円up",
    "市中心标志性建筑的高级事务所。\n1次点击+10万円up",
};

const char* const DataManager::TITLE_NAME[6] = {
    "街边金融店",
    "不仁慈的金融店",
    "历战金融店",
    "暗之金融店",
    "暗金的帝王",
    "超级暗金王",
};

// ---------------------------------------------------------------------------------------------
// Creation

DataManager* DataManager::getInstance() {
  static DataManager* instance = new DataManager;
  return instance;
}

void DataManager::resetForTests() {
  // A save of the old state still being written would land on the new one's file.
  waitForSaves();
  *getInstance() = DataManager();
}

DataManager::DataManager() : adMobTime(nowTime()) {}

// ---------------------------------------------------------------------------------------------
// Save file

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

}  // namespace

struct DataManager::SaveContents {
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

DataManager::SaveContents DataManager::readSave(const std::string& path) {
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

DataManager::SaveContents DataManager::checkSave(const engine::Value& root) {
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
        const std::uint64_t v = stoull(text, &consumed, 10);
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

void DataManager::apply(const SaveContents& contents) { apply(contents, nullptr, {}); }

void DataManager::apply(const SaveContents& contents, const SaveContents* previous, const std::string& file) {
  const std::vector<SaveFormat::Key>& keys = SaveFormat::keys();
  auto set = [this, &keys](std::size_t index, std::uint64_t value) {
    const auto f = keys[index].in(*this);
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
      const auto f = key.in(*this);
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

void DataManager::keepDebtorsLent() {
  // Unlocking is the first loan: an unlocked debtor has at least one.
  for (int i = 0; i < 10; ++i) {
    if (areaUnlockFlg[i] == 1 && areaNum[i] < 1) {
      engine::log("load: debtor %d is unlocked with %d loans; it has its first loan", i, areaNum[i]);
      areaNum[i] = 1;
    }
  }
}

namespace {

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

std::string DataManager::getSavePath() { return engine::FileUtils::getInstance().getWritablePath() + "data.plist"; }

std::string DataManager::getBackupPath() { return getSavePath() + ".bak"; }

engine::Value::Dictionary DataManager::getSaveDictionary() const {
  engine::Value::Dictionary dict;
  for (const SaveFormat::Key& key : SaveFormat::keys()) {
    const auto f = key.in(*this);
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

std::string DataManager::getSaveText(std::int64_t endTime) const {
  engine::Value::Dictionary dict = getSaveDictionary();
  dict["_endTime"] = engine::Value(static_cast<long long>(endTime));
  return engine::Plist::serialize(engine::Value(std::move(dict)));
}

std::optional<DataManager> DataManager::readSaveText(const std::string& xml, std::string* problem) {
  std::string why;
  const auto root = engine::Plist::parse(xml, &why);
  if (!root) {
    if (problem) *problem = why;
    return std::nullopt;
  }
  const SaveContents contents = checkSave(*root);
  if (contents.status != SaveContents::Status::Usable || !contents.badKeys.empty()) {
    if (problem) *problem = contents.badKeys.empty() ? contents.problem : contents.badKeys.front().why;
    return std::nullopt;
  }
  DataManager state;
  state.apply(contents);
  return state;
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

// Writes the saves one at a time and never an older one over a newer one. save() writes on the
// calling thread; the autosave's saves are written by a thread of its own, so the frame that
// asks for one does not wait for the disk (each file is flushed to it before it replaces the
// old one). Never destroyed: its thread may still run while the process ends, which a save
// survives anyway (the old file stays until the new one is wholly on the disk).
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
      } catch (const std::system_error& e) {
        failed_ = true;
        engine::log("save: no thread for the autosave (%s); it is written on the frame", e.what());
      }
    }
    return started_;
  }

  // Hands `job` to the writing thread (hasThread() first); a save still waiting there is
  // replaced by it. `done` runs on the main thread once the job is written (or has failed).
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

 private:
  struct Pending {
    SaveJob job;
    std::function<void(const SaveJob&, SaveResult)> done;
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
      if (result != SaveResult::Superseded) {
        engine::MainThread::post([next = std::move(next), result] { next.done(next.job, result); });
      }
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  std::mutex files_;
  std::uint64_t written_ = 0;  // under files_
  std::mutex queue_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Pending> pending_;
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
  job.path = files.fullPathForFilename(DataManager::getSavePath());
  job.backup = files.fullPathForFilename(DataManager::getBackupPath());
  job.xml = std::move(xml);
  job.number = ++lastSaveNumber;
  return job;
}

// The save of `state` as it stands now, made on the main thread.
SaveJob makeSave(const DataManager& state) {
  engine::log("save");
  const std::int64_t time = nowTime();
  return makeSave(state.getSaveText(time), time);
}

}  // namespace

void DataManager::finishSave(std::uint64_t number, std::int64_t time, const std::string& path, bool written) {
  if (number <= finishedSave) return;  // a newer save has told already
  finishedSave = number;
  const bool failedBefore = lastSaveFailed;
  lastSaveFailed = !written;
  if (!written) {
    engine::log("save failed...");
    // The player is told once, on the terminal too, until a save succeeds again.
    if (!failedBefore)
      engine::logError("cannot save the game to %s: play goes on, and the save is tried again at each save moment",
                       path.c_str());
    endTime = time;
    return;
  }
  engine::log("data file path: %s", path.c_str());
}

void DataManager::save() {
  if (savesHeld) {
    engine::log("save: held until the player has agreed to a new game");
    return;
  }
  const SaveJob job = makeSave(*this);
  SaveResult result;
  {
    auto files = SaveWriter::instance().lockFiles();
    result = SaveWriter::instance().write(job);
  }
  finishSave(job.number, job.time, job.path, result == SaveResult::Written);
}

void DataManager::saveInBackground() {
  if (savesHeld || !SaveWriter::instance().hasThread()) {
    save();
    return;
  }
  SaveWriter::instance().post(makeSave(*this), [](const SaveJob& job, SaveResult result) {
    DataManager::getInstance()->finishSave(job.number, job.time, job.path, result == SaveResult::Written);
  });
}

void DataManager::waitForSaves() { SaveWriter::instance().wait(); }

bool DataManager::replaceSave(const std::string& xml, std::string* keptAs, std::string* problem) {
  auto refuse = [problem](const std::string& why) {
    engine::log("save: the save brought from elsewhere is not taken: %s", why.c_str());
    if (problem) *problem = why;
    return false;
  };
  std::string why;
  if (!readSaveText(xml, &why)) return refuse(why);
  const std::int64_t time = nowTime();
  // Numbered now, so that no save of the state before can be written over it later.
  const SaveJob job = makeSave(xml, time);
  const std::tm local = engine::Clock::localTime(time);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "data-%Y%m%d-%H%M%S", &local);
  std::string kept;
  {
    auto writing = SaveWriter::instance().lockFiles();
    kept = freeName((std::filesystem::path(job.path).parent_path() / stamp).string(), ".plist");
    if (!engine::FileUtils::getInstance().writeFileAtomic(kept, getSaveText(time)))
      return refuse("the state before could not be kept as " + kept);
    if (SaveWriter::instance().write(job) != SaveResult::Written) return refuse("the save could not be written");
  }
  engine::log("save: replaced by a save brought from elsewhere; the state before is kept as %s", kept.c_str());
  if (keptAs) *keptAs = kept;
  // As at a launch: a new game's state, the save loaded over it and the absence credited. The
  // full-screen ads keep their spacing, which belongs to the process.
  const std::int64_t adTimer = adMobTime;
  *this = DataManager();
  adMobTime = adTimer;
  finishSave(job.number, job.time, job.path, true);
  load();
  addSleepMoney();
  return true;
}

void DataManager::load() {
  engine::log("load");
  // Not while a save is being written: its temporary file is not one to remove.
  auto writing = SaveWriter::instance().lockFiles();
  auto& files = engine::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(getSavePath());
  const std::string backup = files.fullPathForFilename(getBackupPath());
  removeStaleTemporaries(path, backup);

  using Status = SaveContents::Status;
  const SaveContents main = readSave(path);
  if (main.status == Status::Usable) {
    // A key the main copy lacks or cannot hold is looked for in the backup copy, when it is
    // whole; a file with a key out of range is kept aside, so what it held can still be looked at.
    SaveContents copy;
    if (!main.badKeys.empty() || main.values.size() < SaveFormat::keys().size()) copy = readSave(backup);
    apply(main, copy.status == Status::Usable ? &copy : nullptr, path);
    keepDebtorsLent();
    if (!main.badKeys.empty()) keepAside(path);
    return;
  }
  const SaveContents copy = readSave(backup);
  if (main.status == Status::Missing && copy.status == Status::Missing) return;  // the first start
  const std::string what = main.status == Status::Missing ? "is missing" : "is damaged (" + main.problem + ")";
  if (copy.status == Status::Usable) {
    engine::log("load: %s %s; loading the backup copy %s", path.c_str(), what.c_str(), backup.c_str());
    if (main.status == Status::Unusable) keepAside(path);
    apply(copy, nullptr, backup);
    keepDebtorsLent();
    if (!copy.badKeys.empty()) keepAside(backup);
    return;
  }
  const std::string copyWhat = copy.status == Status::Missing ? "it is missing" : copy.problem;
  engine::log("load: %s %s and the backup copy cannot be used either (%s); the game goes on from the state it "
              "has, a new game at launch",
              path.c_str(), what.c_str(), copyWhat.c_str());
  // The player is to be told before a new game takes their place (holdSavesForNewGame).
  unreadableSaveFiles.clear();
  if (main.status == Status::Unusable) unreadableSaveFiles.push_back(keepAside(path));
  if (copy.status == Status::Unusable) unreadableSaveFiles.push_back(keepAside(backup));
}

void DataManager::holdSavesForNewGame() {
  if (unreadableSaveFiles.empty()) return;
  savesHeld = true;
  engine::log("load: no save is written until the player has been told that the save could not be read");
}

void DataManager::acceptNewGame() {
  if (savesHeld) engine::log("load: the player starts a new game over the save that could not be read");
  savesHeld = false;
  unreadableSaveFiles.clear();
}

unsigned long long DataManager::stoull(const std::string& text, std::size_t* index, int base) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const int savedErrno = errno;
  errno = 0;
  const unsigned long long value = std::strtoull(begin, &end, base);
  const int error = errno;
  errno = savedErrno;
  if (end == begin) throw std::invalid_argument("stoull");
  if (error == ERANGE) throw std::out_of_range("stoull");
  if (index) *index = static_cast<std::size_t>(end - begin);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Plain accessors that read the clock or the calendar

void DataManager::setLastLoginBonusTime() { lastLoginBonusTime = LoginBonus::today(); }

void DataManager::setImpedimentTime() { impedimentTime += IMPEDIMENT_INTERVAL; }

void DataManager::initImpedimentTime() { impedimentTime = nowTime(); }

void DataManager::setOpenDate(int i) {
  if (isStory(i)) openDate[i] = LoginBonus::today();
}

int DataManager::getOpenNum() const {
  return static_cast<int>(std::count_if(std::begin(openDate), std::end(openDate), [](int d) { return d > 0; }));
}

void DataManager::setAreaUnlock(int i) {
  if (!isArea(i)) return;
  areaUnlockFlg[i] = 1;
  areaNum[i] = 1;
  areaLv[i] = 1;
}

void DataManager::setAdMobTime() { adMobTime = nowTime(); }

void DataManager::setSnsItemTime() { snsItemTime = nowTime(); }

// ---------------------------------------------------------------------------------------------
// Money

void DataManager::addCurrentMoney(Money x) {
  const Money old = money;
  money = old + x;  // wraps modulo 2^64
  addTotalMoney(x);
  if (money < old) {
    money = MONEY_MAX;
    maxMoneyFlg = true;
  } else {
    maxMoneyFlg = false;
  }
  setMaxMoney(money);
}

void DataManager::addTotalMoney(Money x) {
  const Money sum = totalMoney + x;
  if (sum < totalMoney) {
    engine::log("实绩 totalMoney");
    totalMoney = MONEY_MAX;
  } else {
    totalMoney = sum;
  }
}

void DataManager::useMoney(Money x) { money = x > money ? 0 : money - x; }

void DataManager::impedimentPenalty(Money x) { useMoney(x); }

Money DataManager::addIncomeMoney(double seconds, double& carry) {
  carry += getTotalPointSecond() * seconds;
  Money credited = 0;
  if (carry >= 1) {
    const double whole = std::floor(carry);
    credited = toMoney(whole);
    addCurrentMoney(credited);
    carry -= whole;
  }
  return credited;
}

// ---------------------------------------------------------------------------------------------
// Tap and rates

int DataManager::getTapPoint() const {
  std::int64_t point = 1;
  const engine::Value* file = readDataFile("TapPoint.plist");
  const engine::Value* points = file ? file->find("point") : nullptr;
  const engine::Value* entry =
      points && tapLv >= 1 ? points->at(static_cast<std::size_t>(tapLv - 1)) : nullptr;
  if (entry) {
    point = entry->asInt();
  } else if (file) {
    engine::log("TapPoint.plist has no \"point\" entry for tap level %d; a tap is worth 1", tapLv);
  }
  return clampToInt(point * getPointMag());
}

Money DataManager::getTapMoney(int combo) const {
  Money amount = static_cast<Money>(static_cast<std::int64_t>(getTapPoint()));
  if (isComboBonus(combo)) amount *= static_cast<Money>(std::min(combo, COMBO_BONUS_MAX));
  return amount;
}

int DataManager::getPointMag() const {
  if (feverTimeFlg && miniFeverTimeFlg) return 8;
  if (feverTimeFlg) return 5;
  if (miniFeverTimeFlg) return 3;
  return 1;
}

int DataManager::getMagnification(int i) const {
  if (!isArea(i)) return 1;
  int v = areaLv[i];
  int m = 1;
  if (v > 999) {
    m = 100;
    v -= 1000;
  }
  if (v > 99) {
    m *= 5;
    v -= 100;
  }
  if (v > 9) m *= 2;
  return m;
}

double DataManager::getPointSecond(int i) const {
  if (!isArea(i) || areaUnlockFlg[i] == 0) return 0.0;
  return static_cast<double>(areaNum[i]) * AREA_GET_MIN_MONEY[i] * getMagnification(i) * getPointMag();
}

double DataManager::getTotalPointSecond() const {
  double total = 0.0;
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] == 1) total += getPointSecond(i);
  return total;
}

Money DataManager::getShutterMoney() const {
  return std::max(toMoney(getTotalPointSecond() * SHUTTER_MONEY_SECONDS), MIN_REWARD_MONEY);
}

Money DataManager::getImpedimentCrushMoney() const {
  return std::max(toMoney(getTotalPointSecond() * IMPEDIMENT_CRUSH_SECONDS), MIN_REWARD_MONEY);
}

double DataManager::getBasePointSecond() const {
  double total = 0.0;
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] == 1) total += static_cast<double>(areaNum[i]) * AREA_GET_MIN_MONEY[i] * getMagnification(i);
  return total;
}

// ---------------------------------------------------------------------------------------------
// Prices and conditions

Money DataManager::getAreaNumMoney(int i) const {
  if (!isArea(i)) return 0;
  const int n = areaNum[i];
  if (n > 999) return 0;
  return toMoney(static_cast<double>(AREA_UNLOCK_MONEY[i]) * std::pow(AREA_NUM_MONEY_GROWTH, n));
}

int DataManager::getAreaLv(int i) const {
  if (!isArea(i)) return 1;
  const int v = areaLv[i];
  if (v > 999) return 4;
  if (v > 99) return 3;
  if (v > 9) return 2;
  return 1;
}

bool DataManager::isGetAreaUnlockLv(int i, int level) const {
  if (!isArea(i)) return false;
  const int v = areaLv[i];
  switch (level) {
    case 2: {
      const int d = (v % 1000) % 100;
      return d >= 10 && d <= 19;
    }
    case 3: {
      const int d = v % 1000;
      return d >= 100 && d <= 199;
    }
    case 4:
      return v >= 1000 && v <= 1999;
    default:
      return false;
  }
}

Money DataManager::getTapUnlockMoney() const {
  // Past the last level (or with a level a damaged save made up) there is nothing more to buy.
  if (tapLv < 0 || tapLv >= 5) return 0;
  return TAP_LEVEL_UP_MONEY[tapLv];
}

int DataManager::getTapUnlockTapNum() const {
  if (tapLv < 0 || tapLv >= 5) return 0;
  return TAP_LEVEL_UNLOCK_CONDITIONS[tapLv];
}

int DataManager::getAreaUnlockNum() const {
  return static_cast<int>(std::count(std::begin(areaUnlockFlg), std::end(areaUnlockFlg), 1));
}

int DataManager::getOneHundredAreaNum() const {
  return static_cast<int>(std::count_if(std::begin(areaNum), std::end(areaNum), [](int n) { return n >= 100; }));
}

int DataManager::getLvMaxAreaNum() const {
  return static_cast<int>(std::count_if(std::begin(areaLv), std::end(areaLv), [](int v) { return v > 1110; }));
}

// ---------------------------------------------------------------------------------------------
// Timed effects

void DataManager::decFeverTime(int seconds) {
  const std::int64_t left = std::int64_t{feverTime} - seconds;
  if (left <= 0) {
    feverTime = 0;
    feverTimeFlg = false;
  } else {
    feverTime = clampToInt(left);
  }
}

void DataManager::decMiniFeverTime(int seconds) {
  const std::int64_t left = std::int64_t{miniFeverTime} - seconds;
  if (left <= 0) {
    miniFeverTime = 0;
    miniFeverTimeFlg = false;
  } else {
    miniFeverTime = clampToInt(left);
  }
}

bool DataManager::isImpediment() {
  if (!isImpedimentIntervalOver(nowTime())) return false;
  if (impedimentState != 0) return false;
  impedimentState = 1;
  return true;
}

Money DataManager::getImpedimentLoss() const { return toMoney(getBasePointSecond() * IMPEDIMENT_LOSS_SECONDS); }

Money DataManager::getImpedimentMoneyNonShield() {
  const Money loss = getImpedimentLoss();
  addImpedimentTotalMoney(loss);
  return loss;
}

bool DataManager::setImpedimentArrival(std::int64_t now) {
  if (!isTutorialDone()) {
    initImpedimentTime();
    return false;
  }
  if (!isImpedimentIntervalOver(now)) return false;
  setImpedimentTime();
  return true;
}

Money DataManager::crushImpediment() {
  impedimentState = 0;
  const Money reward = getImpedimentCrushMoney();
  addCurrentMoney(reward);
  addImpedimentCrushNum();
  return reward;
}

Money DataManager::exitImpediment() {
  impedimentState = 0;
  const Money amount = getImpedimentMoneyNonShield();
  impedimentPenalty(amount);
  return amount;
}

Money DataManager::getImpedimentMoney() {
  Money loss = getImpedimentLoss();
  if (defenceState == 1 && loss != 0) {
    engine::log("屏蔽发动！！");
    engine::log("before money: %lld", static_cast<long long>(loss));
    setDefenceState(0);
    loss = 0;
    engine::log("after money: %lld", static_cast<long long>(loss));
  } else if (miniDefenceState == 1 && loss != 0) {
    engine::log("50%%屏蔽发动！！");
    engine::log("before money: %lld", static_cast<long long>(loss));
    setMiniDefenceState(0);
    // Halved in single precision: a large loss keeps only 24 significant bits.
    loss = toMoney(static_cast<double>(static_cast<float>(loss) * 0.5f));
    engine::log("after money: %lld", static_cast<long long>(loss));
  }
  addImpedimentTotalMoney(loss);
  return loss;
}

void DataManager::addImpedimentTotalMoney(Money x) {
  absenceTaken = AbsenceReport::addHeld(absenceTaken, x);
  const Money sum = impedimentTotalMoney + x;
  if (sum < impedimentTotalMoney) {
    engine::log("实绩 impedimentMoney");
    impedimentTotalMoney = MONEY_MAX;
  } else {
    impedimentTotalMoney = sum;
  }
}

void DataManager::addSleepMoney() {
  const std::int64_t now = nowTime();
  // A finished tutorial always leaves the intruder schedule set; a save without one would have
  // every intruder since 1970 due at once.
  if (isTutorialDone() && impedimentTime == 0) startImpedimentSchedule();
  if (endTime == 0) return;
  if (now < endTime) {
    engine::log("不当");
    return;
  }
  const std::int64_t away = now - endTime;
  engine::log("addTime: %lld", static_cast<long long>(away));
  AbsenceReport report = startAbsenceReport(away);

  const double base = getBasePointSecond();
  std::int64_t fever = 0;
  std::int64_t mini = 0;
  double total = 0.0;
  if (feverTime > 0) {
    fever = std::min<std::int64_t>(away, feverTime);
    feverTime = clampToInt(feverTime - fever);
    total = base * 5.0 * static_cast<double>(fever);
  }
  if (miniFeverTime > 0) {
    mini = std::min<std::int64_t>(away, miniFeverTime);
    miniFeverTime = clampToInt(miniFeverTime - mini);
    total += base * 3.0 * static_cast<double>(mini);
  }
  engine::log("FeverTime: %lld, MiniFeverTime: %lld", static_cast<long long>(fever), static_cast<long long>(mini));
  report.feverSeconds = fever;
  report.miniFeverSeconds = mini;
  report.boostIncome = toMoney(total);
  const std::int64_t plain = away - std::max(fever, mini);
  engine::log("fixed addTime: %lld", static_cast<long long>(plain));
  total += base * static_cast<double>(plain);
  engine::log("sleep add money = %s", fixed6(total).text);
  report.income = toMoney(total);

  if (impedimentTime > 0) {
    if (isImpedimentStayOver(now) && impedimentState == 1) {
      setImpedimentState(0);
      total -= static_cast<double>(getImpedimentMoney());
      engine::log("sleep impediment money = %s", fixed6(total).text);
      ++report.visits;
    }
    // The intruders that arrived meanwhile, one every interval after the last: every one that
    // has stayed his time has left with its share; the newest may still be there. They are
    // counted, not walked through one by one.
    if (impedimentState == 0 && isImpedimentIntervalOver(now)) {
      const std::int64_t arrivals = (now - impedimentTime) / IMPEDIMENT_INTERVAL;
      const std::int64_t newest = impedimentTime + arrivals * IMPEDIMENT_INTERVAL;
      const bool newestLeft = isStayOver(newest, now);
      std::int64_t thefts = newestLeft ? arrivals : arrivals - 1;
      impedimentTime = newest;
      impedimentState = newestLeft ? 0 : 1;
      report.visits += thefts;
      // An armed guard takes the next theft on itself: those few thefts go one at a time.
      const Money loss = getImpedimentLoss();
      while (thefts > 0 && loss != 0 && (defenceState == 1 || miniDefenceState == 1)) {
        total -= static_cast<double>(getImpedimentMoney());
        engine::log("sleep impediment money = %s", fixed6(total).text);
        --thefts;
      }
      if (thefts > 0) {
        total = subtractLosses(total, static_cast<double>(loss), thefts);
        addImpedimentTotalMoney(timesHeld(loss, thefts));
        if (thefts == 1) {
          engine::log("sleep impediment money = %s", fixed6(total).text);
        } else {
          engine::log("sleep impediment money = %s (%lld intruders)", fixed6(total).text, static_cast<long long>(thefts));
        }
      }
    }
    engine::log("打扰的最后出现时间: %lld", static_cast<long long>(impedimentTime));
  }

  addCurrentMoney(toMoney(total));
  if (feverTime > 0) setFeverTimeFlg(true);
  if (miniFeverTime > 0) setMiniFeverTimeFlg(true);
  finishAbsenceReport(report);
}

std::int64_t DataManager::settleImpediments(bool presentShown, Money& taken) {
  taken = 0;
  const std::int64_t now = nowTime();
  if (impedimentTime == 0) {
    // Never set, though the tutorial is over: the schedule starts now, as the tutorial's own
    // intruder would have started it.
    startImpedimentSchedule();
    return 0;
  }
  // The present intruder came at T, or, when the check that marked him has not moved the
  // schedule to him yet, one interval after T (as bringing him in does).
  std::int64_t base = impedimentTime;
  if (impedimentState == 1 && !presentShown && isIntervalOver(base, now)) base += IMPEDIMENT_INTERVAL;
  const bool presentOver = impedimentState == 1 && isStayOver(base, now);
  // The later arrivals, one every interval after him (or after the last one), whose stays are over.
  const std::int64_t later =
      isIntervalOver(base + IMPEDIMENT_STAY, now) ? (now - base - IMPEDIMENT_STAY) / IMPEDIMENT_INTERVAL : 0;
  const std::int64_t visits = (presentOver ? 1 : 0) + later;
  if (visits < 2) return 0;  // one visit at most: the check brings him in and lets him go as usual
  const std::int64_t arrivals = (now - base) / IMPEDIMENT_INTERVAL;
  impedimentTime = base + arrivals * IMPEDIMENT_INTERVAL;
  impedimentState = isImpedimentStayOver(now) ? 0 : 1;
  taken = timesHeld(getImpedimentLoss(), visits);
  addImpedimentTotalMoney(taken);
  impedimentPenalty(taken);
  engine::log("打扰结算: %lld 次, %llu円; 打扰的最后出现时间: %lld", static_cast<long long>(visits),
              static_cast<unsigned long long>(taken), static_cast<long long>(impedimentTime));
  return visits;
}

void DataManager::startImpedimentSchedule() {
  initImpedimentTime();
  impedimentState = 0;  // nobody can be present on a schedule that never ran
  engine::log("打扰出现时间开始: %lld", static_cast<long long>(impedimentTime));
}

Money DataManager::timesHeld(Money loss, std::int64_t count) {
  if (loss == 0 || count <= 0) return 0;
  return static_cast<Money>(count) <= MONEY_MAX / loss ? loss * static_cast<Money>(count) : MONEY_MAX;
}

double DataManager::subtractLosses(double total, double loss, std::int64_t count) {
  if (count <= 0) return total;
  if (!std::isfinite(total) || !std::isfinite(loss)) return total - loss;  // infinities and NaN stay
  if (loss < 0.0) return -subtractLosses(-total, -loss, count);         // rounding is symmetric
  if (loss == 0.0) return total;
  // Inside one binade [2^e, 2^(e+1)) of the magnitude every double is a multiple of the same unit
  // u, and total - loss rounds to a step of either floor(loss / u) or that plus one unit, the
  // choice fixed by the remainder and (for an exact half) by the parity of the multiple. Once
  // two consecutive steps agree, every later step inside the binade takes the same amount, so
  // those steps are taken at once; the steps near the binade's edges are taken one by one.
  while (count > 0) {
    const double y = total - loss;
    --count;
    total = y;
    if (count < 3 || y == 0.0 || !std::isnormal(y)) continue;
    const double z = y - loss;
    const double w = z - loss;
    if (std::ilogb(w) != std::ilogb(y) || std::signbit(w) != std::signbit(y)) continue;
    const double step = y - z;  // exact: both lie in one binade
    if (step != z - w) continue;
    if (step == 0.0) return y;  // the loss is below half a unit: nothing changes any more
    const double magnitude = std::fabs(y);
    const double low = std::ldexp(1.0, std::ilogb(magnitude));
    // Room left before the edge the values move towards: down to 2^e while they are positive,
    // up to 2^(e+1) while they are negative. Two steps short of it, so no step rounds across.
    const double room = y > 0.0 ? magnitude - low : 2.0 * low - magnitude;
    const double steps = std::floor(room / step) - 2.0;
    if (steps < 1.0) continue;
    const std::int64_t jump = std::min<std::int64_t>(count, static_cast<std::int64_t>(steps));
    total = y - static_cast<double>(jump) * step;  // exact: a multiple of the unit inside the binade
    count -= jump;
  }
  return total;
}

bool DataManager::isSnsItem() const { return nowTime() >= snsItemTime + SNS_ITEM_INTERVAL; }

int DataManager::getSnsItemInterval() const {
  const std::int64_t left = snsItemTime + SNS_ITEM_INTERVAL - nowTime();
  return left < 0 ? 0 : clampToInt(left);
}

// ---------------------------------------------------------------------------------------------
// Medals

int DataManager::setAchivement(int i) {
  if (!isMedal(i) || achivement[i] != 0) return 0;
  achivement[i] = 1;
  addTitle();
  return 1;
}

int DataManager::getAchivementNum() const {
  return static_cast<int>(std::count(std::begin(achivement), std::end(achivement), 1));
}

int DataManager::setAchivementAt(std::span<const MedalStep> steps, std::int64_t reached) {
  int result = 0;
  for (const MedalStep& step : steps)
    if (reached >= 0 && static_cast<Money>(reached) == step.count) result = setAchivement(step.medal);
  return result;
}

int DataManager::setAchivementOver(std::span<const MedalStep> steps, Money amount) {
  int result = 0;
  for (const MedalStep& step : steps)
    if (amount > step.count) result = setAchivement(step.medal);
  return result;
}

int DataManager::setComboAchivement(int combo) { return setAchivementAt(COMBO_MEDALS, combo); }

int DataManager::setShutterAchivement() { return setAchivementAt(SHUTTER_MEDALS, shutterSuccessNum); }

int DataManager::setTapLvAchivement() { return setAchivementAt(TAP_LV_MEDALS, tapLv); }

int DataManager::setAreaUnlockAchivement() { return setAchivementAt(AREA_UNLOCK_MEDALS, getAreaUnlockNum()); }

int DataManager::setAreaNumAchivement() { return setAchivementAt(AREA_NUM_MEDALS, getOneHundredAreaNum()); }

int DataManager::setAreaLvAchivement() { return setAchivementAt(AREA_LV_MEDALS, getLvMaxAreaNum()); }

int DataManager::setTapMoneyAchivement(Money amount) { return setAchivementOver(TAP_MONEY_MEDALS, amount); }

int DataManager::setMoneyAchivement() {
  int result = setAchivementOver(MONEY_MEDALS, money);
  if (maxMoneyFlg) result = setAchivement(MAX_MONEY_MEDAL);
  return result;
}

int DataManager::setCollectionAchivement() {
  int result = 0;
  for (const MedalStep& step : COLLECTION_MEDALS)
    if (static_cast<Money>(getAchivementNum()) >= step.count) result = setAchivement(step.medal);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Texts and data files

bool DataManager::isIndex(int i, int size, const char* table) {
  if (i >= 0 && i < size) return true;
  engine::log("%s %d asked for: there are only %d, 0 to %d", table, i, size, size - 1);
  return false;
}

std::string DataManager::getOfficeDescript(int i) const {
  return isIndex(i, 5, "office description") ? TAP_DESCRIPT[i] : std::string();
}

std::string DataManager::getOfficeName(int i) const {
  const engine::Value* file = readDataFile("TapPoint.plist");
  const engine::Value* names = file ? file->find("name") : nullptr;
  const engine::Value* entry = names && i >= 0 ? names->at(static_cast<std::size_t>(i)) : nullptr;
  if (!entry) {
    if (file) engine::log("TapPoint.plist has no \"name\" entry %d", i);
    return {};
  }
  return entry->asString();
}

std::vector<std::vector<std::string>> DataManager::getTapComment() const {
  std::vector<std::vector<std::string>> sets;
  auto append = [&sets](const char* const (&set)[3]) { sets.push_back({set[0], set[1], set[2]}); };
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] > 0) append(TAP_COMMENTS[i]);
  append(TAP_COMMENTS[10]);
  auto& random = engine::Random::instance();
  for (std::size_t p = 1; p < sets.size(); ++p) {
    const std::size_t j = static_cast<std::size_t>(random.next48()) % (p + 1);
    std::swap(sets[p], sets[j]);
  }
  return sets;
}

std::string DataManager::getCharaText(int area, const char* key, int k) const {
  const engine::Value* file = readDataFile("CharacterData.plist");
  if (!file) return {};
  const std::string areaKey = "Area" + std::to_string(area + 1);
  const engine::Value* areas = file->find("AreaData");
  const engine::Value* character = areas ? areas->find(areaKey) : nullptr;
  const engine::Value* list = character ? character->find(key) : nullptr;
  const engine::Value* entry = list && k >= 0 ? list->at(static_cast<std::size_t>(k)) : nullptr;
  if (!entry) {
    engine::log("CharacterData.plist has no AreaData/%s/%s entry %d", areaKey.c_str(), key, k);
    return {};
  }
  return entry->asString();
}

std::string DataManager::getCharaName(int area, int k) const { return getCharaText(area, "Name", k); }

std::string DataManager::getCharaDescript(int area, int k) const { return getCharaText(area, "Descript", k); }

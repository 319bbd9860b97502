// The input as the save file beside a good previous copy. Whatever the input, each key of the
// loaded state holds the input's value or the copy's (an unlocked debtor at least its first
// loan): never a value that is in neither file, never a crash.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/Value.h"
#include "state/DataManager.h"
#include "state/SaveFormat.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using engine::Value;

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The previous good copy: a game well under way, unlike a new one in every key it holds.
const std::string& copyText() {
  static const std::string text = [] {
    DataManager copy;
    copy.addCurrentMoney(987654321);
    for (int i = 0; i < 3; ++i) copy.addTapLv();
    copy.setAreaUnlock(4);
    copy.setAchivement(7);
    copy.addFeverItem();
    Value::Dictionary dict = copy.getSaveDictionary();
    dict["_endTime"] = Value(1420070400);
    return engine::Plist::serialize(Value(std::move(dict)));
  }();
  return text;
}

// The integer the game reads from an entry of an integer key, or nothing.
bool integerOf(const Value& v, long long& out) {
  switch (v.type()) {
    case Value::Type::Integer:
    case Value::Type::Bool:
      out = v.asInt64();
      return true;
    case Value::Type::Real:
      out = v.asInt64();
      return std::isfinite(v.asDouble());
    case Value::Type::String: {
      char* end = nullptr;
      errno = 0;
      out = std::strtoll(v.asString().c_str(), &end, 10);
      return errno == 0 && end != v.asString().c_str();
    }
    default:
      return false;
  }
}

// Whether each key of `state` holds the value of `copy` or the one `input` gives it.
bool isEachKeyFromAFile(const Value::Dictionary& state, const Value::Dictionary& input, const Value::Dictionary& copy) {
  for (const auto& [key, value] : state) {
    if (value == copy.at(key)) continue;
    // Unlocking is the first loan, whatever the files said.
    if (key.rfind("_areaNum", 0) == 0 && value == Value(1) &&
        state.at("_areaUnlockFlg" + key.substr(8)) == Value(1))
      continue;
    const auto in = input.find(key);
    if (in == input.end()) return false;
    if (value.isString()) {  // an amount: the same 64-bit number
      try {
        if (SaveFormat::stoull(value.asString()) != SaveFormat::stoull(in->second.asString())) return false;
      } catch (const std::exception&) {
        return false;
      }
    } else {
      long long n = 0;
      if (!integerOf(in->second, n) || n != value.asInt64()) return false;
    }
  }
  return true;
}

}  // namespace

int saveLoad(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    engine::Log::setStderrEnabled(false);
    const fs::path shm("/dev/shm");
    fs::path f = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / ("loan-office-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f);
    return f;
  }();
  auto& files = engine::FileUtils::getInstance();
  // Put back afterwards as it was: a default folder stays a default one, never created.
  const std::string previous = files.isWritablePathSet() ? files.getWritablePath() : std::string();
  files.setWritablePath(folder.string() + "/");

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  writeBytes(folder / "data.plist.bak", copyText());
  writeBytes(folder / "data.plist", input);
  DataManager dm;
  dm.load();
  const Value::Dictionary state = dm.getSaveDictionary();

  const auto copy = engine::Plist::parse(copyText());
  if (state != copy->dict()) {
    const auto root = engine::Plist::parse(input);
    if (!root || !root->isDictionary() || !isEachKeyFromAFile(state, root->dict(), copy->dict())) std::abort();
  }

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  files.setWritablePath(previous);
  return 0;
}

}  // namespace fuzz

// Every kept input of every fuzz target (the seeds and each input that ever made one fail), run
// through its target as an ordinary test; a fault shows as a sanitizer report or an abort.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;  // its folder under tests/fuzz/corpus
  int (*run)(const std::uint8_t*, std::size_t);
};

class CorpusReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplayTest, EveryKeptInputPasses) {
  const fs::path folder = fs::path(LOAN_OFFICE_FUZZ_CORPUS) / GetParam().name;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  engine::Log::setStderrEnabled(false);
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  engine::Log::setStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest,
                         ::testing::Values(Target{"plist", fuzz::plist}, Target{"save_load", fuzz::saveLoad},
                                           Target{"catalogue", fuzz::catalogue}, Target{"story", fuzz::story},
                                           Target{"texture", fuzz::texture},
                                           Target{"save_code", fuzz::saveCode}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace

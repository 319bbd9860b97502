// Entry point of every test executable: points the engine at the built resources and a
// throw-away writable folder, so no test touches the player's real data, in UTC, and hands it
// the game's design size and font, as the game's own launch does.
#include "app/LoanOfficeIdentity.h"
#include "engine/base/FileUtils.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("loan-office-test-" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("LOAN_OFFICE_DATA_DIR", data.c_str(), 1);
  ::setenv("LOAN_OFFICE_RESOURCES", LOAN_OFFICE_TEST_RESOURCES, 0);
  // Local dates (the login bonus, story dates) follow UTC whatever zone the machine is in, so
  // the save fixtures' dates mean the same day everywhere; tests of zone changes set their own.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The engine reads no game's variables by itself: the folders are set here, explicitly, so
  // they hold whatever application a test runs.
  auto& files = engine::FileUtils::getInstance();
  files.setWritablePath(data.string());
  files.setSearchPaths({std::getenv("LOAN_OFFICE_RESOURCES")});
  engine::setDisplayDefaults(LOAN_OFFICE_IDENTITY);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(data, ec);
  return rc;
}

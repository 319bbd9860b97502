// The text of a log file without the local time that starts each of its lines
// ("2026-01-05 09:00:00.125 "), for tests that compare what was logged; a line without one is
// kept whole and reported.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

inline std::string withoutLogTimes(const std::string& text) {
  static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    std::smatch at;
    if (std::regex_search(line, at, stamp))
      line = at.suffix();
    else
      ADD_FAILURE() << "a log line without its time: " << line;
    out += line + "\n";
  }
  return out;
}

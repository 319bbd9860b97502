// A save code as a player pastes it, and any text as the save a code carries: read or refused,
// never a crash; a code that reads holds a save that is carried again to the same text and state.
#include "tests/fuzz/FuzzTargets.h"

#include "state/SaveCode.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

void check(const SaveCode::Reading& r) {
  if (r.problem != SaveCode::Problem::None) {
    if (r.state || !r.text.empty()) std::abort();
    return;
  }
  if (!r.state) std::abort();
  const SaveCode::Reading again = SaveCode::read(SaveCode::fromText(r.text));
  if (again.problem != SaveCode::Problem::None || again.text != r.text ||
      again.state->getSaveDictionary() != r.state->getSaveDictionary())
    std::abort();
}

}  // namespace

int saveCode(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(SaveCode::read(input));
  check(SaveCode::read(SaveCode::fromText(input)));
  return 0;
}

}  // namespace fuzz

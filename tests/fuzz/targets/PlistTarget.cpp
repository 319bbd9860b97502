// Property-list text from outside: it reads or is refused, and what reads writes back out to a
// text that reads to the same value.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Plist.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

int plist(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = engine::Plist::parse(text);
  if (!value) return 0;
  // Compared as text, so that a real of NaN (never equal to itself) still counts as the same.
  const std::string written = engine::Plist::serialize(*value);
  const auto again = engine::Plist::parse(written);
  if (!again || engine::Plist::serialize(*again) != written) std::abort();
  return 0;
}

}  // namespace fuzz

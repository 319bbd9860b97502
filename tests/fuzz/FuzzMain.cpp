// The libFuzzer entry of one target, chosen when the fuzz build compiles this file for it
// (LOAN_OFFICE_FUZZ_TARGET names the function); in the replay suite it compiles to nothing.
#ifdef LOAN_OFFICE_FUZZ_TARGET
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::LOAN_OFFICE_FUZZ_TARGET(data, size);
}
#endif

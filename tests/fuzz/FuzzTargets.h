// The fuzz targets: each takes one input of outside data and returns 0; a fault shows as a
// sanitizer report or an abort. `make fuzz` runs them under libFuzzer; the replay test runs them
// over the kept inputs in tests/fuzz/corpus/<name>/ as ordinary tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Property-list text: read, and when it reads, written and read again to the same text.
int plist(const std::uint8_t* data, std::size_t size);
// The input as data.plist beside a good previous copy: after the load the state is wholly the
// input's or wholly the copy's.
int saveLoad(const std::uint8_t* data, std::size_t size);
// A catalogue body as the server would send it.
int catalogue(const std::uint8_t* data, std::size_t size);
// A story episode file, read line by line as the story player reads it.
int story(const std::uint8_t* data, std::size_t size);
// Texture container bytes, decoded under a fixed key.
int texture(const std::uint8_t* data, std::size_t size);
// A save code as pasted, and the input as the save text a code carries.
int saveCode(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

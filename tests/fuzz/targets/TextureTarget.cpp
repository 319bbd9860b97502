// Texture container bytes from outside, decoded under a fixed key: refused with a reason, or a
// picture of the size the header gives.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/render/TextureContainer.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

// The key the texture seeds in the corpus were written with.
const engine::TextureContainer::Key TEXTURE_KEY{0x46757a7au, 0x54657874u, 0x75726573u, 0x4b657921u};

int texture(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto image = engine::TextureContainer::decode(bytes, TEXTURE_KEY, &error);
  if (!image && error.empty()) std::abort();
  if (image && (image->empty() || image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4))
    std::abort();
  return 0;
}

}  // namespace fuzz

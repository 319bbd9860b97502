// The platform's picture decoder, behind Image::decode, and its encoders (Image::encodePng,
// Image::encodeJpeg): SDL_image on the desktop (engine/platform/desktop/SdlImage.cpp), stb in
// the browser build (engine/platform/web/StbImage.cpp).
#pragma once

#include "engine/render/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decodes PNG or JPEG bytes whose header Image::decode has already checked, to RGBA; nothing,
// and a reason, when the decoder refuses them.
std::optional<Image> decodePicture(std::string_view bytes, std::string* error);

}  // namespace engine

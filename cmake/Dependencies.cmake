# System libraries, all from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The window's legacy names on X11 (engine/platform/desktop/DesktopWindow.cpp).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# A window draws through GL ES 2 (engine/render/GlRenderer.cpp), the calls the page's WebGL makes.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The atlases' pixels: WebP lossless inside the texture container (engine/render/TextureContainer).
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)

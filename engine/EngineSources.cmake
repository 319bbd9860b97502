# The engine's source lists, one for what every build compiles and one per backend:
#   ENGINE_COMMON_SOURCES    the .cpp files directly inside each subsystem's folder
#   ENGINE_DESKTOP_SOURCES   engine/platform/desktop/ (SDL2, SDL_ttf, SDL_image, SDL_mixer, libcurl)
#   ENGINE_HEADLESS_SOURCES  engine/platform/headless/ (runs on the desktop's libraries)
#   ENGINE_WEB_SOURCES       engine/platform/web/ (Emscripten, WebGL, Web Audio, fetch, IndexedDB)
# A backend's folder is taken whole: a file added there is built with its backend and no other.
# The native build (engine/CMakeLists.txt) takes desktop and headless, the browser's
# (cmake/Web.cmake) web.
set(ENGINE_DIR ${CMAKE_SOURCE_DIR}/engine)
set(ENGINE_COMMON_SOURCES)
foreach(subsystem base render scene action input audio net platform runtime scripting)
  file(GLOB found CONFIGURE_DEPENDS ${ENGINE_DIR}/${subsystem}/*.cpp)
  list(APPEND ENGINE_COMMON_SOURCES ${found})
endforeach()
foreach(backend desktop headless web)
  string(TOUPPER ${backend} name)
  file(GLOB ENGINE_${name}_SOURCES CONFIGURE_DEPENDS ${ENGINE_DIR}/platform/${backend}/*.cpp
       ${ENGINE_DIR}/platform/${backend}/*.c)
endforeach()

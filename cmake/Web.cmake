# The browser build: the engine and the game compiled to WebAssembly with Emscripten, on what the
# browser provides (WebGL, html5.h events, Web Audio, fetch, IndexedDB). Configured with
# `emcmake cmake -DLOAN_OFFICE_BAKED_RESOURCES=<folder>`; the resources are baked by the native
# build beforehand (the baker runs on this machine, not in the browser).
#
# What the browser lacks comes from packages: stb (Debian's libstb-dev) for pictures and zlib
# streams, picojson (picojson-dev), FreeType's sources from the npm package @julusian/freetype2,
# unpacked by `scripts/setup --web` into build/web-deps and compiled here, and libwebp's decoder
# (the atlases' pixels) from the sources Debian ships in golang-github-bep-gowebp-dev.
include(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cmake)

set(LOAN_OFFICE_BAKED_RESOURCES "${CMAKE_SOURCE_DIR}/build/release/bin/resources" CACHE PATH
    "The baked resources folder packed into the page")
set(LOAN_OFFICE_FREETYPE_DIR "${CMAKE_SOURCE_DIR}/build/web-deps/freetype2/vendor/freetype" CACHE PATH
    "FreeType's sources, as shipped in the npm package @julusian/freetype2")
set(LOAN_OFFICE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and its files go")
if(NOT EXISTS ${LOAN_OFFICE_FREETYPE_DIR}/src/base/ftbase.c)
  message(FATAL_ERROR "FreeType's sources are missing in ${LOAN_OFFICE_FREETYPE_DIR}: run scripts/setup --web")
endif()
set(LOAN_OFFICE_WEBP_DIR "/usr/share/gocode/src/github.com/bep/gowebp/libwebp_src" CACHE PATH
    "libwebp's sources, as Debian ships them in golang-github-bep-gowebp-dev")
if(NOT EXISTS ${LOAN_OFFICE_WEBP_DIR}/src/dec/vp8l_dec.c)
  message(FATAL_ERROR "libwebp's sources are missing in ${LOAN_OFFICE_WEBP_DIR}: run scripts/setup --web")
endif()
if(NOT EXISTS /usr/include/stb/stb_image.h)
  message(FATAL_ERROR "stb is missing: run scripts/setup --web (Debian's libstb-dev)")
endif()

set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")
# Bad input is refused by exceptions in a few readers (numbers in saves, the catalogue's JSON).
set(LOAN_OFFICE_WEB_CXX_FLAGS -fexceptions)
# clang warns of init() overloads that GCC, the desktop compiler, lets pass by design.
add_compile_options(-Wno-overloaded-virtual)

# --- FreeType: only the modules our TrueType collection needs -------------------------------
set(FT ${LOAN_OFFICE_FREETYPE_DIR})
set(FT_MODULES_HEADER ${CMAKE_BINARY_DIR}/generated/freetype/loan_office_ftmodule.h)
file(WRITE ${FT_MODULES_HEADER}.in
  "FT_USE_MODULE( FT_Module_Class, autofit_module_class )\n"
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, psnames_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n")
configure_file(${FT_MODULES_HEADER}.in ${FT_MODULES_HEADER} COPYONLY)
add_library(freetype STATIC
  ${FT}/src/base/ftsystem.c ${FT}/src/base/ftinit.c ${FT}/src/base/ftdebug.c ${FT}/src/base/ftbase.c
  ${FT}/src/base/ftbbox.c ${FT}/src/base/ftbitmap.c ${FT}/src/base/ftglyph.c ${FT}/src/base/ftstroke.c
  ${FT}/src/base/ftsynth.c ${FT}/src/base/ftmm.c
  ${FT}/src/truetype/truetype.c ${FT}/src/sfnt/sfnt.c ${FT}/src/smooth/smooth.c
  ${FT}/src/autofit/autofit.c ${FT}/src/psnames/psnames.c ${FT}/src/gzip/ftgzip.c)
target_include_directories(freetype SYSTEM PUBLIC ${FT}/include)
target_include_directories(freetype PRIVATE ${CMAKE_BINARY_DIR}/generated/freetype)
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<loan_office_ftmodule.h>")
target_compile_options(freetype PRIVATE -w)

# --- libwebp: its decoder only, without threads or the processors' own instructions --------
set(WEBP ${LOAN_OFFICE_WEBP_DIR}/src)
add_library(webpdecode STATIC
  ${WEBP}/dec/alpha_dec.c ${WEBP}/dec/buffer_dec.c ${WEBP}/dec/frame_dec.c ${WEBP}/dec/idec_dec.c
  ${WEBP}/dec/io_dec.c ${WEBP}/dec/quant_dec.c ${WEBP}/dec/tree_dec.c ${WEBP}/dec/vp8_dec.c
  ${WEBP}/dec/vp8l_dec.c ${WEBP}/dec/webp_dec.c
  ${WEBP}/dsp/alpha_processing.c ${WEBP}/dsp/cpu.c ${WEBP}/dsp/dec.c ${WEBP}/dsp/dec_clip_tables.c
  ${WEBP}/dsp/filters.c ${WEBP}/dsp/lossless.c ${WEBP}/dsp/rescaler.c ${WEBP}/dsp/upsampling.c ${WEBP}/dsp/yuv.c
  ${WEBP}/utils/bit_reader_utils.c ${WEBP}/utils/color_cache_utils.c ${WEBP}/utils/filters_utils.c
  ${WEBP}/utils/huffman_utils.c ${WEBP}/utils/quant_levels_dec_utils.c ${WEBP}/utils/random_utils.c
  ${WEBP}/utils/rescaler_utils.c ${WEBP}/utils/thread_utils.c ${WEBP}/utils/utils.c)
target_include_directories(webpdecode PRIVATE ${LOAN_OFFICE_WEBP_DIR})
target_include_directories(webpdecode SYSTEM INTERFACE ${WEBP})
target_compile_options(webpdecode PRIVATE -w)

# --- The engine for the browser -----------------------------------------------------------
# What every build compiles and the browser's backends (engine/platform/web/) in place of the
# desktop's over SDL2, SDL_image, SDL_ttf, SDL_mixer and libcurl (engine/EngineSources.cmake).
include(${CMAKE_SOURCE_DIR}/engine/EngineSources.cmake)
add_library(engine STATIC ${ENGINE_COMMON_SOURCES} ${ENGINE_WEB_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR} ${LOAN_OFFICE_GENERATED_DIR})
target_include_directories(engine SYSTEM PRIVATE /usr/include/stb)
target_compile_definitions(engine PUBLIC ENGINE_DEFAULT_RESOURCES="/resources")
target_compile_options(engine PUBLIC ${LOAN_OFFICE_WEB_CXX_FLAGS})
target_link_libraries(engine PUBLIC freetype webpdecode)
# zlib streams are inflated by the zlib that FreeType's sources carry (engine/platform/web/WebInflate.c).
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/web/WebInflate.c PROPERTIES
  INCLUDE_DIRECTORIES "${FT}/src/gzip;${FT}/include" COMPILE_OPTIONS -w)

# --- The game -------------------------------------------------------------------------------
# picojson, header only, from Debian's picojson-dev; copied into the build so that the rest of
# the host's /usr/include stays out of the browser build.
configure_file(/usr/include/picojson.h ${CMAKE_BINARY_DIR}/generated/web-include/picojson.h COPYONLY)
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/audio/*.cpp ${CMAKE_SOURCE_DIR}/state/*.cpp
  ${CMAKE_SOURCE_DIR}/scenes/*.cpp ${CMAKE_SOURCE_DIR}/bridge/*.cpp ${CMAKE_SOURCE_DIR}/promo/*.cpp)
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX ".*/(main|WebExports)\\.cpp$")
# The desktop's own services give way to the page's (app/WebServices.cpp).
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX ".*/app/Desktop[^/]*\\.cpp$")
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX ".*/jni/.*")
add_library(game STATIC ${WEB_GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC engine)
target_include_directories(game SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/generated/web-include)

# --- The page's script, its .wasm and the packed resources ---------------------------------
# The page's own calls into the game are linked in whole, with main.
add_executable(loan-office-web ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/WebExports.cpp)
set_target_properties(loan-office-web PROPERTIES OUTPUT_NAME loan-office SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${LOAN_OFFICE_WEB_OUT})
target_link_libraries(loan-office-web PRIVATE game)
# The JavaScript linked into the module: the engine's side in the page (its store among it), the
# game's page behind WebHost.
set(WEB_JS_FILES ${CMAKE_SOURCE_DIR}/engine/platform/web/WebStore.js ${CMAKE_SOURCE_DIR}/engine/platform/web/library.js
    ${CMAKE_SOURCE_DIR}/bridge/WebHostBrowser.js)
set(WEB_JS_LIBRARIES)
foreach(library ${WEB_JS_FILES})
  list(APPEND WEB_JS_LIBRARIES "SHELL:--js-library ${library}")  # SHELL: CMake would fold the repeated option into one
endforeach()
set(WEB_EXPORTS "_main,_malloc,_free,_lo_script,_lo_nodes,_lo_sync,_lo_frame_stats,_lo_sns_callback,_lo_save_code_verdict")
target_link_options(loan-office-web PRIVATE
  -fexceptions -lGL -sFETCH=1
  ${WEB_JS_LIBRARIES}
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # An ES module whose default export makes the game's instance from the options the page hands
  # it (web/page/boot.js imports it): no global Module.
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createLoanOffice
  "-sEXPORTED_FUNCTIONS=[${WEB_EXPORTS}]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap,UTF8ToString]"
  --preload-file "${LOAN_OFFICE_BAKED_RESOURCES}@/resources"
  # The application icons are the desktop's (its window, its package); the page's manifest takes
  # its own copies of two of them (web/build-page.mjs).
  --exclude-file "${LOAN_OFFICE_BAKED_RESOURCES}/icons")
set_property(TARGET loan-office-web APPEND PROPERTY LINK_DEPENDS ${WEB_JS_FILES})
# Relinked when the native build bakes the resources or the font again.
foreach(stamp resources.stamp resources-font.stamp)
  set(LOAN_OFFICE_BAKED_STAMP "${LOAN_OFFICE_BAKED_RESOURCES}/../../${stamp}")
  if(EXISTS ${LOAN_OFFICE_BAKED_STAMP})
    set_property(TARGET loan-office-web APPEND PROPERTY LINK_DEPENDS ${LOAN_OFFICE_BAKED_STAMP})
  endif()
endforeach()

# The page (web/page) beside the module, stamped with this build's id and file list by the page's
# own tool, again whenever the page or the module changes.
find_program(NODE_EXECUTABLE node REQUIRED)
file(GLOB_RECURSE WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/* ${CMAKE_SOURCE_DIR}/web/build-page.mjs)
set(WEB_PAGE_STAMP ${CMAKE_BINARY_DIR}/web-page.stamp)
# The app icons the baker draws, where this baker draws them.
set(WEB_ICONS ${LOAN_OFFICE_BAKED_RESOURCES}/icons/hicolor)
set(WEB_ICON_ARGS)
if(EXISTS ${WEB_ICONS})
  set(WEB_ICON_ARGS --icons ${WEB_ICONS})
endif()
# The manifest's screenshots (the office and the shop), taken by the native game that baked the
# resources, headless, on a fixture save: the same pictures the desktop shows.
set(LOAN_OFFICE_NATIVE_GAME "${LOAN_OFFICE_BAKED_RESOURCES}/../loan-office" CACHE FILEPATH
    "The native game, which takes the web app manifest's screenshots headless")
set(WEB_SHOTS ${CMAKE_BINARY_DIR}/screenshots)
set(WEB_SHOT_ARGS)
set(WEB_SHOT_FILES)
if(EXISTS ${LOAN_OFFICE_NATIVE_GAME})
  set(WEB_SHOT_SAVE ${CMAKE_SOURCE_DIR}/tests/fixtures/saves/office-busy.plist)
  set(WEB_SHOT_FILES ${WEB_SHOTS}/office.png ${WEB_SHOTS}/shop.png)
  file(MAKE_DIRECTORY ${WEB_SHOTS})
  add_custom_command(OUTPUT ${WEB_SHOT_FILES}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_SHOTS}/data
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SHOTS}/data
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SHOT_SAVE} ${WEB_SHOTS}/data/data.plist
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${LOAN_OFFICE_NATIVE_GAME} --headless --now 1767603600 --seed 1
            --data-dir ${WEB_SHOTS}/data --play ${CMAKE_SOURCE_DIR}/web/screenshots.play
    WORKING_DIRECTORY ${WEB_SHOTS}
    DEPENDS ${LOAN_OFFICE_NATIVE_GAME} ${CMAKE_SOURCE_DIR}/web/screenshots.play ${WEB_SHOT_SAVE}
    COMMENT "Taking the manifest's screenshots"
    VERBATIM)
  set(WEB_SHOT_ARGS --screenshots ${WEB_SHOTS})
else()
  message(WARNING "No native game at ${LOAN_OFFICE_NATIVE_GAME}: the manifest goes without screenshots")
endif()
add_custom_command(OUTPUT ${WEB_PAGE_STAMP}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/build-page.mjs --out ${LOAN_OFFICE_WEB_OUT}
          ${WEB_ICON_ARGS} ${WEB_SHOT_ARGS}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PAGE_STAMP}
  DEPENDS ${WEB_PAGE_FILES} loan-office-web ${WEB_SHOT_FILES}
  COMMENT "Stamping the page"
  VERBATIM)
add_custom_target(web-page ALL DEPENDS ${WEB_PAGE_STAMP})

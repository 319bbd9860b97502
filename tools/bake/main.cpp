// The asset baker: `bake --out DIR` writes the resources folder of the game but its font;
// `bake --font-subset --out DIR --texts PATH...` writes the game's font there, cut down to the
// characters of the texts in PATH (files or folders of the game's sources);
// `bake --contact-sheet FILE` draws every atlas frame on one labelled sheet for review;
// `bake --duplicates` lists frames whose trimmed pixels are the same, so they can share a copy.
#include "engine/base/Log.h"
#include "tools/bake/Registry.h"
#include "tools/bake/core/Atlas.h"
#include "tools/bake/core/Baker.h"
#include "tools/bake/core/ContactSheet.h"
#include "tools/bake/core/FontSubset.h"
#include "tools/bake/core/ScreenSheet.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#ifndef LOAN_OFFICE_SOURCE_DIR
#define LOAN_OFFICE_SOURCE_DIR "."
#endif

// The art and sound modules are written side by side; while a checkout lacks one of them the
// baker says so instead of failing to link (bake_art is linked whole, so a present module is
// always found).
namespace bake {
// Weak symbols: when no linked module defines the function its address is null, so main must test
// the name before it calls it. Without the attribute a missing module would stop the link.
void registerCharacterArt(Registry& registry) __attribute__((weak));
void registerSounds(Registry& registry) __attribute__((weak));
}  // namespace bake

namespace {

// The CPUs this process may run on (taskset and container limits included).
unsigned usableCpus() {
  // The fixed-size cpu_set_t can be too small on a machine with very many CPUs, and the call then
  // fails. The fallback may itself report 0 when the count is unknown, so both paths are raised to
  // at least 1.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

void usage() {
  std::fprintf(stderr,
               "usage: bake --out DIR [--assets DIR] [--threads N]\n"
               "       bake --font-subset --out DIR --texts PATH [--texts PATH]... [--font FILE]\n"
               "       bake --contact-sheet FILE [--atlas NAME]... [--threads N]\n"
               "       bake --screens FILE [--threads N]\n"
               "       bake --duplicates [--threads N]\n");
}

// Groups of frames with the same kept pixels. A group in one atlas is stored once; a group spread
// over several atlases is stored once in each, which is what this list is for.
int listDuplicates(const bake::Registry& registry, unsigned threads) {
  std::vector<std::string> errors;
  // The result is indexed like registry.frames(); the indices stored in the groups below rely on
  // that to find each frame's name and atlas.
  const auto images = bake::drawFrames(registry, threads, errors);
  std::map<std::string, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (images[i].empty()) continue;
    const bake::PackRect box = bake::opaqueBox(images[i]);
    // The size goes in front of the pixels because the bytes alone are ambiguous: a 2 x 8 and a 4
    // x 4 box both give 64 bytes and could match by chance.
    std::string key = std::to_string(box.width) + "x" + std::to_string(box.height) + ":";
    // Rows are appended one at a time, since the kept box may be narrower than the picture and its
    // rows are then not adjacent in memory. Each pixel takes 4 bytes.
    for (int y = 0; y < box.height; ++y)
      key.append(reinterpret_cast<const char*>(images[i].pixel(box.x, box.y + y)), static_cast<std::size_t>(box.width) * 4);
    groups[key].push_back(i);
  }
  double wasted = 0;
  for (const auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    std::set<std::string> atlases;
    for (std::size_t i : members) atlases.insert(registry.frames()[i].atlas);
    // The first member's box gives the size for the whole group, because width and height are part
    // of the key.
    const bake::PackRect box = bake::opaqueBox(images[members[0]]);
    const double mib = box.width * static_cast<double>(box.height) * 4 / (1024.0 * 1024.0);
    // The first atlas needs its copy, so just the others count as extra. A 256 x 256 group takes
    // 0.25 MiB; spread over three atlases it adds 0.5, within one atlas it adds nothing.
    wasted += mib * static_cast<double>(atlases.size() - 1);
    std::printf("%zu frames, %d x %d, in %zu atlas(es)%s:", members.size(), box.width, box.height, atlases.size(),
                atlases.size() > 1 ? " (split)" : "");
    for (std::size_t i : members) std::printf(" %s/%s", registry.frames()[i].atlas.c_str(), registry.frames()[i].name.c_str());
    std::printf("\n");
  }
  std::printf("extra copies across atlases: %.2f MiB\n", wasted);
  for (const auto& e : errors) engine::log("bake: %s", e.c_str());
  // Finding duplicates is not a failure; the exit status reports drawing errors alone.
  return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bake::BakeOptions options;
  options.assetsDir = std::string(LOAN_OFFICE_SOURCE_DIR) + "/assets";
  options.threads = usableCpus();
  std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  std::vector<std::string> textSources;
  std::string sheet, screens;
  bool duplicates = false, fontSubset = false;
  std::vector<std::string> sheetAtlases;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      options.outDir = argv[++i];
    } else if (arg == "--assets" && hasValue) {
      options.assetsDir = argv[++i];
    } else if (arg == "--font" && hasValue) {
      fontFile = argv[++i];
    } else if (arg == "--font-subset") {
      fontSubset = true;
    } else if (arg == "--texts" && hasValue) {
      textSources.push_back(argv[++i]);
    } else if (arg == "--contact-sheet" && hasValue) {
      sheet = argv[++i];
    } else if (arg == "--screens" && hasValue) {
      screens = argv[++i];
    } else if (arg == "--duplicates") {
      duplicates = true;
    } else if (arg == "--atlas" && hasValue) {
      sheetAtlases.push_back(argv[++i]);
    } else if (arg == "--threads" && hasValue) {
      options.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      usage();
      return 2;
    }
  }
  if (options.outDir.empty() + sheet.empty() + screens.empty() + !duplicates != 3 ||
      fontSubset != !textSources.empty() || (fontSubset && options.outDir.empty())) {
    usage();
    return 2;
  }
  if (fontSubset) {
    const bake::FontBakeSummary font = bake::bakeGameFont(options.outDir, fontFile, textSources);
    for (const auto& line : font.missing) {
      std::fprintf(stderr, "bake: warning: %s has no glyph for %s\n", fontFile.c_str(), line.c_str());
    }
    for (const auto& e : font.errors) engine::log("bake: %s", e.c_str());
    if (!font.errors.empty()) {
      std::fprintf(stderr, "bake: %zu problem(s) with the font, see above\n", font.errors.size());
      return 1;
    }
    std::printf("baked the font of %s: %zu characters, %zu bytes\n", options.outDir.c_str(), font.characters,
                font.bytes);
    return 0;
  }

  bake::Registry registry;
  bake::registerUiArt(registry);
  if (bake::registerCharacterArt) {
    bake::registerCharacterArt(registry);
  } else {
    engine::log("bake: the character art module is missing");
  }
  if (bake::registerSounds) {
    bake::registerSounds(registry);
  } else {
    engine::log("bake: the sound module is missing");
  }

  if (duplicates) return listDuplicates(registry, options.threads);
  const auto start = std::chrono::steady_clock::now();
  if (!screens.empty()) {
    std::vector<std::string> errors;
    const auto frames = bake::drawFrames(registry, options.threads, errors);
    const auto files = bake::drawFiles(registry, options.threads, errors);
    for (const auto& e : errors) engine::log("bake: %s", e.c_str());
    return bake::screenSheet(registry, frames, files).save(screens) && errors.empty() ? 0 : 1;
  }
  if (!sheet.empty()) {
    std::vector<std::string> errors = bake::validate(registry);
    for (const auto& e : errors) engine::log("bake: %s", e.c_str());
    const auto images = bake::drawFrames(registry, options.threads, errors);
    const engine::Image picture = bake::contactSheet(registry, images, sheetAtlases);
    std::error_code ec;
    const auto parent = std::filesystem::path(sheet).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!picture.save(sheet)) return 1;
    std::printf("contact sheet %s: %zu frames, %d x %d\n", sheet.c_str(), registry.frames().size(), picture.width,
                picture.height);
    return errors.empty() ? 0 : 1;
  }

  const bake::BakeSummary summary = bake::bakeAll(registry, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double mib = 0;
  for (const auto& a : summary.atlases) {
    if (a.name.empty()) continue;
    const double m = a.width * static_cast<double>(a.height) * 4 / (1024.0 * 1024.0);
    mib += m;
    std::printf("  %-7s %4d x %-4d %3zu frames %6.2f MiB\n", a.name.c_str(), a.width, a.height, a.frames, m);
  }
  std::printf("baked %s: %zu frames in 22 atlases (%.2f MiB RGBA), %zu pictures, %zu sounds, %zu copied, %.1f s on %u threads\n",
              options.outDir.c_str(), registry.frames().size(), mib, summary.files, summary.sounds, summary.copied,
              seconds, options.threads);
  if (!summary.errors.empty()) {
    std::fprintf(stderr, "bake: %zu problem(s), see above\n", summary.errors.size());
    return 1;
  }
  return 0;
}

// The baker's run: recipes drawn in parallel, atlases packed and encrypted, files written.
#include "tools/bake/core/Baker.h"

#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/render/TextureContainer.h"
#include "tools/bake/core/Atlas.h"
#include "tools/bake/core/Parallel.h"
#include "tools/bake/sound/SoundWriter.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>

namespace bake {

namespace fs = std::filesystem;

namespace {

// Carries a bake from recipes to a filled resources folder. bakeAll stops before writing if
// validate finds a problem; otherwise a first parallel pass writes sounds and plain pictures at
// once and keeps atlas frames in memory, a second pass packs, encodes and writes the atlases from
// those images, and the data files are copied last. Jobs share the ErrorList and two atomic
// counters, and put their other results into slots of their own, so the vectors holding these are
// sized before a pass begins.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Lets jobs on several threads report into one list. It refers to the caller's vector, which has
// to outlive it and should not be touched elsewhere while jobs run.
class ErrorList {
 public:
  explicit ErrorList(std::vector<std::string>& out) : out_(out) {}
  void add(const std::string& line) {
    // Held over the log call too, so the log and the list show problems in the same order.
    std::lock_guard<std::mutex> lock(mutex_);
    engine::log("bake: %s", line.c_str());
    out_.push_back(line);
  }

 private:
  std::vector<std::string>& out_;
  std::mutex mutex_;
};

bool writeBytes(const fs::path& path, const std::string& bytes) {
  // Only keeps create_directories from throwing; the result rests on the write alone.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return engine::FileUtils::getInstance().writeFileAtomic(path.string(), bytes);
}

// Turns an exception from a recipe into an error line and an empty image, so callers need only
// test empty() and must not report the failure again.
engine::Image runDrawer(const Drawer& draw, const std::string& what, ErrorList& errors) {
  try {
    engine::Image img = draw();
    // The buffer has to match the stated size at four bytes a pixel: 90 x 120 needs 43,200 bytes.
    if (img.empty() || img.pixels.size() != static_cast<std::size_t>(img.width) * img.height * 4) {
      errors.add(what + ": the recipe gave no picture");
      return {};
    }
    return img;
  } catch (const std::exception& e) {
    errors.add(what + ": the recipe failed: " + e.what());
  } catch (...) {
    errors.add(what + ": the recipe failed");
  }
  return {};
}

// Copies every regular file under `from` to the same relative path under `to`, keeping only
// names that `keep` accepts. Returns the number copied.
std::size_t copyTree(const fs::path& from, const fs::path& to, bool (*keep)(const fs::path&), ErrorList& errors) {
  std::size_t copied = 0;
  std::error_code ec;
  // A missing source folder is logged but is no error, so a bake without it can still end with an
  // empty error list.
  if (!fs::is_directory(from, ec)) {
    engine::log("bake: no folder %s, nothing copied from it", from.string().c_str());
    return 0;
  }
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || !keep(it->path())) continue;
    // With `from` as assets/data, assets/data/x/y.plist lands in x/y.plist under `to`.
    const fs::path target = to / fs::relative(it->path(), from);
    fs::create_directories(target.parent_path(), ec);
    if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec)) {
      errors.add("cannot copy " + it->path().string() + ": " + ec.message());
      // The loop condition reads `ec` as well, so one file's failure is dropped here and the walk
      // goes on.
      ec.clear();
      continue;
    }
    ++copied;
  }
  return copied;
}

bool anyFile(const fs::path&) { return true; }
bool plistFile(const fs::path& p) { return p.extension() == ".plist"; }

}  // namespace

std::vector<std::string> validate(const Registry& registry) {
  std::vector<std::string> problems;
  const std::set<std::string> atlases(kAtlasNames.begin(), kAtlasNames.end());
  // Files and sounds share `paths`, as both are written under the same output folder; frame names
  // have a set of their own.
  std::set<std::string> frameNames, paths;
  for (const FrameRecipe& f : registry.frames()) {
    // bakeAll relies on this check: it uses the position of the atlas name as an index without
    // testing for "not found".
    if (!atlases.count(f.atlas)) problems.push_back("frame " + f.name + ": unknown atlas \"" + f.atlas + "\"");
    if (!frameNames.insert(f.name).second) problems.push_back("frame " + f.name + " is registered twice");
    if (!f.draw) problems.push_back("frame " + f.name + " has no drawing");
  }
  for (const FileRecipe& f : registry.files()) {
    if (!endsWith(f.path, ".png") && !endsWith(f.path, ".jpg"))
      problems.push_back("file " + f.path + ": only .png and .jpg pictures are written");
    if (!paths.insert(f.path).second) problems.push_back("file " + f.path + " is registered twice");
    if (!f.draw) problems.push_back("file " + f.path + " has no drawing");
  }
  for (const SoundRecipe& s : registry.sounds()) {
    if (!endsWith(s.path, ".mp3") && !endsWith(s.path, ".wav"))
      problems.push_back("sound " + s.path + ": only .mp3 and .wav are written");
    if (!paths.insert(s.path).second) problems.push_back("sound " + s.path + " is registered twice");
    if (!s.synth) problems.push_back("sound " + s.path + " has no synthesis");
  }
  return problems;
}

std::vector<engine::Image> drawFrames(const Registry& registry, unsigned threads, std::vector<std::string>& errors) {
  // Recipes are not validated here; that is left to the caller.
  ErrorList list(errors);
  std::vector<engine::Image> images(registry.frames().size());
  parallelFor(images.size(), threads, [&](std::size_t i) {
    const FrameRecipe& f = registry.frames()[i];
    images[i] = runDrawer(f.draw, "frame " + f.name, list);
  });
  return images;
}

BakeSummary bakeAll(const Registry& registry, const BakeOptions& options) {
  BakeSummary summary;
  ErrorList errors(summary.errors);
  for (const std::string& p : validate(registry)) errors.add(p);
  // Nothing has been created or overwritten at this point.
  if (!summary.errors.empty()) return summary;

  const fs::path out(options.outDir);
  std::error_code ec;
  fs::create_directories(out, ec);

  // One pool of jobs: sounds first (the longest), then plain pictures, then atlas frames. Plain
  // pictures and sounds are written by the job that makes them.
  const auto& frames = registry.frames();
  const auto& files = registry.files();
  const auto& sounds = registry.sounds();
  // The atlas frames below point into this vector, so it must not be resized or freed before the
  // second pass ends.
  std::vector<engine::Image> frameImages(frames.size());
  std::atomic<std::size_t> filesWritten{0}, soundsWritten{0};
  // Job numbers run through the three lists in turn. With 3 sounds, 5 files and 10 frames, job 2
  // is sound 2, job 6 is file 3 and job 12 is frame 4.
  parallelFor(sounds.size() + files.size() + frames.size(), options.threads, [&](std::size_t job) {
    if (job < sounds.size()) {
      const SoundRecipe& s = sounds[job];
      try {
        const std::string bytes = encodeSoundFile(s.path, s.synth());
        if (bytes.empty()) {
          errors.add("sound " + s.path + ": encoding failed");
        } else if (!writeBytes(out / s.path, bytes)) {
          errors.add("sound " + s.path + ": cannot write it");
        } else {
          ++soundsWritten;
        }
      } catch (const std::exception& e) {
        errors.add("sound " + s.path + ": the recipe failed: " + e.what());
      }
      return;
    }
    job -= sounds.size();
    if (job < files.size()) {
      const FileRecipe& f = files[job];
      const engine::Image img = runDrawer(f.draw, "file " + f.path, errors);
      if (img.empty()) return;
      std::error_code dirError;
      fs::create_directories((out / f.path).parent_path(), dirError);
      if (!img.save((out / f.path).string(), f.jpegQuality)) {
        errors.add("file " + f.path + ": cannot write it");
      } else {
        ++filesWritten;
      }
      return;
    }
    job -= files.size();
    frameImages[job] = runDrawer(frames[job].draw, "frame " + frames[job].name, errors);
  });
  summary.files = filesWritten;
  summary.sounds = soundsWritten;

  // Atlases, the largest first so the last job to start is a small one.
  std::vector<std::vector<AtlasFrame>> byAtlas(kAtlasNames.size());
  std::vector<std::size_t> pixels(kAtlasNames.size(), 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // A frame whose recipe failed is left out, and its atlas is still built from the others.
    if (frameImages[i].empty()) continue;
    const auto at = std::find(kAtlasNames.begin(), kAtlasNames.end(), frames[i].atlas) - kAtlasNames.begin();
    byAtlas[at].push_back({frames[i].name, &frameImages[i], !keepsWholeRectangle(frames[i].name)});
    // Counts bytes before trimming, a rough measure of work that serves only to order the jobs.
    pixels[at] += frameImages[i].pixels.size();
  }
  std::vector<std::size_t> order(kAtlasNames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts atlas indices, not the atlases: sizes 10, 40, 20 give the order 1, 2, 0.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pixels[a] > pixels[b]; });

  const engine::TextureContainer::Key key = {settings::TEXTURE_KEY[0], settings::TEXTURE_KEY[1],
                                             settings::TEXTURE_KEY[2], settings::TEXTURE_KEY[3]};
  // Slots follow kAtlasNames although jobs run by size. An atlas that fails leaves its entry with
  // an empty name.
  summary.atlases.resize(kAtlasNames.size());
  parallelFor(order.size(), options.threads, [&](std::size_t job) {
    const std::size_t a = order[job];
    const std::string& name = kAtlasNames[a];
    std::string why;
    // An atlas that received no frames is still written, as a 1 x 1 texture with an empty frame
    // list.
    auto atlas = buildAtlas(byAtlas[a], &why);
    if (!atlas) {
      errors.add("atlas " + name + ": " + why);
      return;
    }
    const std::string texture = name + ".pvr.ccz";
    // The texture goes first; if it cannot be written, the frame list is not attempted.
    if (!writeBytes(out / texture, engine::TextureContainer::encode(atlas->texture, key)) ||
        !writeBytes(out / (name + ".plist"), engine::Plist::serialize(frameList(*atlas, texture)))) {
      errors.add("atlas " + name + ": cannot write it");
      return;
    }
    summary.atlases[a] = {name, atlas->texture.width, atlas->texture.height, byAtlas[a].size()};
  });

  // The data files and the episodes are copied as they are.
  const fs::path assets(options.assetsDir);
  // Copied straight into the output root after the baked files, so a data file with the same
  // relative path replaces a baked one.
  summary.copied += copyTree(assets / "data", out, anyFile, errors);
  summary.copied += copyTree(assets / "scenario", out / "scenario", plistFile, errors);
  return summary;
}

}  // namespace bake

// Subsetting the game's font with HarfBuzz.
#include "tools/bake/core/FontSubset.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "scenes/common/GameFont.h"
#include "tools/bake/core/GameText.h"

#include <hb-subset.h>
#include <hb.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace bake {

namespace fs = std::filesystem;

namespace {

// Cuts the font down to the characters found in the game's texts and writes it as GAME_FONT.
// bakeGameFont gathers the characters, subsetFont keeps those the font holds and has HarfBuzz
// build the smaller font, and characters the font lacks come back as lines saying where they are
// used. HarfBuzz hands out C objects that must be released by hand, so each is held in a
// unique_ptr with one of these deleters, which covers the early returns too.
struct BlobFree {
  void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceFree {
  void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct SetFree {
  void operator()(hb_set_t* s) const { hb_set_destroy(s); }
};
struct InputFree {
  void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};

}  // namespace

FontSubset subsetFont(const std::string& fontFile, const std::set<char32_t>& characters) {
  FontSubset result;
  std::unique_ptr<hb_blob_t, BlobFree> blob(hb_blob_create_from_file_or_fail(fontFile.c_str()));
  if (!blob) {
    result.error = "cannot read the font " + fontFile;
    return result;
  }
  std::unique_ptr<hb_face_t, FaceFree> face(hb_face_create(blob.get(), 0));
  // hb_face_create does not return null for bad data but gives an empty face, so the glyph count
  // is what tells.
  if (hb_face_get_glyph_count(face.get()) == 0) {
    result.error = fontFile + " is no font HarfBuzz can read";
    return result;
  }

  std::unique_ptr<hb_set_t, SetFree> has(hb_set_create());
  hb_face_collect_unicodes(face.get(), has.get());
  std::unique_ptr<hb_subset_input_t, InputFree> input(hb_subset_input_create_or_fail());
  if (!input) {
    result.error = "out of memory";
    return result;
  }
  // Belongs to `input`, so it must not be destroyed here.
  hb_set_t* keep = hb_subset_input_unicode_set(input.get());
  for (char32_t c : characters) {
    if (hb_set_has(has.get(), c)) hb_set_add(keep, c);
    else result.missing.push_back(c);
  }
  // Hinting stays (it is part of how each glyph is drawn at small sizes); the missing-glyph mark
  // keeps its outline, so a character a text should not hold shows as it always did.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);

  std::unique_ptr<hb_face_t, FaceFree> subset(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) {
    result.error = "HarfBuzz could not subset " + fontFile;
    return result;
  }
  // This call hands over a reference of its own, which is why it needs an owner beside `subset`.
  std::unique_ptr<hb_blob_t, BlobFree> out(hb_face_reference_blob(subset.get()));
  unsigned length = 0;
  const char* data = hb_blob_get_data(out.get(), &length);
  // Copies the bytes, as `data` is valid only while `out` lives.
  result.bytes.assign(data, length);
  return result;
}

FontBakeSummary bakeGameFont(const std::string& outDir, const std::string& fontFile,
                             const std::vector<std::string>& textSources) {
  FontBakeSummary summary;
  const TextCharacters texts = gatherTextCharacters(textSources);
  // Errors in gathering do not stop the run; the font is still made from the characters that were
  // found.
  summary.errors = texts.errors;
  std::set<char32_t> wanted;
  for (const auto& [c, where] : texts.where) wanted.insert(c);

  FontSubset subset = subsetFont(fontFile, wanted);
  // Returning here leaves the font already in the folder untouched.
  if (!subset.error.empty()) {
    summary.errors.push_back(subset.error);
    return summary;
  }
  for (char32_t c : subset.missing) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    // at() finds an entry each time, since the wanted characters came from this same map.
    summary.missing.push_back(std::string(code) + " (" + texts.where.at(c) + ")");
  }
  summary.characters = wanted.size() - subset.missing.size();
  summary.bytes = subset.bytes.size();

  // The folder holds the game's font alone: a font an earlier bake wrote under another name goes.
  const fs::path target = fs::path(outDir) / GAME_FONT;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    // Removes each regular file but the target, whatever its type, so nothing else may be kept in
    // this folder. Subfolders stay.
    if (entry.path() != target && entry.is_regular_file(ec) && fs::remove(entry.path(), ec))
      engine::log("bake: removed %s, which is no longer the game's font", entry.path().c_str());
  }
  auto& files = engine::FileUtils::getInstance();
  // Skipping the write leaves the file's timestamp as it was.
  if (files.getContents(target.string()) == subset.bytes) return summary;  // unchanged: nothing to relink
  if (!files.writeFileAtomic(target.string(), subset.bytes)) summary.errors.push_back("cannot write " + target.string());
  return summary;
}

}  // namespace bake

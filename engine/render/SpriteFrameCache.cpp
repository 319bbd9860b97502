// Atlas frames by name, loaded from frame lists.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/MainThread.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <thread>

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache* cache = new SpriteFrameCache;  // never destroyed
  return *cache;
}

// Background loads: the lists in order, each prepared by whichever worker takes it.
struct SpriteFrameCache::Loading {
  struct Job {
    std::string plistName;
    std::string listPath;
    std::optional<Prepared> prepared;
  };
  std::vector<Job> jobs;
  std::mutex mutex;
  std::condition_variable ready;
  std::size_t next = 0;       // the next job a worker takes
  std::size_t installed = 0;  // jobs added to the cache, in order (main thread)
  bool cancelled = false;
  std::vector<std::thread> workers;
};

SpriteFrameCache::Prepared SpriteFrameCache::prepare(const std::string& plistName, const std::string& listPath) {
  Prepared out;
  std::string error;
  auto root = Plist::readFile(listPath, &error);
  if (!root || !root->isDictionary()) {
    out.error = "cannot read sprite frame list " + plistName + ": " + (root ? "not a dictionary" : error);
    return out;
  }
  const Value* frames = root->find("frames");
  const Value* metadata = root->find("metadata");
  const Value* textureName = metadata ? metadata->find("textureFileName") : nullptr;
  if (!frames || !frames->isDictionary() || !textureName || !textureName->isString() ||
      textureName->asString().empty()) {
    out.error = "cannot read sprite frame list " + plistName + ": no frames or no textureFileName";
    return out;
  }
  out.texturePath = folderOf(listPath) + textureName->asString();
  out.list = std::move(root);
  return out;
}

void SpriteFrameCache::decodeTexture(Prepared& prepared) {
  if (prepared.error.empty()) prepared.picture = TextureCache::decodeFile(prepared.texturePath, &prepared.textureError);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
  if (loading_) finishLoading();
  if (framesByFile_.count(plistName)) return true;
  Prepared prepared = prepare(plistName, FileUtils::getInstance().fullPathForFilename(plistName));
  // A texture already made (another list uses it) is not decoded again.
  if (prepared.error.empty() && !TextureCache::getInstance().get(prepared.texturePath)) decodeTexture(prepared);
  return install(plistName, std::move(prepared));
}

void SpriteFrameCache::addSpriteFramesWithFilesInBackground(const std::vector<std::string>& plistNames) {
  if (loading_) finishLoading();
  auto loading = std::make_shared<Loading>();
  for (const auto& name : plistNames) {
    if (framesByFile_.count(name)) continue;
    // Paths are resolved here: the search paths belong to the main thread. A list found in none
    // of them is refused here too, as reading it would be.
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    std::optional<Prepared> missing;
    if (path.empty() || path.front() != '/') {
      missing.emplace();
      missing->error = "cannot read sprite frame list " + name + ": cannot read " + path;
    }
    loading->jobs.push_back(Loading::Job{name, path, std::move(missing)});
  }
  if (loading->jobs.empty()) return;
  loading_ = std::move(loading);
  // Posted while the queue drains, the inner task runs a step later: after the next frame.
  MainThread::post([] {
    MainThread::post([] {
      SpriteFrameCache& cache = SpriteFrameCache::getInstance();
      cache.startWorkers();
      cache.addReadyFrames();  // lists refused at once
    });
  });
}

void SpriteFrameCache::startWorkers() {
  if (!loading_ || !loading_->workers.empty()) return;
  const std::shared_ptr<Loading> loading = loading_;
#ifdef __GLIBC__
  // The pictures are made on the workers and freed on the main thread once they are textures.
  // Left to itself glibc would carve them from the workers' own arenas (it raises its threshold
  // for mapping large blocks as they are freed) and keep that memory: 28 MB of the office's
  // 108 MB. Large blocks always get mappings of their own, which go back when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
#ifdef __EMSCRIPTEN__
  // The page has no threads: one list a step on the main thread, so the splash still shows first
  // and the frames still come in in order.
  loading->workers.resize(1);  // marks the loading as started
  struct Step {
    static void run(std::shared_ptr<Loading> loading) {
      if (!prepareNext(*loading)) return;
      SpriteFrameCache::getInstance().addReadyFrames();
      MainThread::post([loading] { run(loading); });
    }
  };
  Step::run(loading);
#else
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::min({loading->jobs.size(), cores, std::size_t{8}});
  for (std::size_t w = 0; w < count; ++w) {
    loading->workers.emplace_back([loading] {
      // The frames come in during a step, in order, as soon as the lists before are in too.
      while (prepareNext(*loading)) MainThread::post([] { SpriteFrameCache::getInstance().addReadyFrames(); });
    });
  }
#endif
}

bool SpriteFrameCache::prepareNext(Loading& loading) {
  std::unique_lock<std::mutex> lock(loading.mutex);
  while (!loading.cancelled && loading.next < loading.jobs.size()) {
    Loading::Job& job = loading.jobs[loading.next++];
    if (job.prepared) continue;
    lock.unlock();
    Prepared prepared = prepare(job.plistName, job.listPath);
    decodeTexture(prepared);
    lock.lock();
    job.prepared = std::move(prepared);
    loading.ready.notify_all();
    return true;
  }
  return false;
}

void SpriteFrameCache::addReadyFrames() { addLoadedFrames(false); }

void SpriteFrameCache::finishLoading() {
  startWorkers();
#ifdef __EMSCRIPTEN__
  // No worker will make what is left: it is made here, before the wait for it.
  if (loading_)
    while (prepareNext(*loading_)) {
    }
#endif
  addLoadedFrames(true);
}

void SpriteFrameCache::addLoadedFrames(bool wait) {
  while (loading_) {
    std::optional<Prepared> prepared;
    std::string name;
    {
      std::unique_lock<std::mutex> lock(loading_->mutex);
      if (loading_->installed == loading_->jobs.size()) break;
      Loading::Job& job = loading_->jobs[loading_->installed];
      if (wait) loading_->ready.wait(lock, [&] { return job.prepared.has_value(); });
      if (!job.prepared) return;
      prepared = std::move(job.prepared);
      job.prepared.reset();
      name = job.plistName;
      ++loading_->installed;
    }
    install(name, std::move(*prepared));
  }
  if (loading_) stopLoading();
}

void SpriteFrameCache::stopLoading() {
  std::shared_ptr<Loading> loading = std::move(loading_);
  {
    std::lock_guard<std::mutex> lock(loading->mutex);
    loading->cancelled = true;
  }
  for (auto& worker : loading->workers)
    if (worker.joinable()) worker.join();
}

bool SpriteFrameCache::install(const std::string& plistName, Prepared prepared) {
  if (!prepared.error.empty()) {
    log("%s", prepared.error.c_str());
    return false;
  }
  if (framesByFile_.count(plistName)) return true;
  const Value* frames = prepared.list->find("frames");
  const std::string& texturePath = prepared.texturePath;
  TexturePtr texture = TextureCache::getInstance().get(texturePath);
  if (!texture && prepared.picture) texture = TextureCache::getInstance().addImage(*prepared.picture, texturePath);
  prepared.picture.reset();  // the texture holds the pixels now
  if (!texture) {
    if (!prepared.textureError.empty())
      log("cannot load texture %s: %s", texturePath.c_str(), prepared.textureError.c_str());
    log("cannot load atlas %s: its texture %s could not be read", plistName.c_str(), texturePath.c_str());
    return false;
  }

  textureByFile_[plistName] = texturePath;
  std::vector<std::string>& names = framesByFile_[plistName];
  for (const auto& [name, entry] : frames->dict()) {
    auto field = [&entry = entry](const char* key) {  // clang 14 cannot capture a structured binding by name
      const Value* v = entry.find(key);
      return v ? v->asInt() : -1;
    };
    const int x = field("x"), y = field("y"), w = field("width"), h = field("height");
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->pixelWidth() || y + h > texture->pixelHeight()) {
      log("sprite frame %s in %s skipped: rectangle %d,%d %dx%d is not inside the %dx%d texture", name.c_str(),
          plistName.c_str(), x, y, w, h, texture->pixelWidth(), texture->pixelHeight());
      continue;
    }
    // The trim: where the kept rectangle lies in the original picture. Absent keys mean untrimmed;
    // a trim that does not hold the rectangle is ignored so the frame still shows its pixels.
    const bool hasTrim = entry.find("sourceWidth") || entry.find("sourceHeight");
    int ox = entry.find("offsetX") ? field("offsetX") : 0, oy = entry.find("offsetY") ? field("offsetY") : 0;
    int sw = hasTrim ? field("sourceWidth") : w, sh = hasTrim ? field("sourceHeight") : h;
    if (ox < 0 || oy < 0 || ox + w > sw || oy + h > sh) {
      log("sprite frame %s in %s: trim %d,%d in %dx%d does not hold its %dx%d rectangle, shown untrimmed",
          name.c_str(), plistName.c_str(), ox, oy, sw, sh, w, h);
      ox = oy = 0;
      sw = w;
      sh = h;
    }
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    frame->texture = texture;
    frame->rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    frame->originalSize = Size(static_cast<float>(sw), static_cast<float>(sh));
    frame->offset = Vec2(static_cast<float>(ox), static_cast<float>(oy));
    frames_[name] = Entry{std::move(frame), plistName};
    names.push_back(name);
  }
  return true;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  if (loading_) const_cast<SpriteFrameCache*>(this)->finishLoading();
  if (auto it = frames_.find(name); it != frames_.end()) return it->second.frame;
  log("sprite frame not found: %s", name.c_str());
  return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
  if (loading_) const_cast<SpriteFrameCache*>(this)->finishLoading();
  return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
  if (loading_) finishLoading();
  auto it = framesByFile_.find(plistName);
  if (it == framesByFile_.end()) return;
  for (const auto& name : it->second) {
    // A later list may have replaced a frame of the same name; that one stays.
    auto frame = frames_.find(name);
    if (frame != frames_.end() && frame->second.file == plistName) frames_.erase(frame);
  }
  framesByFile_.erase(it);
  const std::string texturePath = textureByFile_[plistName];
  textureByFile_.erase(plistName);
  for (const auto& entry : textureByFile_)
    if (entry.second == texturePath) return;
  TextureCache::getInstance().remove(texturePath);
}

void SpriteFrameCache::removeAll() {
  // Loads still coming in are dropped; the workers finish the texture in hand and stop.
  if (loading_) stopLoading();
  frames_.clear();
  framesByFile_.clear();
  for (const auto& entry : textureByFile_) TextureCache::getInstance().remove(entry.second);
  textureByFile_.clear();
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
  if (loading_) const_cast<SpriteFrameCache*>(this)->finishLoading();
  std::vector<std::string> names;
  names.reserve(frames_.size());
  for (const auto& entry : frames_) names.push_back(entry.first);
  return names;
}

}  // namespace engine

// Atlas frames by name, from frame lists whose textures are decoded when first needed or ahead of
// that by a preparation; textures nothing shows are given back on request.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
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

bool isFrameList(const std::string& name) { return name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0; }

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache* cache = new SpriteFrameCache;  // never destroyed
  return *cache;
}

// One texture file to decode: queued, taken by a thread, done, then consumed on the main thread.
struct SpriteFrameCache::Job {
  std::string path;
  bool taken = false;  // under Loading::mutex
  bool done = false;   // under Loading::mutex
  std::optional<Image> picture;
  std::string error;
  // Decoded in shares: an atlas's decode spread over steps, the share done so far.
  std::unique_ptr<TextureContainer::Decoding> decoding;
};

// The preparations under way: the jobs in the order asked, decoded by whichever worker takes one.
struct SpriteFrameCache::Loading {
  std::mutex mutex;
  std::condition_variable changed;            // a job was queued or finished, or the loading stops
  std::deque<std::shared_ptr<Job>> queue;     // not yet taken
  std::vector<std::shared_ptr<Job>> jobs;     // not yet consumed, in order
  struct Waiter {
    std::vector<std::shared_ptr<Job>> jobs;
    std::function<void()> ready;
  };
  std::vector<Waiter> waiters;  // main thread only
  bool cancelled = false;
  bool started = false;   // the workers run (or, decoded in shares, the steps decode)
  bool stepping = false;  // decoded in shares: a step is posted to decode the next job
  std::shared_ptr<Job> inHand;  // decoded in shares: the job whose decode is under way
  std::vector<std::thread> workers;
};

// ---------------------------------------------------------------------------------------------
// Frame lists

bool SpriteFrameCache::readList(const std::string& plistName, const std::string& listPath, Atlas& atlas) {
  std::string error;
  auto root = listPath.empty() || listPath.front() != '/' ? std::nullopt : Plist::readFile(listPath, &error);
  if (!root || !root->isDictionary()) {
    log("cannot read sprite frame list %s: %s", plistName.c_str(),
        root ? "not a dictionary" : (error.empty() ? ("cannot read " + listPath).c_str() : error.c_str()));
    return false;
  }
  const Value* frames = root->find("frames");
  const Value* metadata = root->find("metadata");
  const Value* textureName = metadata ? metadata->find("textureFileName") : nullptr;
  if (!frames || !frames->isDictionary() || !textureName || !textureName->isString() ||
      textureName->asString().empty()) {
    log("cannot read sprite frame list %s: no frames or no textureFileName", plistName.c_str());
    return false;
  }
  atlas.listPath = listPath;
  atlas.texturePath = folderOf(listPath) + textureName->asString();
  atlas.frames = *frames;
  for (const auto& entry : atlas.frames.dict()) atlas.names.push_back(entry.first);
  return true;
}

void SpriteFrameCache::addList(const std::string& plistName, Atlas atlas) {
  atlas.order = ++nextOrder_;
  for (const auto& name : atlas.names) {
    // A frame of that name from an earlier list gives way.
    auto shown = frames_.find(name);
    if (shown != frames_.end() && shown->second.file != plistName) frames_.erase(shown);
    ownerOf_[name] = plistName;
  }
  lists_[plistName] = std::move(atlas);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
  readPendingLists();
  if (!lists_.count(plistName)) {
    Atlas atlas;
    if (!readList(plistName, FileUtils::getInstance().fullPathForFilename(plistName), atlas)) return false;
    addList(plistName, std::move(atlas));
  }
  return makeResident(plistName);
}

bool SpriteFrameCache::readListNow(const std::string& plistName) {
  if (lists_.count(plistName)) return true;
  Atlas atlas;
  if (!readList(plistName, FileUtils::getInstance().fullPathForFilename(plistName), atlas)) return false;
  addList(plistName, std::move(atlas));
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFilesOnDemand(const std::vector<std::string>& plistNames) {
  if (!preparedAtOnce_) {
    // Parsing a few hundred kilobytes of lists is a long task for a phone's browser: one a step.
    pendingLists_.insert(pendingLists_.end(), plistNames.begin(), plistNames.end());
    readListsInSteps();
    return true;
  }
  readPendingLists();
  bool all = true;
  for (const auto& name : plistNames) all = readListNow(name) && all;
  return all;
}

void SpriteFrameCache::readListsInSteps() {
  if (listStepPosted_ || pendingLists_.empty()) return;
  listStepPosted_ = true;
  MainThread::post([] {
    auto& cache = SpriteFrameCache::getInstance();
    cache.listStepPosted_ = false;
    if (cache.pendingLists_.empty()) return;
    const std::string next = cache.pendingLists_.front();
    cache.pendingLists_.erase(cache.pendingLists_.begin());
    cache.readListNow(next);
    if (cache.pendingLists_.empty())
      cache.readPendingLists();  // the preparations that waited
    else
      cache.readListsInSteps();
  });
}

void SpriteFrameCache::readPendingLists() {
  while (!pendingLists_.empty()) {
    const std::string next = pendingLists_.front();
    pendingLists_.erase(pendingLists_.begin());
    readListNow(next);
  }
  std::vector<PendingPreparation> waiting = std::move(pendingPreparations_);
  pendingPreparations_.clear();
  for (auto& p : waiting) prepare(p.names, std::move(p.ready));
}

bool SpriteFrameCache::makeResident(const std::string& plistName) {
  auto it = lists_.find(plistName);
  if (it == lists_.end()) return false;
  if (it->second.resident) return true;
  if (!textureAt(it->second.texturePath)) {
    log("cannot load atlas %s: its texture %s could not be read", plistName.c_str(), it->second.texturePath.c_str());
    // Forgotten, so that its frames are not looked for in that file again.
    for (const auto& name : it->second.names) {
      auto owner = ownerOf_.find(name);
      if (owner != ownerOf_.end() && owner->second == plistName) ownerOf_.erase(owner);
    }
    lists_.erase(it);
    return false;
  }
  return install(plistName, it->second);
}

bool SpriteFrameCache::install(const std::string& plistName, Atlas& atlas) {
  TexturePtr texture = TextureCache::getInstance().get(atlas.texturePath);
  if (!texture) return false;
  atlas.resident = true;
  std::vector<std::string> kept;
  for (const auto& [name, entry] : atlas.frames.dict()) {
    auto field = [&entry = entry](const char* key) {  // clang 14 cannot capture a structured binding by name
      const Value* v = entry.find(key);
      return v ? v->asInt() : -1;
    };
    const int x = field("x"), y = field("y"), w = field("width"), h = field("height");
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->pixelWidth() || y + h > texture->pixelHeight()) {
      log("sprite frame %s in %s skipped: rectangle %d,%d %dx%d is not inside the %dx%d texture", name.c_str(),
          plistName.c_str(), x, y, w, h, texture->pixelWidth(), texture->pixelHeight());
      auto owner = ownerOf_.find(name);
      if (owner != ownerOf_.end() && owner->second == plistName) ownerOf_.erase(owner);
      continue;
    }
    kept.push_back(name);
    auto owner = ownerOf_.find(name);
    if (owner == ownerOf_.end() || owner->second != plistName) continue;  // a later list holds it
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
    const Value* opaque = entry.find("opaque");
    frame->opaque = opaque && opaque->isBool() && opaque->asBool();
    frames_[name] = Entry{std::move(frame), plistName};
  }
  atlas.names = std::move(kept);
  return true;
}

void SpriteFrameCache::uninstall(const std::string& plistName, Atlas& atlas) {
  for (auto it = frames_.begin(); it != frames_.end();) it = it->second.file == plistName ? frames_.erase(it) : std::next(it);
  atlas.resident = false;
}

// ---------------------------------------------------------------------------------------------
// Lookups

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto& self = const_cast<SpriteFrameCache&>(*this);
  if (!pendingLists_.empty()) self.readPendingLists();
  if (auto it = frames_.find(name); it != frames_.end()) return it->second.frame;
  if (auto owner = ownerOf_.find(name); owner != ownerOf_.end()) {
    const std::string list = owner->second;  // makeResident may forget the list
    if (self.makeResident(list))
      if (auto it = frames_.find(name); it != frames_.end()) return it->second.frame;
  }
  log("sprite frame not found: %s", name.c_str());
  return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
  if (!pendingLists_.empty()) const_cast<SpriteFrameCache*>(this)->readPendingLists();
  if (frames_.count(name)) return true;
  auto owner = ownerOf_.find(name);
  if (owner == ownerOf_.end()) return false;
  const std::string list = owner->second;
  return const_cast<SpriteFrameCache*>(this)->makeResident(list) && frames_.count(name) != 0;
}

bool SpriteFrameCache::isResident(const std::string& plistName) const {
  if (!pendingLists_.empty()) const_cast<SpriteFrameCache*>(this)->readPendingLists();
  auto it = lists_.find(plistName);
  return it != lists_.end() && it->second.resident;
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
  if (!pendingLists_.empty()) const_cast<SpriteFrameCache*>(this)->readPendingLists();
  std::vector<std::string> names;
  names.reserve(ownerOf_.size());
  for (const auto& entry : ownerOf_) names.push_back(entry.first);
  return names;
}

// ---------------------------------------------------------------------------------------------
// Preparations

void SpriteFrameCache::prepare(const std::vector<std::string>& names, std::function<void()> ready) {
  if (!pendingLists_.empty()) {
    if (!preparedAtOnce_) {
      // It starts once the lists are read (in the steps to come).
      pendingPreparations_.push_back({names, std::move(ready)});
      return;
    }
    readPendingLists();
  }
  auto& files = FileUtils::getInstance();
  auto& textures = TextureCache::getInstance();
  std::vector<std::string> paths;
  for (const auto& name : names) {
    if (isFrameList(name)) {
      if (!readListNow(name)) continue;
      Atlas& atlas = lists_[name];
      prepared_.insert(atlas.texturePath);
      if (!atlas.resident) paths.push_back(atlas.texturePath);
    } else {
      const std::string path = files.fullPathForFilename(name);
      if (path.empty() || path.front() != '/') {
        log("cannot load texture %s: file not found", name.c_str());
        continue;
      }
      prepared_.insert(path);
      if (!textures.get(path)) paths.push_back(path);
    }
  }
  // What is resident already is installed without waiting (a list whose texture another made).
  for (auto& [name, atlas] : lists_)
    if (!atlas.resident && textures.get(atlas.texturePath)) install(name, atlas);
  paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const std::string& p) { return textures.get(p) != nullptr; }),
              paths.end());
  if (paths.empty()) {
    if (ready) ready();
    return;
  }
  if (!loading_) loading_ = std::make_shared<Loading>();
  Loading::Waiter waiter;
  {
    std::lock_guard<std::mutex> lock(loading_->mutex);
    for (const auto& path : paths) {
      auto same = std::find_if(loading_->jobs.begin(), loading_->jobs.end(), [&](const auto& j) { return j->path == path; });
      if (same != loading_->jobs.end()) {
        waiter.jobs.push_back(*same);
        continue;
      }
      auto job = std::make_shared<Job>();
      job->path = path;
      loading_->jobs.push_back(job);
      loading_->queue.push_back(job);
      waiter.jobs.push_back(job);
    }
  }
  loading_->changed.notify_all();
  if (ready && preparedAtOnce_) {
    for (const auto& job : waiter.jobs) textureAt(job->path);
    ready();
    return;
  }
  if (ready) {
    waiter.ready = std::move(ready);
    loading_->waiters.push_back(std::move(waiter));
  }
  if (!loading_->started) {
    loading_->started = true;
    // Posted while the queue drains, the inner task runs a step later: after the next frame.
    MainThread::post([] {
      MainThread::post([] { SpriteFrameCache::getInstance().startWorkers(); });
    });
  } else {
    startWorkers();
  }
}

namespace {
bool& decodedInShares() {
  static bool inShares = false;
  return inShares;
}
}  // namespace

void SpriteFrameCache::setDecodedInShares(bool inShares) { decodedInShares() = inShares; }

bool SpriteFrameCache::isDecodedInShares() { return decodedInShares(); }

void SpriteFrameCache::startWorkers() {
  if (!loading_) return;
  const std::shared_ptr<Loading> loading = loading_;
  if (isDecodedInShares()) {
    // Without threads the textures are made on the main thread, a share a step, so that no frame
    // waits long: a share of an atlas's decode (the check of its file, then a slice of its stream),
    // or a whole picture's, or the texture made from a finished one, each in a step of its own.
    if (loading->stepping) return;
    struct Step {
      static void run(std::shared_ptr<Loading> loading) {
        loading->stepping = false;
        if (loading->cancelled) return;
        const bool made = SpriteFrameCache::getInstance().hasDecodedJob();
        if (made) SpriteFrameCache::getInstance().addReadyFrames();
        else if (!decodeShare(*loading)) return;
        loading->stepping = true;
        MainThread::post([loading] { run(loading); });
      }
    };
    loading->stepping = true;
    MainThread::post([loading] { Step::run(loading); });
    return;
  }
  if (!loading->workers.empty()) return;
#ifdef __GLIBC__
  // The pictures are made on the workers and freed on the main thread once they are textures.
  // Left to itself glibc would carve them from the workers' own arenas (it raises its threshold
  // for mapping large blocks as they are freed) and keep that memory: 28 MB of the office's
  // 108 MB. Large blocks always get mappings of their own, which go back when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::min(cores, std::size_t{8});
  for (std::size_t w = 0; w < count; ++w) {
    loading->workers.emplace_back([loading] {
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(loading->mutex);
          loading->changed.wait(lock, [&] { return loading->cancelled || !loading->queue.empty(); });
          if (loading->cancelled) return;
        }
        // The textures come in during a step, as soon as they are made.
        if (decodeNext(*loading)) MainThread::post([] { SpriteFrameCache::getInstance().addReadyFrames(); });
      }
    });
  }
}

bool SpriteFrameCache::decodeNext(Loading& loading) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(loading.mutex);
    if (loading.cancelled || loading.queue.empty()) return false;
    job = loading.queue.front();
    loading.queue.pop_front();
    job->taken = true;
  }
  std::string error;
  std::optional<Image> picture = TextureCache::decodeFile(job->path, &error);
  {
    std::lock_guard<std::mutex> lock(loading.mutex);
    job->picture = std::move(picture);
    job->error = std::move(error);
    job->done = true;
  }
  loading.changed.notify_all();
  return true;
}

namespace {
// Compressed bytes of an atlas decoded in one step of a browser page: a few milliseconds of work
// on a phone, for the largest atlas a dozen steps.
constexpr std::size_t kShareBytes = 16 * 1024;

bool isContainer(const std::string& path) { return path.size() > 8 && path.compare(path.size() - 8, 8, ".pvr.ccz") == 0; }
}  // namespace

bool SpriteFrameCache::decodeShare(Loading& loading) {
  std::shared_ptr<Job> job = loading.inHand;
  if (!job) {
    std::lock_guard<std::mutex> lock(loading.mutex);
    if (loading.cancelled || loading.queue.empty()) return false;
    job = loading.queue.front();
    loading.queue.pop_front();
    job->taken = true;
  }
  if (!job->decoding && !isContainer(job->path)) {
    // A plain picture: decoded whole (the browser's own decoders cannot hand its pixels over).
    std::string error;
    std::optional<Image> picture = TextureCache::decodeFile(job->path, &error);
    finishJob(loading, *job, std::move(picture), std::move(error));
    return true;
  }
  if (!job->decoding) {
    auto bytes = FileUtils::getInstance().getContents(job->path);
    if (!bytes) {
      finishJob(loading, *job, std::nullopt, "file not found");
      return true;
    }
    job->decoding = std::make_unique<TextureContainer::Decoding>(std::move(*bytes), TextureContainer::key());
    loading.inHand = job;
  }
  if (job->decoding->advance(kShareBytes)) finishDecoding(loading, *job);
  return true;
}

void SpriteFrameCache::finishDecoding(Loading& loading, Job& job) {
  while (!job.decoding->advance(SIZE_MAX)) {
  }
  std::string error;
  std::optional<Image> picture = job.decoding->take(&error);
  if (picture) TextureCache::readyForRenderer(*picture);
  job.decoding.reset();
  finishJob(loading, job, std::move(picture), std::move(error));
}

void SpriteFrameCache::finishJob(Loading& loading, Job& job, std::optional<Image> picture, std::string error) {
  std::lock_guard<std::mutex> lock(loading.mutex);
  job.picture = std::move(picture);
  job.error = std::move(error);
  job.done = true;
  if (loading.inHand.get() == &job) loading.inHand.reset();
}

bool SpriteFrameCache::hasDecodedJob() const {
  if (!loading_) return false;
  std::lock_guard<std::mutex> lock(loading_->mutex);
  return std::any_of(loading_->jobs.begin(), loading_->jobs.end(), [](const auto& j) { return j->done; });
}

TexturePtr SpriteFrameCache::textureAt(const std::string& path) {
  auto& textures = TextureCache::getInstance();
  if (TexturePtr texture = textures.get(path)) return texture;
  if (loading_) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(loading_->mutex);
      auto it = std::find_if(loading_->jobs.begin(), loading_->jobs.end(), [&](const auto& j) { return j->path == path; });
      if (it != loading_->jobs.end()) {
        job = *it;
        if (!job->taken) {
          // Nobody has it in hand: it is made here, now.
          loading_->queue.erase(std::find(loading_->queue.begin(), loading_->queue.end(), job));
          job->taken = true;
          lock.unlock();
          std::string error;
          std::optional<Image> picture = TextureCache::decodeFile(path, &error);
          lock.lock();
          job->picture = std::move(picture);
          job->error = std::move(error);
          job->done = true;
        }
        if (!job->done && job->decoding) {
          // Its decode is under way over the steps: the rest is done here, now.
          lock.unlock();
          finishDecoding(*loading_, *job);
          lock.lock();
        }
        loading_->changed.wait(lock, [&] { return job->done; });
      }
    }
    if (job) {
      consume(*job);
      // A preparation waiting for it is told in a step, as it would be from a worker.
      MainThread::post([] { SpriteFrameCache::getInstance().addReadyFrames(); });
      return textures.get(path);
    }
  }
  std::string error;
  const std::optional<Image> picture = TextureCache::decodeFile(path, &error);
  if (!picture) {
    log("cannot load texture %s: %s", path.c_str(), error.c_str());
    return nullptr;
  }
  return textures.addImage(*picture, path);
}

void SpriteFrameCache::consume(Job& job) {
  if (loading_) {
    std::lock_guard<std::mutex> lock(loading_->mutex);
    auto& jobs = loading_->jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.get() == &job; }), jobs.end());
  }
  auto& textures = TextureCache::getInstance();
  if (!textures.get(job.path)) {
    if (job.picture)
      textures.addImage(*job.picture, job.path);
    else
      log("cannot load texture %s: %s", job.path.c_str(), job.error.c_str());
  }
  job.picture.reset();  // the texture holds the pixels now
  for (auto& [name, atlas] : lists_)
    if (!atlas.resident && atlas.texturePath == job.path && textures.get(job.path)) install(name, atlas);
}

void SpriteFrameCache::addReadyFrames() { addLoadedTextures(false); }

void SpriteFrameCache::finishLoading() {
  readPendingLists();
  if (!loading_) return;
  if (isDecodedInShares()) {
    // No worker will make what is left: it is made here, before the wait for it.
    if (std::shared_ptr<Job> inHand = loading_->inHand) finishDecoding(*loading_, *inHand);
    while (decodeNext(*loading_)) {
    }
  } else {
    startWorkers();
  }
  addLoadedTextures(true);
}

bool SpriteFrameCache::isLoading() const {
  if (!pendingPreparations_.empty()) return true;
  if (!loading_) return false;
  std::lock_guard<std::mutex> lock(loading_->mutex);
  return !loading_->jobs.empty() || !loading_->waiters.empty();
}

void SpriteFrameCache::addLoadedTextures(bool wait) {
  if (!loading_) return;
  const std::shared_ptr<Loading> loading = loading_;
  for (;;) {
    std::shared_ptr<Job> next;
    {
      std::unique_lock<std::mutex> lock(loading->mutex);
      if (wait && !loading->jobs.empty())
        loading->changed.wait(lock, [&] { return loading->cancelled || loading->jobs.front()->done; });
      auto it = std::find_if(loading->jobs.begin(), loading->jobs.end(), [](const auto& j) { return j->done; });
      if (it == loading->jobs.end()) break;
      next = *it;
    }
    consume(*next);
  }
  // The preparations now complete, in the order they were asked for; a `ready` may prepare more.
  std::vector<std::function<void()>> due;
  auto& waiters = loading->waiters;
  for (auto it = waiters.begin(); it != waiters.end();) {
    const bool complete = std::all_of(it->jobs.begin(), it->jobs.end(), [&](const auto& job) {
      std::lock_guard<std::mutex> lock(loading->mutex);
      return job->done && std::find(loading->jobs.begin(), loading->jobs.end(), job) == loading->jobs.end();
    });
    if (complete) {
      due.push_back(std::move(it->ready));
      it = waiters.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& ready : due) ready();
}

void SpriteFrameCache::stopLoading() {
  std::shared_ptr<Loading> loading = std::move(loading_);
  if (!loading) return;
  {
    std::lock_guard<std::mutex> lock(loading->mutex);
    loading->cancelled = true;
  }
  loading->changed.notify_all();
  for (auto& worker : loading->workers)
    if (worker.joinable()) worker.join();
}

// ---------------------------------------------------------------------------------------------
// Giving back

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
  readPendingLists();
  auto it = lists_.find(plistName);
  if (it == lists_.end()) return;
  uninstall(plistName, it->second);
  for (const auto& name : it->second.names) {
    // A later list may have replaced a frame of the same name; that one stays.
    auto owner = ownerOf_.find(name);
    if (owner != ownerOf_.end() && owner->second == plistName) ownerOf_.erase(owner);
  }
  const std::string texturePath = it->second.texturePath;
  lists_.erase(it);
  for (const auto& [name, atlas] : lists_)
    if (atlas.texturePath == texturePath && atlas.resident) return;
  prepared_.erase(texturePath);
  TextureCache::getInstance().remove(texturePath);
}

std::size_t SpriteFrameCache::removeUnusedTextures() {
  // (Lists not read yet have no texture to give back: they are left to their steps.)
  auto& textures = TextureCache::getInstance();
  int atlases = 0;
  for (auto& [name, atlas] : lists_) {
    if (!atlas.resident || prepared_.count(atlas.texturePath)) continue;
    const bool held = std::any_of(frames_.begin(), frames_.end(), [&, &name = name](const auto& e) {
      return e.second.file == name && e.second.frame.use_count() > 1;
    });
    if (held) continue;
    uninstall(name, atlas);
    ++atlases;
  }
  const std::size_t before = Texture::liveBytes();
  const int removed = textures.removeUnused(prepared_);
  // What was prepared since the last time has had its chance to be shown: from now on it stays
  // only while something shows it.
  prepared_.clear();
  const std::size_t freed = before - std::min(before, Texture::liveBytes());
  if (removed > 0)
    log("textures: %d given back (%.1f MiB, %d of them atlases); %.1f MiB resident", removed,
        static_cast<double>(freed) / (1024.0 * 1024.0), atlases, static_cast<double>(Texture::liveBytes()) / (1024.0 * 1024.0));
  return freed;
}

void SpriteFrameCache::removeAll() {
  // Preparations still coming in are dropped; the workers finish the texture in hand and stop.
  stopLoading();
  pendingLists_.clear();
  pendingPreparations_.clear();
  frames_.clear();
  for (const auto& entry : lists_) TextureCache::getInstance().remove(entry.second.texturePath);
  lists_.clear();
  ownerOf_.clear();
  prepared_.clear();
}

}  // namespace engine

// Fetching, filtering and caching the maker's cross-promotion catalogue.
#include "promo/KestoAdManager.h"

#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "state/DataManager.h"

#include <picojson.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// Catalogue and picture requests send the same list; being a static local, it is built once, on
// the first call.
const std::vector<std::string>& requestHeaders() {
  static const std::vector<std::string> headers = {"Content-Type: application/json; charset=utf-8"};
  return headers;
}

// The time limit is shared by both kinds of request; the size limit is the caller's: 256 * 1024 =
// 262144 bytes for the catalogue, eight times that for a picture.
engine::HttpRequestOptions limits(std::size_t maxBodyBytes) {
  engine::HttpRequestOptions options;
  options.maxBodyBytes = maxBodyBytes;
  options.timeoutSeconds = KestoAdManager::kRequestTimeoutSeconds;
  return options;
}

// Whether no array or object in the JSON text opens deeper than `limit` levels, brackets inside
// strings not counted. Malformed text may pass: the parser refuses it.
bool nestsAtMost(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so the quote in \" does not end the string. A backslash
      // at the very end pushes i past the size, which simply ends the loop.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 8, eight brackets open at once pass and the ninth refuses the text without
      // reading the rest.
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers at depth 0 are ignored. If they counted below zero, a text starting with
      // "]]]" could open three levels more than the limit before being refused.
      --depth;
    }
  }
  return true;
}

// Cuts from the end, so catalogue order decides who stays: of 12 entries the last two go, while a
// list of exactly 10 is left alone without a log line.
template <typename T>
void keepFirst(std::vector<T>& list, const char* what) {
  if (list.size() <= KestoAdManager::kMaxEntries) return;
  engine::log("catalogue lists %zu %s; the first %zu are kept", list.size(), what, KestoAdManager::kMaxEntries);
  list.resize(KestoAdManager::kMaxEntries);
}

// A member of the given type, or null when it is absent or of another type.
template <typename T>
const T* member(const picojson::object& object, const char* key) {
  // The pointer leads into the parsed tree and is valid only as long as that tree. readInfo's root
  // is a local, so callers copy what they keep.
  const auto it = object.find(key);
  if (it == object.end() || !it->second.is<T>()) return nullptr;
  return &it->second.get<T>();
}

// Absent and wrongly typed members both read as "", so an entry lacking its link or app id is
// still listed, with that field empty.
std::string text(const picojson::object& object, const char* key) {
  const std::string* s = member<std::string>(object, key);
  return s ? *s : std::string();
}

// A JSON number truncated toward zero and held inside the range of int.
int truncatedInt(double value) {
  const double t = std::trunc(value);
  // The range is tested before the cast because converting a double that int cannot hold is
  // undefined. So 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

// Every order of the list equally likely (Fisher-Yates over the game's random source).
template <typename T>
void shuffle(std::vector<T>& list) {
  auto& random = engine::Random::instance();
  // Each round settles place i - 1 by swapping in one of the first i entries, itself included.
  // Lists of zero or one entry draw no random number.
  for (std::size_t i = list.size(); i > 1; --i) {
    // 64 bits are needed because the limit can be 2^32 itself, when the bound is a power of two.
    // For a bound of 10 the remainder is 6, so draws from 4294967290 up are repeated; keeping them
    // would favour indexes 0 to 5.
    const std::uint64_t bound = i;
    // Reject the top remainder of the 32-bit range so every index is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
    std::uint64_t r;
    do {
      r = random.next32();
    } while (r >= limit);
    std::swap(list[i - 1], list[static_cast<std::size_t>(r % bound)]);
  }
}

// The empty path is how cachePath marks an unusable picture, so it counts as missing without
// asking the file system.
bool fileExists(const std::string& path) {
  return !path.empty() && engine::FileUtils::getInstance().isFileExist(path);
}

// Ads and banners are ready when every picture of theirs is cached.
template <typename Entry>
bool picturesReady(const Entry& entry) {
  // Paths are recorded by the caching methods, after reading. Until then imagePaths is shorter
  // than imageUrls, and the index test answers "not ready" instead of reading past its end.
  for (std::size_t i = 0; i < entry.imageUrls.size(); ++i) {
    if (i >= entry.imagePaths.size() || !fileExists(entry.imagePaths[i])) return false;
  }
  return true;
}

// Serves ads and banners alike, since both have the same fields; only the picture's key differs.
// Each entry gets at most one picture here. Entries are appended to what the list already holds,
// and an element that is not an object is skipped without losing the others.
template <typename Entry>
void readEntries(const picojson::object& root, const char* key, const char* imageKey, std::vector<Entry>& out) {
  const picojson::array* list = member<picojson::array>(root, key);
  if (!list) return;
  for (const auto& element : *list) {
    if (!element.is<picojson::object>()) continue;
    const auto& object = element.get<picojson::object>();
    Entry entry;
    if (const std::string* image = member<std::string>(object, imageKey)) entry.imageUrls.push_back(*image);
    entry.linkUrl = text(object, "iosurl");
    entry.urlScheme = text(object, "iosurlschemes");
    out.push_back(std::move(entry));
  }
}

}  // namespace

KestoAdManager* KestoAdManager::getInstance() {
  static KestoAdManager* instance = new KestoAdManager;
  return instance;
}

// self_ owns a small heap cell holding this manager's address, not the manager itself. Network
// callbacks keep a weak pointer to the cell, and it expires when the destructor releases self_, so
// a late answer can tell that the manager is gone. A copied manager would share a cell pointing at
// the original, hence the deleted copy operations.
KestoAdManager::KestoAdManager()
    : infoUrl_(settings::KESTO_INFO_URL), self_(std::make_shared<KestoAdManager*>(this)) {}

KestoAdManager::~KestoAdManager() = default;

void KestoAdManager::requestInfo() {
  // A build without a catalogue address asks nobody (the default build: no placeholder server).
  if (infoUrl_.empty()) {
    engine::log("catalogue: no address set in this build; not asked");
    return;
  }
  // The callback can run long after this method returns, so it captures the weak pointer instead
  // of this.
  std::weak_ptr<KestoAdManager*> alive = self_;
  engine::HttpClient::getInstance().get(infoUrl_, requestHeaders(), limits(kMaxCatalogueBytes),
                                        [alive](const engine::HttpResponse& response) {
    const auto self = alive.lock();
    if (!self) return;
    // A failed request leaves the lists and the stored flags as they were; nothing here asks
    // again.
    if (!response.succeeded) {
      engine::log("catalogue request failed: status %ld %s", response.status, response.error.c_str());
      return;
    }
    (*self)->parseInfo(response.body);
  });
}

// The order matters. Installed icons go before the cut, so they do not use up places among the
// ten, and the cut comes before caching, so dropped entries start no download. A refused body
// stops at the first line and leaves the lists untouched.
void KestoAdManager::parseInfo(const std::string& body) {
  if (!readInfo(body)) return;
  removeInstalledIcon();
  keepFirst(ads, "ads");
  keepFirst(banners, "banners");
  keepFirst(icons, "icons");
  cachingKestoAdImg();
  cachingKestoAdBannerImg();
  cachingKestoAdIcon();
}

bool KestoAdManager::readInfo(const std::string& body) {
  // The parser bounds the nesting of arrays but not of objects, on a recursion a deep enough
  // text drives off the stack: the text is measured first.
  if (!nestsAtMost(body, kMaxJsonDepth)) {
    engine::log("catalogue refused: nested deeper than %d levels", kMaxJsonDepth);
    return false;
  }
  picojson::value root;
  std::string error;
  // Parse failures arrive in two ways, as a filled error string or as an exception. Both end up in
  // error, so one test below handles them.
  try {
    picojson::parse(root, body.begin(), body.end(), &error);
  } catch (const std::exception& e) {
    // The parser refuses numbers out of the double range by throwing.
    error = e.what();
    // An empty error means success below, so an exception without a message must be given one, or
    // the half-read value would be taken as a catalogue.
    if (error.empty()) error = "number out of range";
  }
  if (!error.empty()) {
    engine::log("catalogue is not JSON: %s", error.c_str());
    return false;
  }
  if (!root.is<picojson::object>()) {
    engine::log("catalogue is not a JSON object");
    return false;
  }
  const auto& object = root.get<picojson::object>();
  DataManager* data = DataManager::getInstance();
  // The stored version only rises: with 3 stored, a catalogue saying 2 changes nothing and one
  // saying 5 is kept.
  if (const double* v = member<double>(object, "review_version")) {
    const int version = truncatedInt(*v);
    if (version > data->getReviewVersion()) data->setReviewVersion(version);
  }
  // Unlike the version, this value may go either way; the setter is called only on a change.
  if (const double* v = member<double>(object, "ad_visible")) {
    const int visible = truncatedInt(*v);
    if (visible != data->getAdVisible()) data->setAdVisible(visible);
  }
  readEntries(object, "kestoad", "imageurl1", ads);
  readEntries(object, "kestoadbanner", "imageurl", banners);
  // Icons have a single picture string instead of a list, so they are read apart from readEntries.
  // An icon without a picture address stays in the list, but its cache path becomes "" and it is
  // never reported ready.
  if (const picojson::array* list = member<picojson::array>(object, "kestoadicon")) {
    for (const auto& element : *list) {
      if (!element.is<picojson::object>()) continue;
      const auto& entry = element.get<picojson::object>();
      KestoAdIcon icon;
      icon.urlScheme = text(entry, "iosurlschemes");
      icon.imageUrl = text(entry, "imageurl");
      icon.linkUrl = text(entry, "iosurl");
      icons.push_back(std::move(icon));
    }
  }
  return true;
}

// --- Checks and getters -------------------------------------------------------------------------

bool KestoAdManager::checkKestoAd() {
  // front() on an empty vector is undefined, so emptiness is ruled out first. Review mode answers
  // before the order is touched.
  if (isReview() || ads.empty()) return false;
  shuffle(ads);
  return picturesReady(ads.front());
}

bool KestoAdManager::checkKestoAdBanner() {
  if (isReview() || banners.empty()) return false;
  // The shuffle changes the stored list, so getKestoAdBanner afterwards returns the very banner
  // examined here. Another check in between may put a different one in front.
  shuffle(banners);
  return picturesReady(banners.front());
}

bool KestoAdManager::checkKestoAdIcon() {
  if (isReview() || icons.empty()) return false;
  shuffle(icons);
  return fileExists(icons.front().imagePath);
}

std::vector<KestoAd> KestoAdManager::getKestoAd() const {
  if (ads.size() < 2) return {};
  return {ads[0], ads[1]};
}

KestoAdBanner KestoAdManager::getKestoAdBanner() const {
  if (banners.empty()) {
    engine::log("no cross-promotion banner to take");
    return {};
  }
  return banners.front();
}

KestoAdIcon KestoAdManager::getKestoAdIcon() const {
  if (icons.empty()) {
    engine::log("no cross-promotion icon to take");
    return {};
  }
  return icons.front();
}

// --- Installed apps -----------------------------------------------------------------------------

bool KestoAdManager::isInstalled(const KestoAd& ad) const { return NativeLauncher::isInstalled(ad.urlScheme); }

bool KestoAdManager::isInstalledIcon(const KestoAdIcon& icon) const {
  return NativeLauncher::isInstalled(icon.urlScheme);
}

void KestoAdManager::removeInstalledIcon() {
  // The order of the remaining icons is kept, which the later cut to the first ten depends on.
  std::erase_if(icons, [this](const KestoAdIcon& icon) { return isInstalledIcon(icon); });
}

// parseInfo does not call this: ads of installed apps stay listed until a caller asks for their
// removal. Picture files already cached are not deleted.
void KestoAdManager::removeInstalled() {
  std::erase_if(ads, [this](const KestoAd& ad) { return isInstalled(ad); });
}

// --- Picture cache ------------------------------------------------------------------------------

std::string KestoAdManager::getFileName(const std::string& url) {
  // "a/b/pic.png" gives "pic.png", and an address ending in "/" gives "", which cachePath refuses.
  const auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string KestoAdManager::getCacheDirectory() {
  // No separator is added after the cache folder, so getFolder's answer is expected to end with
  // one. The closing "/" lets cachePath append the name directly.
  return engine::FileUtils::getInstance().getFolder(engine::FileUtils::Folder::Cache) + CACHE_FOLDER + "/";
}

std::string KestoAdManager::cachePath(const std::string& url) {
  // The names "." and ".." would point at a folder instead of a file. The length 3 given with the
  // forbidden characters keeps the NUL in the set; without it the string would end after the
  // backslash.
  const std::string name = getFileName(url);
  // The name comes from the network: it must stay a plain file name inside the cache folder.
  const bool unsafe = name.empty() || name == "." || name == ".." ||
                      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
  if (unsafe) {
    engine::log("cross-promotion picture with an unusable file name: %s", url.c_str());
    return {};
  }
  return getCacheDirectory() + name;
}

void KestoAdManager::cacheImage(const std::string& url, const std::string& path) {
  if (path.empty()) return;
  auto& files = engine::FileUtils::getInstance();
  if (files.isFileExist(path)) {
    // Existence alone is not enough: the header is checked against the side limit too. A file that
    // cannot be read counts as damaged.
    const auto cached = files.getContents(path);
    std::string error;
    if (cached && engine::Image::declaresAtMost(*cached, kMaxPictureSide, &error)) {
      engine::log("fileあり");
      return;
    }
    // Kept by an older version, or damaged: never shown, so fetched again.
    engine::log("cached cross-promotion picture removed (%s): %s", error.c_str(), path.c_str());
    // Removal comes before the download because the ready checks look only at existence. If the
    // new download failed, the rejected file would otherwise still count as ready.
    files.removeFile(path);
  }
  // Keyed by cache path: two entries with the same picture address both record the path, but only
  // the first sends a request.
  if (!downloading_.insert(path).second) return;  // the same file is already on its way
  files.createDirectories(getCacheDirectory());
  std::weak_ptr<KestoAdManager*> alive = self_;
  engine::HttpClient::getInstance().get(url, requestHeaders(), limits(kMaxPictureBytes),
                                        [alive, url, path](const engine::HttpResponse& response) {
    // Done before looking at the result, so a failed download also frees the path for a later try.
    // If the manager is gone this is skipped, yet the picture is still stored, since the rest
    // needs only the captured strings.
    if (const auto self = alive.lock()) (*self)->downloading_.erase(path);
    if (!response.succeeded) {
      engine::log("cross-promotion picture download failed (status %ld %s): %s", response.status,
                  response.error.c_str(), url.c_str());
      return;
    }
    std::string error;
    // The body must decode as a picture within the side limit before anything is written, so an
    // error page sent with a success status never becomes a cached file.
    const auto image = engine::Image::decode(response.body, &error, kMaxPictureSide);
    if (!image) {
      engine::log("cross-promotion picture refused (%s): %s", error.c_str(), url.c_str());
      return;
    }
    if (!image->save(path)) engine::log("cross-promotion picture could not be stored: %s", url.c_str());
  });
}

void KestoAdManager::cachingKestoAdImg() {
  for (auto& ad : ads) {
    for (const auto& url : ad.imageUrls) {
      const std::string path = cachePath(url);
      // Recorded before the download ends, and even when it is "", so that imagePaths[i] keeps
      // belonging to imageUrls[i]. The entry becomes ready once the file appears at that path.
      ad.imagePaths.push_back(path);
      cacheImage(url, path);
    }
  }
}

void KestoAdManager::cachingKestoAdBannerImg() {
  for (auto& banner : banners) {
    for (const auto& url : banner.imageUrls) {
      const std::string path = cachePath(url);
      banner.imagePaths.push_back(path);
      cacheImage(url, path);
    }
  }
}

void KestoAdManager::cachingKestoAdIcon() {
  for (auto& icon : icons) {
    // An icon has one path, so it is assigned, not appended, and running this again replaces it
    // with the same value.
    icon.imagePath = cachePath(icon.imageUrl);
    cacheImage(icon.imageUrl, icon.imagePath);
  }
}

// The maker's catalogue of other apps: fetched once a launch, kept as three lists (full-size
// ads, banners, icons) with their pictures cached in the writable folder, minus icons of apps
// already installed. Screens ask whether a shuffled first entry is ready and then take it. Main
// thread only; network answers arrive through the engine's main-thread queue.
//
// What comes from the network is bounded before it is used: the catalogue's size and nesting,
// the number of entries kept, each picture's size on the wire and the size its header declares.
#pragma once

#include "promo/KestoAd.h"
#include "promo/KestoAdBanner.h"
#include "promo/KestoAdIcon.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KestoAdManager {
 public:
  // The catalogue needs three levels of nesting (the root object, a list, an entry); a few more
  // leave room for members we ignore. Deeper input is refused before it reaches the parser.
  static constexpr int kMaxJsonDepth = 8;
  // Largest catalogue answer taken, in bytes after decompression (a catalogue is a few KB).
  static constexpr std::size_t kMaxCatalogueBytes = 256 * 1024;
  // Entries each list keeps, the first in catalogue order once installed icons are dropped: one
  // launch asks for no more than three times as many pictures.
  static constexpr std::size_t kMaxEntries = 10;
  // Largest picture answer taken, in bytes after decompression.
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  // Largest side of a picture kept: no screen shows more than the design height.
  static constexpr std::uint32_t kMaxPictureSide = 1136;
  // Longest a catalogue or picture request may take in all, in seconds.
  static constexpr int kRequestTimeoutSeconds = 60;

  // The game's catalogue, created on first use and never destroyed.
  static KestoAdManager* getInstance();

  // An empty catalogue asking the build's endpoint. The game uses getInstance(); tests build
  // their own.
  KestoAdManager();
  ~KestoAdManager();
  KestoAdManager(const KestoAdManager&) = delete;
  KestoAdManager& operator=(const KestoAdManager&) = delete;

  // Where requestInfo asks (the build setting until changed).
  void setInfoUrl(std::string url) { infoUrl_ = std::move(url); }
  const std::string& getInfoUrl() const { return infoUrl_; }

  // Starts the catalogue request; the answer is taken in on the main thread. Without an address
  // nothing is asked, and the log says so.
  void requestInfo();

  // Shuffle the list and answer whether its first entry's pictures are all cached.
  bool checkKestoAd();
  bool checkKestoAdBanner();
  bool checkKestoAdIcon();

  // The first two ads when there are at least two, else none.
  std::vector<KestoAd> getKestoAd() const;
  // The first banner or icon; an empty entry when the list is empty (check first).
  KestoAdBanner getKestoAdBanner() const;
  KestoAdIcon getKestoAdIcon() const;

  // Drop entries of apps installed on the device, keeping the order of the rest.
  void removeInstalledIcon();
  void removeInstalled();
  bool isInstalled(const KestoAd& ad) const;
  bool isInstalledIcon(const KestoAdIcon& icon) const;

  // Download every picture not yet cached, recording each entry's cache paths. A cached file
  // whose header declares a picture past kMaxPictureSide is removed and fetched again.
  void cachingKestoAdImg();
  void cachingKestoAdBannerImg();
  void cachingKestoAdIcon();

  // The part of an address after its last "/", or all of it.
  static std::string getFileName(const std::string& url);
  // Folder the pictures are cached in: "kesto/" in the cache folder (FileUtils::Folder::Cache).
  static std::string getCacheDirectory();
  // The name of that folder.
  static constexpr const char* CACHE_FOLDER = "kesto";

  // Whether this copy runs as the store's review copy: never in the game; tests switch it on to
  // see what review mode leaves out.
  static bool isReview() { return reviewForTests_; }
  static void setReviewForTests(bool review) { reviewForTests_ = review; }
  static bool isAdView() { return true; }

  // The lists as they stand (for the display and tests).
  const std::vector<KestoAd>& getAds() const { return ads; }
  const std::vector<KestoAdBanner>& getBanners() const { return banners; }
  const std::vector<KestoAdIcon>& getIcons() const { return icons; }

  // Takes in a catalogue body (what requestInfo does with a successful answer): reads it, drops
  // the icons of installed apps, keeps kMaxEntries of each list and starts the picture downloads.
  void parseInfo(const std::string& body);
  // Only the reading: the lists and the catalogue's flags in the game state, nothing fetched.
  // False, with a log line, when the body is not a catalogue or nests deeper than kMaxJsonDepth.
  bool readInfo(const std::string& body);

 private:
  // Cache path of a picture address, or "" when its file name is not safe to write.
  static std::string cachePath(const std::string& url);
  // Starts the download of one picture unless it is cached or already on its way.
  void cacheImage(const std::string& url, const std::string& path);

  static inline bool reviewForTests_ = false;

  std::vector<KestoAd> ads;
  std::vector<KestoAdBanner> banners;
  std::vector<KestoAdIcon> icons;
  std::string infoUrl_;
  std::set<std::string> downloading_;     // cache paths with a download in flight
  std::shared_ptr<KestoAdManager*> self_;  // lets late answers find out the manager is gone
};

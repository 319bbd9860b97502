// One full-size cross-promotion ad from the maker's catalogue: the advertised app and its
// pictures, with where each picture is cached on this device.
#pragma once

#include <string>
#include <vector>

class KestoAd {
 public:
  std::string urlScheme;                // package id of the advertised app
  std::string linkUrl;                  // its link, kept with the entry
  std::vector<std::string> imageUrls;   // picture addresses, in catalogue order
  std::vector<std::string> imagePaths;  // cache path of each picture, same order ("" = unusable)
};

// One cross-promotion icon from the maker's catalogue: the advertised app, its picture and where
// the picture is cached on this device.
#pragma once

#include <string>

class KestoAdIcon {
 public:
  std::string urlScheme;  // package id of the advertised app
  std::string linkUrl;    // its link, kept with the entry
  std::string imageUrl;   // picture address
  std::string imagePath;  // cache path of the picture ("" = unusable)
};

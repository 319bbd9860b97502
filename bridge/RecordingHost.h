// A host that remembers every call instead of making it, for tests of anything that reaches the
// platform: which method, with which signature and arguments. Methods can be made to look
// missing, packages to look installed, and the density is set by hand.
#pragma once

#include "bridge/NativeHost.h"

#include <set>
#include <string>
#include <vector>

class RecordingHost : public NativeHost {
 public:
  struct Call {
    std::string method;
    std::string signature;
    std::vector<NativeArg> args;
    bool operator==(const Call&) const = default;
  };

  std::vector<Call> calls;             // every call made to a method the host has, in order
  std::set<std::string> installed;     // package ids isInstalled answers true for
  std::set<std::string> missing;       // method names the host behaves as not having
  float density = 1.0f;                // what getDeviceDensity answers
  int densityQueries = 0;

  void callStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  bool callStaticBool(const std::string& method, const std::string& signature,
                      const std::vector<NativeArg>& args) override;
  float getDeviceDensity() override;

  // The recorded calls of one method.
  std::vector<Call> callsOf(const std::string& method) const;
};

// The host side of the platform bridge: static methods of the host activity, called by name and
// JNI signature, plus the ad module's density query. NativeLauncher talks only to this seam, so
// the phone build (JniHost), the desktop build (DesktopHost) and tests (RecordingHost) share one
// set of call rules.
#pragma once

#include <string>
#include <variant>
#include <vector>

// One argument of a host call: text or a 32-bit integer, in the order of the signature.
using NativeArg = std::variant<std::string, int>;

class NativeHost {
 public:
  virtual ~NativeHost() = default;

  // Calls a static method returning void. A method the host does not have is skipped silently.
  virtual void callStaticVoid(const std::string& method, const std::string& signature,
                              const std::vector<NativeArg>& args) = 0;
  // Calls a static method returning boolean; false when the host does not have it.
  virtual bool callStaticBool(const std::string& method, const std::string& signature,
                              const std::vector<NativeArg>& args) = 0;
  // Screen density factor reported by the inline-ad module; 0 when it cannot be read.
  virtual float getDeviceDensity() = 0;
};

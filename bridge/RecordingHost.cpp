// The recording host.
#include "bridge/RecordingHost.h"

void RecordingHost::callStaticVoid(const std::string& method, const std::string& signature,
                                   const std::vector<NativeArg>& args) {
  // A missing method leaves no entry in calls, just as a phone would skip it.
  if (missing.count(method)) return;
  calls.push_back({method, signature, args});
}

bool RecordingHost::callStaticBool(const std::string& method, const std::string& signature,
                                   const std::vector<NativeArg>& args) {
  if (missing.count(method)) return false;
  calls.push_back({method, signature, args});
  // Other methods are recorded too but answer false, and so does isInstalled when its first
  // argument isn't text.
  if (method == "isInstalled" && !args.empty()) {
    if (const auto* id = std::get_if<std::string>(&args[0])) return installed.count(*id) > 0;
  }
  return false;
}

float RecordingHost::getDeviceDensity() {
  // Counted on every query, so a test can tell a cached density from a repeated question.
  ++densityQueries;
  return density;
}

// Returns copies in call order, so the result stays valid while further calls are recorded.
std::vector<RecordingHost::Call> RecordingHost::callsOf(const std::string& method) const {
  std::vector<Call> out;
  for (const auto& c : calls) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

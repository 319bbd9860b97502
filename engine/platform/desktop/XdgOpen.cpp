// Web pages on the desktop: handed to the user's browser by xdg-open.
#include "engine/scene/WebViewOpener.h"

#include "engine/base/Log.h"
#include "engine/scene/WebView.h"

#include <sys/wait.h>

#include <thread>

namespace engine {

bool openOutside(const std::string& url) {
  const int pid = WebView::spawnProcess({"xdg-open", url});
  if (pid < 0) {
    log("web view: could not start xdg-open");
    return false;
  }
  // Reap the launcher when it ends so it leaves no zombie behind; never wait on the main thread.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine

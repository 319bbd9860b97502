// Runs a cpp-httplib server, already bound to a loopback port, in a thread of its own. The
// thread is handed back only once the server is listening: stopping a server whose listening
// loop has not begun yet does nothing, and the loop would then never end.
#pragma once

#include <httplib.h>

#include <thread>

namespace test_support {

inline std::thread listenInBackground(httplib::Server& server) {
  std::thread thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  return thread;
}

}  // namespace test_support

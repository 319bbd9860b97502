// The window a launch shows before a new game starts over a save that could not be read: it says
// so, names the damaged files kept in the data folder and goes on with a new game only when the
// player taps OK. A kept file that still holds a readable dictionary can be put on the clipboard
// as a save code first (导出存档); where the player cannot reach the data folder (the browser:
// the platform hands files over, engine::FileHandoff), the kept files can be downloaded as they
// are, one a tap (下载损坏的文件).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class UnreadableSaveWindow {
 public:
  static constexpr int TAG = 193;
  // Opens the window on `screen` over the files `kept` (their paths); `onNewGame` runs after the
  // player's OK, once the new game is agreed to (DataManager::acceptNewGame).
  static void show(engine::Node* screen, const std::vector<std::string>& kept, std::function<void()> onNewGame);
  // The text of the first kept file that reads as a dictionary; empty when none does.
  static std::string readableText(const std::vector<std::string>& kept);
};

// The save code on the office: the settings window's two buttons and the windows they lead to.
// 导出存档 puts the code of the save on the clipboard and says so; 导入存档 reads a code from
// the clipboard, shows what its save holds and asks to confirm, and on yes keeps the state
// before as a dated copy, makes the code's save the game's and opens the office again as at a
// launch (the time since the code was made credited). A code that cannot be taken is a window
// that says why, and changes nothing. Each of these windows takes the place of the settings
// window at tag 193: windows never stand on one another.
//
//   SaveCodeWindows::addButtons(office, overlay, frame, bgmRowMiddle, seRowMiddle);  // in showSettingWindow
#pragma once

#include "state/SaveCode.h"

#include <string>

class GameScene;

namespace engine {
class Node;
}

class SaveCodeWindows {
 public:
  // The two buttons in the settings window `overlay` (at tag 193 on `office`), right in `frame`,
  // their middles at the heights of the window's two rows.
  static void addButtons(GameScene* office, engine::Node* overlay, engine::Node* frame, float firstRow, float secondRow);

  // A window of a title, a text and OK (which closes it), in place of the window at tag 193.
  static void showMessage(GameScene* office, const std::string& title, const std::string& text);
  // The confirmation of an import: what the code's save holds, yes and no.
  static void showImportConfirm(GameScene* office, const SaveCode::Reading& reading);

 private:
  static void exportSave(GameScene* office, engine::Node* overlay);
  static void importSave(GameScene* office, engine::Node* overlay);
};

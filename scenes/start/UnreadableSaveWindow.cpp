// The window of a save that could not be read.
#include "scenes/start/UnreadableSaveWindow.h"

#include "audio/AudioManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/RegularFile.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/platform/FileHandoff.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "state/DataManager.h"
#include "state/SaveCode.h"

#include <filesystem>
#include <memory>

namespace {

constexpr const char* kTitle = "存档无法读取";
constexpr const char* kLost = "存档文件已损坏，无法读取。\n损坏的文件已保留在数据文件夹中：";
constexpr const char* kGoOn = "点击“OK”开始新的游戏。";
constexpr const char* kCopied = "已将损坏的存档作为存档代码\n复制到剪贴板。";
constexpr const char* kNoClipboard = "无法使用剪贴板。";
constexpr const char* kNotDownloaded = "无法下载这个文件。";

// What the note says once the kept file `index` was downloaded: its name, and whether more follow.
std::string downloadedText(const std::vector<std::string>& kept, std::size_t index) {
  std::string said = "已下载：" + std::filesystem::path(kept[index]).filename().string();
  if (kept.size() < 2) return said;
  if (index + 1 < kept.size()) return said + "\n再点一次，下载下一个文件。";
  return said + "\n" + std::to_string(kept.size()) + " 个文件都已下载。";
}

// The ways to take the damaged files out, side by side in one row whose bottom centre is
// `rowBottom`, their note above it: what a file still holds as a dictionary, carried as a code
// (to read elsewhere, or to keep); and, where the player cannot reach the data folder (the
// browser), the files themselves as they are.
void addWaysOut(engine::Node* overlay, engine::Vec2 rowBottom, const std::vector<std::string>& kept) {
  const std::string text = UnreadableSaveWindow::readableText(kept);
  const bool download = engine::FileHandoff::current() && !kept.empty();
  if (text.empty() && !download) return;
  const float centreX = rowBottom.x, rowY = rowBottom.y;
  auto* note = WindowFrame::text("", 22, 0, engine::TextAlign::Center);
  note->setName("TakeOutNote");
  // A long file name is written smaller rather than past the frame.
  note->setFitWidth(470);
  note->setAnchorPoint(engine::Vec2(0.5f, 0));
  note->setPosition(centreX, rowY + 90);
  overlay->addChild(note);
  std::vector<engine::MenuItemSprite*> buttons;
  if (!text.empty()) {
    if (auto* out = WindowFrame::addButton(
            overlay, "btn_save_export.png", engine::Vec2(0.5f, 0), engine::Vec2(centreX, rowY), [note, text](engine::Ref*) {
              AudioManager::getInstance()->clickSound();
              const std::string code = SaveCode::fromText(text);
              // The answer may come after the window has gone.
              engine::WeakRef<engine::Node> shown(note);
              engine::Clipboard::current().writeText(code, [shown](const engine::Clipboard::Answer& answer) {
                const bool done = answer.status == engine::Clipboard::Status::Done;
                if (!done) engine::log("save code: the clipboard refused the damaged save: %s", answer.reason.c_str());
                if (auto* label = dynamic_cast<engine::Label*>(shown.get())) label->setString(done ? kCopied : kNoClipboard);
              });
            })) {
      out->setName("ExportDamagedBtn");
      buttons.push_back(out);
    }
  }
  if (download) {
    // One file a tap (a browser lets one download through a touch without asking), in the order
    // named, then from the first again.
    auto next = std::make_shared<std::size_t>(0);
    if (auto* down = WindowFrame::addButton(
            overlay, "btn_save_download.png", engine::Vec2(0.5f, 0), engine::Vec2(centreX, rowY),
            [note, kept, next](engine::Ref*) {
              AudioManager::getInstance()->clickSound();
              auto* handoff = engine::FileHandoff::current();
              const std::size_t index = (*next)++ % kept.size();
              note->setString(handoff && handoff->hand(kept[index]) ? downloadedText(kept, index) : kNotDownloaded);
            })) {
      down->setName("DownloadDamagedBtn");
      buttons.push_back(down);
    }
  }
  // The row centred on its point, 16 points between its buttons.
  constexpr float kGap = 16;
  float width = -kGap;
  for (auto* button : buttons) width += button->getContentSize().width + kGap;
  float left = centreX - width / 2;
  for (auto* button : buttons) {
    button->setPositionX(left + button->getContentSize().width / 2);
    left += button->getContentSize().width + kGap;
  }
}

}  // namespace

std::string UnreadableSaveWindow::readableText(const std::vector<std::string>& kept) {
  for (const std::string& path : kept) {
    // Only a file is read: a FIFO kept aside would never answer.
    if (!engine::RegularFile::isRegular(path)) continue;
    const auto root = engine::Plist::readFile(path);
    if (!root || !root->isDictionary()) continue;
    if (auto text = engine::FileUtils::getInstance().getContents(path)) return *text;
  }
  return {};
}

void UnreadableSaveWindow::show(engine::Node* screen, const std::vector<std::string>& kept,
                                std::function<void()> onNewGame) {
  auto* director = engine::Director::getInstance();
  engine::Node* frame = nullptr;
  ModalLayer* overlay = WindowFrame::openWindow(screen, TAG, {director->getVisibleOrigin(), director->getVisibleSize()},
                                                engine::Size(560, 680), 0, &frame);
  overlay->setName("UnreadableSave");
  const float centreX = frame->getPositionX();
  float y = WindowFrame::addHeading(overlay, frame, kTitle, 32, 20) - 24;

  auto* lost = WindowFrame::text(kLost, 26, 470, engine::TextAlign::Left);
  lost->setAnchorPoint(engine::Vec2(0, 1));
  lost->setPosition(WindowFrame::left(frame) + 45, y);
  overlay->addChild(lost);
  y = lost->getBoundingBox().getMinY() - 12;

  std::string names;
  for (const std::string& path : kept) {
    if (!names.empty()) names += '\n';
    names += std::filesystem::path(path).filename().string();
  }
  auto* files = WindowFrame::text(names, 22, 470, engine::TextAlign::Left);
  files->setName("KeptFiles");
  files->setAnchorPoint(engine::Vec2(0, 1));
  files->setPosition(WindowFrame::left(frame) + 45, y);
  // Long names are written smaller rather than past the frame.
  files->setFitWidth(470);
  overlay->addChild(files);
  y = files->getBoundingBox().getMinY() - 20;

  auto* goOn = WindowFrame::text(kGoOn, 26, 470, engine::TextAlign::Center);
  goOn->setName("NewGameText");
  goOn->setAnchorPoint(engine::Vec2(0.5f, 1));
  goOn->setPosition(centreX, y);
  overlay->addChild(goOn);

  const float bottom = WindowFrame::bottom(frame) + 30;
  if (auto* ok = WindowFrame::addButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0), engine::Vec2(centreX, bottom),
                                        [screen, onNewGame](engine::Ref*) {
                                          AudioManager::getInstance()->clickSound();
                                          DataManager::getInstance()->acceptNewGame();
                                          screen->removeChildByTag(TAG);
                                          if (onNewGame) onNewGame();
                                        }))
    ok->setName("NewGameBtn");

  addWaysOut(overlay, engine::Vec2(centreX, bottom + 100), kept);
}

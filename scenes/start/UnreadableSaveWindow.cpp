// The window of a save that could not be read.
#include "scenes/start/UnreadableSaveWindow.h"

#include "audio/AudioManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/RegularFile.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "state/DataManager.h"
#include "state/SaveCode.h"

#include <filesystem>

namespace {

constexpr const char* kTitle = "存档无法读取";
constexpr const char* kLost = "存档文件已损坏，无法读取。\n损坏的文件已保留在数据文件夹中：";
constexpr const char* kGoOn = "点击“OK”开始新的游戏。";
constexpr const char* kCopied = "已将损坏的存档作为存档代码\n复制到剪贴板。";
constexpr const char* kNoClipboard = "无法使用剪贴板。";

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

  const std::string text = readableText(kept);
  if (text.empty()) return;
  // What a damaged file still holds, carried as a code (to read elsewhere, or to keep).
  auto* note = WindowFrame::text("", 22, 470, engine::TextAlign::Center);
  note->setName("ExportNote");
  note->setPosition(centreX, bottom + 190);
  overlay->addChild(note);
  if (auto* out = WindowFrame::addButton(
          overlay, "btn_save_export.png", engine::Vec2(0.5f, 0), engine::Vec2(centreX, bottom + 100),
          [note, text](engine::Ref*) {
            AudioManager::getInstance()->clickSound();
            const std::string code = SaveCode::fromText(text);
            // The answer may come after the window has gone.
            engine::WeakRef<engine::Node> shown(note);
            engine::Clipboard::current().writeText(code, [shown](const engine::Clipboard::Answer& answer) {
              const bool done = answer.status == engine::Clipboard::Status::Done;
              if (!done) engine::log("save code: the clipboard refused the damaged save: %s", answer.reason.c_str());
              if (auto* label = dynamic_cast<engine::Label*>(shown.get())) label->setString(done ? kCopied : kNoClipboard);
            });
          }))
    out->setName("ExportDamagedBtn");
}

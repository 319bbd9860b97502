// The settings window's save-code buttons and the windows of an export and an import.
#include "scenes/main/SaveCodeWindows.h"

#include "audio/AudioManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "scenes/main/GameScene.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "state/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kExportTitle = "导出存档";
constexpr const char* kImportTitle = "导入存档";
constexpr const char* kExported = "存档代码已复制到剪贴板。\n请粘贴到安全的地方保存。\n在其他设备上点“导入存档”继续玩。";
constexpr const char* kNoClipboard = "无法使用剪贴板。\n请允许游戏使用剪贴板后再试。";
constexpr const char* kNotTaken = "无法导入存档。\n当前的存档没有改变。";
constexpr const char* kAsk = "当前的存档将另存为备份，\n然后读取这个存档。\n确定要导入吗？";

// A new window at tag 193 of `office` in place of the window there, with a frame of `size`
// centred on the visible area.
engine::Node* openInPlace(GameScene* office, engine::Node*& overlay, engine::Size size) {
  // The old window goes first, so that the tag names one child at a time. A caller's pointer to
  // the previous overlay must not be used after this.
  office->removeChildByTag(GameScene::WINDOW_TAG);
  auto* director = engine::Director::getInstance();
  engine::Node* frame = nullptr;
  // Two nodes come back: the whole window through `overlay`, which takes the children, and its
  // frame as the return value, which callers use to measure positions.
  overlay = WindowFrame::openWindow(office, GameScene::WINDOW_TAG,
                                    {director->getVisibleOrigin(), director->getVisibleSize()}, size, 0, &frame);
  return frame;
}

// Whether the window that asked the clipboard is still the open one: an answer is shown only
// over it (`office` is read only while the window, its child, lives).
bool stillAsking(GameScene* office, const engine::WeakRef<engine::Node>& asking) {
  // The weak reference gives null once the window is gone, and that is tested before `office` is
  // touched. The tag lookup then has to find the very same node, so a newer window at that tag
  // does not pass for the one that asked.
  engine::Node* window = asking.get();
  if (window && office->getChildByTag(GameScene::WINDOW_TAG) == window) return true;
  engine::log("save code: the clipboard answered after its window was closed");
  return false;
}

// Digits as the header writes them, with the unit straight after the number.
std::string count(std::uint64_t n, const char* unit) { return HeaderLayer::numberFormat(Money{n}) + unit; }

// The local time as year, month, day, hour and minute. The fields of std::tm count years from 1900
// and months from 0, so tm_year 124 and tm_mon 0 print as "2024-01".
std::string localMinute(std::int64_t time) {
  const std::tm t = engine::Clock::localTime(time);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  return text;
}

}  // namespace

void SaveCodeWindows::addButtons(GameScene* office, engine::Node* overlay, engine::Node* frame, float firstRow,
                                 float secondRow) {
  // Both buttons are anchored at their right edge, so x is where they end: 40 inside the frame's
  // right side, whatever their widths.
  const float x = WindowFrame::right(frame) - 40;
  if (auto* out = WindowFrame::addButton(overlay, "btn_save_export.png", engine::Vec2(1, 0.5f), engine::Vec2(x, firstRow),
                                         [office, overlay](engine::Ref*) { exportSave(office, overlay); }))
    out->setName("SaveExportBtn");
  if (auto* in = WindowFrame::addButton(overlay, "btn_save_import.png", engine::Vec2(1, 0.5f), engine::Vec2(x, secondRow),
                                        [office, overlay](engine::Ref*) { importSave(office, overlay); }))
    in->setName("SaveImportBtn");
}

// Makes the code from the current state and hands it to the clipboard. The answer comes through a
// callback, which replaces the settings window by a message of success or failure.
void SaveCodeWindows::exportSave(GameScene* office, engine::Node* overlay) {
  AudioManager::getInstance()->clickSound();
  if (overlay->getName() == "Waiting") return;  // the clipboard has not answered the last tap yet
  // The mark lives in the overlay's name, so it disappears with the window. Nothing clears it
  // here, because either answer replaces the window, and a reopened one starts without it.
  overlay->setName("Waiting");
  const std::string code = SaveCode::make(*DataManager::getInstance());
  engine::log("save code: %zu characters to the clipboard", code.size());
  // The callback holds the window weakly: the player may close it before the answer comes, and the
  // request must not keep it alive.
  engine::WeakRef<engine::Node> asking(overlay);
  engine::Clipboard::current().writeText(code, [office, asking](const engine::Clipboard::Answer& answer) {
    if (!stillAsking(office, asking)) return;
    // Only Done counts as success; any other status shows the clipboard message with the error
    // sound.
    if (answer.status == engine::Clipboard::Status::Done) {
      showMessage(office, kExportTitle, kExported);
    } else {
      engine::log("save code: the clipboard refused it: %s", answer.reason.c_str());
      AudioManager::getInstance()->playSound("se/error.wav");
      showMessage(office, kExportTitle, kNoClipboard);
    }
  });
}

// Reads the clipboard, decodes the text and ends in one of three windows: clipboard refused, code
// not accepted, or the confirmation. The game's own save is not replaced here; that waits for the
// yes button.
void SaveCodeWindows::importSave(GameScene* office, engine::Node* overlay) {
  AudioManager::getInstance()->clickSound();
  // Export and import mark the same overlay, so while one waits for the clipboard a tap on the
  // other gives only the click sound.
  if (overlay->getName() == "Waiting") return;
  overlay->setName("Waiting");
  engine::WeakRef<engine::Node> asking(overlay);
  engine::Clipboard::current().readText([office, asking](const engine::Clipboard::Answer& answer) {
    if (!stillAsking(office, asking)) return;
    // Only Refused stops here. Text from any other status, even an empty one, goes on to
    // SaveCode::read, whose verdict picks the message.
    if (answer.status == engine::Clipboard::Status::Refused) {
      engine::log("save code: the clipboard cannot be read: %s", answer.reason.c_str());
      AudioManager::getInstance()->playSound("se/error.wav");
      showMessage(office, kImportTitle, kNoClipboard);
      return;
    }
    const SaveCode::Reading reading = SaveCode::read(answer.text);
    if (reading.problem != SaveCode::Problem::None) {
      engine::log("save code: refused: %s", reading.reason.c_str());
      AudioManager::getInstance()->playSound("se/error.wav");
      showMessage(office, kImportTitle, SaveCode::message(reading.problem));
      return;
    }
    // Reached only with Problem::None; the confirmation reads the decoded state without testing it
    // again.
    showImportConfirm(office, reading);
  });
}

void SaveCodeWindows::showMessage(GameScene* office, const std::string& title, const std::string& text) {
  engine::Node* overlay = nullptr;
  engine::Node* frame = openInPlace(office, overlay, engine::Size(530, 420));
  const float below = WindowFrame::addHeading(overlay, frame, title, 32, 20);
  // The top of the OK button: it stands 30 above the frame's bottom and is reckoned 86 tall. With
  // the bottom at 100 this gives 216, and if the heading ends at 400 the text is centred at 308.
  const float buttonTop = WindowFrame::bottom(frame) + 30 + 86;
  auto* message = WindowFrame::text(text, 26, 450, engine::TextAlign::Center);
  message->setName("SaveMessage");
  message->setPosition(frame->getPositionX(), (below + buttonTop) / 2);
  overlay->addChild(message);
  if (auto* ok = WindowFrame::addDefaultButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0),
                                        engine::Vec2(frame->getPositionX(), WindowFrame::bottom(frame) + 30),
                                        [office](engine::Ref*) {
                                          AudioManager::getInstance()->clickSound();
                                          office->removeChildByTag(GameScene::WINDOW_TAG);
                                        }))
    ok->setName("OkBtn");
}

// `reading` must hold a decoded state, since it is dereferenced at once. The figures shown come
// from that state, not from the running game.
void SaveCodeWindows::showImportConfirm(GameScene* office, const SaveCode::Reading& reading) {
  const DataManager& save = *reading.state;
  engine::Node* overlay = nullptr;
  engine::Node* frame = openInPlace(office, overlay, engine::Size(530, 680));
  float y = WindowFrame::addHeading(overlay, frame, kImportTitle, 32, 20) - 20;
  const struct {
    const char* caption;
    std::string value;
    const char* name;
  } rows[] = {
      {"所持金", HeaderLayer::numberFormat(save.getCurrentMoney()) + "円", "SaveMoney"},
      {"点击次数", count(save.getTotalTaped(), "回"), "SaveTaps"},
      {"债务者", count(static_cast<std::uint64_t>(save.getAreaUnlockNum()), "人"), "SaveDebtors"},
      {"奖牌", std::to_string(save.getAchivementNum()) + "/25", "SaveMedals"},
      {"保存时间", localMinute(save.getEndTime()), "SaveTime"},
  };
  // Rows go down in steps of 48, so after the five of them y is 240 lower, one step below the last
  // row.
  for (const auto& row : rows) {
    WindowFrame::addRow(overlay, frame, row.caption, row.value, y, 60, 30, 28)->setName(row.name);
    y -= 48;
  }

  const float centreX = frame->getPositionX();
  const float bottom = WindowFrame::bottom(frame);
  auto* ask = WindowFrame::text(kAsk, 26, 450, engine::TextAlign::Center);
  ask->setName("SaveAsk");
  // Halfway between 20 below y and the top of the buttons. With y at 400 and the bottom at 100
  // that is (380 + 216) / 2 = 298.
  ask->setPosition(centreX, (y - 20 + bottom + 30 + 86) / 2);
  overlay->addChild(ask);

  // The button's callback runs long after this function returns, when `reading` may be gone, so it
  // captures its own copy of the text.
  const std::string text = reading.text;
  // Yes ends 5 left of the centre and No begins 5 right of it, which leaves a gap of 10 between
  // them.
  if (auto* yes = WindowFrame::addButton(overlay, "yes_btn.png", engine::Vec2(1, 0), engine::Vec2(centreX - 5, bottom + 30),
                                         [office, text](engine::Ref*) {
                                           AudioManager::getInstance()->clickSound();
                                           std::string kept, problem;
                                           // The save is replaced from the code's text, not from
                                           // the state shown above. On failure the office scene
                                           // stays and a message takes this window's place.
                                           if (!DataManager::getInstance()->replaceSave(text, &kept, &problem)) {
                                             AudioManager::getInstance()->playSound("se/error.wav");
                                             showMessage(office, kImportTitle, kNotTaken);
                                             return;
                                           }
                                           // The office of the save brought in, built afresh.
                                           engine::Director::getInstance()->replaceScene(GameScene::createScene());
                                         }))
    yes->setName("YesBtn");
  if (auto* no = WindowFrame::addDefaultButton(overlay, "no_btn.png", engine::Vec2(0, 0), engine::Vec2(centreX + 5, bottom + 30),
                                        [office](engine::Ref*) {
                                          AudioManager::getInstance()->clickSound();
                                          office->removeChildByTag(GameScene::WINDOW_TAG);
                                        }))
    no->setName("NoBtn");
}

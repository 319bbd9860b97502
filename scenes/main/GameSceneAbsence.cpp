// The report of a time away: when the player is in the office again after at least five minutes
// with the game closed, a window tells what the debtors paid meanwhile and what the intruders
// took. It waits for the windows, stories and door events before it and goes before a login
// bonus due at the same entry, which waits for it in turn.
#include "audio/AudioManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "scenes/common/TouchGuard.h"
#include "scenes/common/ExitWindow.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <string>
#include <vector>

namespace {

constexpr float kWidth = 570;
constexpr float kMargin = 50;  // from the frame's sides to the rows
constexpr float kRowStep = 48;
constexpr float kTextSize = 28;

std::string yen(Money amount) { return HeaderLayer::numberFormat(amount) + "円"; }
std::string times(std::int64_t n) { return std::to_string(n) + "回"; }

// "8小时12分", "1天5分", "5分": the days, hours and minutes that are not 0.
std::string duration(std::int64_t seconds) {
  const std::int64_t minutes = seconds / 60 % 60;
  const std::int64_t hours = seconds / 3600 % 24;
  const std::int64_t days = seconds / 86400;
  std::string text;
  if (days > 0) text += std::to_string(days) + "天";
  if (hours > 0) text += std::to_string(hours) + "小时";
  if (minutes > 0 || text.empty()) text += std::to_string(minutes) + "分";
  return text;
}

struct Row {
  std::string caption, value;
};

// The report's rows, top to bottom; a row with nothing to tell is left out.
std::vector<Row> reportRows(const AbsenceReport& r) {
  std::vector<Row> rows = {{"离开了", duration(r.away)}, {"回收了", yen(r.income)}};
  if (r.boostIncome > 0) rows.push_back({"　其中加速", yen(r.boostIncome)});
  if (r.visits > 0) {
    rows.push_back({"凶恶犯来了", times(r.visits)});
    rows.push_back({"被夺走", yen(r.taken)});
  }
  if (r.fullGuards > 0) rows.push_back({"警备员挡住了", times(r.fullGuards)});
  if (r.halfGuards > 0) rows.push_back({"警备奴隶挡住了一半", times(r.halfGuards)});
  if (r.blocked > 0) rows.push_back({"保住了", yen(r.blocked)});
  if (r.credited != r.income) rows.push_back({"实际到手", yen(r.credited)});
  return rows;
}

}  // namespace

void GameScene::showAbsenceWindow() {
  const AbsenceReport& report = dataManager->getAbsenceReport();
  // Told once; a short absence, or one that ends in the tutorial, is not told at all.
  if (report.pending && (!dataManager->isTutorialDone() || report.away < AbsenceReport::TOLD_FROM))
    dataManager->clearAbsenceReport();
  if (!report.pending && waitingBonusKind < 0) return;
  if (getChildByTag(WINDOW_TAG) || getChildByTag(SCENARIO_TAG) || getChildByTag(SHUTTER_TAG) ||
      getChildByTag(ExitWindow::TAG) || dataManager->getShutterFlg())
    return;
  if (!report.pending) {
    const int kind = waitingBonusKind;
    waitingBonusKind = -1;
    showLoginBonusWindow(kind);
    return;
  }

  const std::vector<Row> rows = reportRows(report);
  dataManager->clearAbsenceReport();
  engine::Node* frame = nullptr;
  engine::Node* overlay = WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize},
                                                  engine::Size(kWidth, 250 + kRowStep * static_cast<float>(rows.size())),
                                                  20, &frame);
  TouchGuard::holdBack(overlay);  // it opens by itself, maybe under a tapping finger
  const float centreX = frame->getPositionX();

  float y = WindowFrame::addHeading(overlay, frame, "你不在的时候", 26, 10) - 20;
  for (const Row& row : rows) {
    WindowFrame::addRow(overlay, frame, row.caption, row.value, y, kMargin, kTextSize, kTextSize);
    y -= kRowStep;
  }

  auto* ok = WindowFrame::addDefaultButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0),
                                    engine::Vec2(centreX, WindowFrame::bottom(frame) + 30), [this](engine::Ref*) {
                                      audioManager->playSound("se/click.mp3");
                                      removeChildByTag(WINDOW_TAG);
                                      showAbsenceWindow();  // the login bonus waiting behind it
                                    });
  ok->setName("OkBtn");
}

bool GameScene::waitForWindow(int bonusKind) {
  if (!getChildByTag(WINDOW_TAG)) return false;
  waitingBonusKind = bonusKind;
  return true;
}

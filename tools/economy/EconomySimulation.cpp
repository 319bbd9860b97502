// The simulated player: sessions, taps, the header's income, doors, intruders, the shop and the
// nights in between, all on the game's state object.
#include "tools/economy/EconomySimulation.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "state/DataManager.h"
#include "state/LoginBonus.h"

#include <cmath>
#include <filesystem>

namespace {
constexpr double SAMPLE_EVERY = 60.0;  // seconds of play between two samples
}  // namespace

EconomySimulation::EconomySimulation(PlayerProfile player, std::string dataDir)
    : player_(player),
      dataDir_(std::move(dataDir)),
      clock_(std::make_shared<engine::ManualClock>(player.start)),
      dm_(*DataManager::getInstance()),
      policy_(player.tapsPerSecond),
      dt_(1.0 / player.tapsPerSecond) {}

EconomySimulation::~EconomySimulation() = default;

void EconomySimulation::run(const std::function<void(int, int)>& progress) {
  auto& files = engine::FileUtils::getInstance();
  // The folder set before is put back afterwards; a default one stays a default, never created.
  const std::string writable = files.isWritablePathSet() ? files.getWritablePath() : std::string();
  DataManager::waitForSaves();  // the game's saves go to the folder they were made for
  files.setWritablePath(dataDir_);
  std::error_code ec;
  std::filesystem::remove(DataManager::getSavePath(), ec);
  std::filesystem::remove(DataManager::getBackupPath(), ec);
  engine::Clock::setCurrent(clock_);
  engine::Random::instance().seed(player_.seed);
  dm_ = DataManager();  // a new game
  leaving_ = {};

  const double first = player_.sessionStart(0, 0);
  for (int day = 0; day < player_.days; ++day) {
    for (int s = 0; s < player_.sessionsPerDay; ++s) {
      const double start = player_.sessionStart(day, s);
      clock_->set(player_.start + static_cast<std::int64_t>(std::floor(start)));
      clock_->advance(start - std::floor(start));
      calendar_ = start - first;
      playSession(player_.sessionMinutes * 60.0);
    }
    if (progress) progress(day + 1, player_.days);
  }

  DataManager::waitForSaves();
  engine::Clock::setCurrent(nullptr);
  files.setWritablePath(writable);
}

// ---------------------------------------------------------------------------------------------
// Sessions

void EconomySimulation::playSession(double seconds) {
  ++totals_.sessions;
  coldStart();
  enterMainScene();
  replan();
  noteMilestones();
  sample();
  buyInMainScene();  // what the night's credit pays for is bought at once
  const double end = play_ + seconds;
  while (play_ + 1e-9 < end) {
    if (!dm_.isTutorialDone()) tutorialStep();
    if (dm_.isTutorialDone() && DataManager::isShutterIntervalOver(shutterTimer_)) {
      doorEvent();
    } else if (shopDue()) {
      visitShop();
    } else {
      advance(dt_);
      tapPhone();
      buyInMainScene();
    }
    noteMilestones();
    if (play_ >= nextSample_) sample();
  }
  leaveGame();
}

void EconomySimulation::coldStart() {
  dm_ = DataManager();  // the process starts afresh: nothing but the save file is left
  dm_.load();
  if (dm_.getEndTime() == 0) return;  // a new game: never saved
  OfflineRecord r = leaving_;
  r.returnedAt = calendar_;
  r.balanceLoaded = dm_.getCurrentMoney();
  sample();  // the balance stood still while the game was closed
  const Money stolenBefore = dm_.getImpedimentTotalMoney();
  dm_.addSleepMoney();
  r.balanceAfter = dm_.getCurrentMoney();
  r.stolen = dm_.getImpedimentTotalMoney() - stolenBefore;
  totals_.fromOffline += static_cast<double>(r.balanceAfter - r.balanceLoaded);
  totals_.stolenOffline += static_cast<double>(r.stolen);
  offline_.push_back(r);
  changed_ = true;
  if (offlineObserver_) offlineObserver_(r);
}

void EconomySimulation::leaveGame() {
  recordSceneMedals();
  noteMilestones();
  sample();
  dm_.save();  // entering the background
  leaving_ = {};
  leaving_.leftAt = calendar_;
  leaving_.balanceAtLeave = dm_.getCurrentMoney();
}

void EconomySimulation::enterMainScene() {
  tapCount_ = 0;
  savedTapCount_ = 0;
  shutterTimer_ = 0.0;
  mobCheckTimer_ = 0.0;
  intruderOnScreen_ = false;
  newHeader();
  LoginBonus* bonus = LoginBonus::getInstance();
  if (dm_.isTutorialDone() && bonus->isLoginBonus(dm_.getLastLoginBonusTime())) {
    bonus->addItem(dm_);
    ++totals_.loginBonuses;
  }
}

void EconomySimulation::newHeader() {
  incomeCarry_ = 0.0;
  feverTick_ = 0.0;
  miniFeverTick_ = 0.0;
}

// One step of play: the header bar's income and boost countdown, the main scene's door clock and
// its once-a-second intruder check.
void EconomySimulation::advance(double dt) {
  clock_->advance(dt);
  calendar_ += dt;
  play_ += dt;
  if (!dm_.getShutterFlg()) {
    totals_.fromDebtorsInPlay += static_cast<double>(dm_.addIncomeMoney(dt, incomeCarry_));
    headerMedals();
  }
  countDownBoost(dt, dm_.getFeverTimeFlg(), feverTick_, &DataManager::decFeverTime);
  countDownBoost(dt, dm_.getMiniFeverTimeFlg(), miniFeverTick_, &DataManager::decMiniFeverTime);
  if (dm_.isShutterTimerRunning()) shutterTimer_ += dt;
  if (dm_.isTutorialDone()) {
    mobCheckTimer_ += dt;
    if (mobCheckTimer_ >= 1.0) {
      intruderCheck();
      mobCheckTimer_ -= std::floor(mobCheckTimer_);
    }
  }
}

// The header bar's countdown of a running boost, in whole seconds as they elapse.
void EconomySimulation::countDownBoost(double dt, bool running, double& tick, void (DataManager::*dec)(int)) {
  if (!running) return;
  tick += dt;
  if (tick < 1.0) return;
  const int n = static_cast<int>(std::floor(tick));
  (dm_.*dec)(n);
  tick -= n;
}

void EconomySimulation::credit(Money amount, double& total) {
  dm_.addCurrentMoney(amount);
  total += static_cast<double>(amount);
}

// ---------------------------------------------------------------------------------------------
// Taps and combos

void EconomySimulation::tapPhone() {
  if (DataManager::isComboOver(tapCount_, play_ - lastComboAt_)) tapCount_ = 0;  // the combo ended meanwhile
  constantTap();
  const Money amount = dm_.getTapMoney(tapCount_);
  noteMedal(dm_.setTapMoneyAchivement(amount));
  credit(amount, totals_.fromTaps);
  dm_.addTotalTaped();
  if (dm_.isTutorialTapStepDone()) completeTutorialStep();
  if (tapLevelWaiting_ && dm_.getTotalTaped() >= static_cast<std::uint64_t>(dm_.getTapUnlockTapNum())) replan();
}

// The combo counter: one more tap in the combo, whose end is armed again 1 s ahead.
void EconomySimulation::constantTap() {
  ++tapCount_;
  lastComboAt_ = play_;
  noteMedal(dm_.setComboAchivement(tapCount_));
}

// ---------------------------------------------------------------------------------------------
// The tutorial, step by step; steps that wait only for a window or a story pass at once.

void EconomySimulation::tutorialStep() {
  for (;;) {
    switch (dm_.getTutorialState()) {
      case DataManager::TUTORIAL_TAP_STATE:  // completed by the tap
        return;
      case DataManager::TUTORIAL_FIRST_UNLOCK_STATE:
      case DataManager::TUTORIAL_SECOND_UNLOCK_STATE: {
        const int area = dm_.getTutorialUnlockArea();
        if (!purchase({PurchasePolicy::Kind::Unlock, area, 1, dm_.getAreaUnlockPoint(area)})) return;
        completeTutorialStep();
        break;
      }
      case DataManager::TUTORIAL_INTRUDER_STATE:  // the player has to drive him off
        dm_.initImpedimentTime();
        intruderOnScreen_ = true;
        defeatIntruder();
        completeTutorialStep();
        break;
      case DataManager::TUTORIAL_SHUTTER_STATE:  // the door event completes the step whatever its outcome
        doorEvent();
        break;
      case DataManager::TUTORIAL_REWARD_STATE:
        credit(DataManager::TUTORIAL_REWARD_MONEY, totals_.fromTutorial);
        completeTutorialStep();
        break;
      case DataManager::TUTORIAL_LOGIN_BONUS_STATE:
        LoginBonus::getInstance()->addItem(dm_);
        ++totals_.loginBonuses;
        completeTutorialStep();
        break;
      default:
        if (dm_.isTutorialDone()) {
          replan();
          return;
        }
        completeTutorialStep();  // a story or a message window with its OK button
        break;
    }
  }
}

void EconomySimulation::completeTutorialStep() {
  dm_.addTutorialState();
  dm_.setTutorialFlg(false);
  changed_ = true;
  noteMilestones();
}

// ---------------------------------------------------------------------------------------------
// Door events

void EconomySimulation::doorEvent() {
  ++totals_.doorEvents;
  dm_.setShutterFlg(true);
  shutterTimer_ = 0.0;
  savedTapCount_ = tapCount_;
  // The door's taps at the player's pace must come before the door has held.
  const bool win = engine::Random::instance().fraction() < player_.doorShare &&
                   !DataManager::isShutterTimeOver(DataManager::SHUTTER_TAP_GOAL * dt_);
  if (win) {
    for (int taps = 0; !DataManager::isShutterBroken(taps); ++taps) advance(dt_);
    dm_.setShutterClear(true);
    dm_.addShutterSuccessNum();
  } else {
    for (double elapsed = 0.0; !DataManager::isShutterTimeOver(elapsed); elapsed += dt_) advance(dt_);
  }
  advance(0.1);  // the door slides away before the flag is cleared
  dm_.setShutterFlg(false);
  if (DataManager::isComboOver(tapCount_, play_ - lastComboAt_)) tapCount_ = 0;  // the combo ended under the door

  if (dm_.getShutterClear()) {
    ++totals_.doorsBroken;
    credit(dm_.getShutterMoney(), totals_.fromDoors);
    tapCount_ = DataManager::getComboAfterShutter(savedTapCount_);  // the combo comes back as it was
    savedTapCount_ = 0;
    constantTap();
  }
  dm_.setShutterClear(false);
  noteMedal(dm_.setShutterAchivement());
  if (dm_.isTutorialShutterStep()) completeTutorialStep();
  changed_ = true;
}

// ---------------------------------------------------------------------------------------------
// Intruders

void EconomySimulation::intruderCheck() {
  if (dm_.isImpediment() || dm_.getImpedimentState() == 1) showIntruder();
  if (dm_.isImpedimentStayOver(clock_->now()) && dm_.getImpedimentState() == 1) {
    if (!intruderOnScreen_) return;
    const Money before = dm_.getCurrentMoney();
    dm_.exitImpediment();  // he leaves with two hours of income
    totals_.stolenInPlay += static_cast<double>(before - dm_.getCurrentMoney());
    ++totals_.intrudersStealingInPlay;
    intruderOnScreen_ = false;
    changed_ = true;
  } else if (intruderOnScreen_ && player_.driveOffIntruders && !dm_.getShutterFlg()) {
    defeatIntruder();
  }
}

void EconomySimulation::showIntruder() {
  if (intruderOnScreen_) return;
  dm_.setImpedimentArrival(clock_->now());
  intruderOnScreen_ = true;
}

void EconomySimulation::defeatIntruder() {
  totals_.fromIntruders += static_cast<double>(dm_.crushImpediment());
  ++totals_.intrudersDrivenOff;
  intruderOnScreen_ = false;
  changed_ = true;
}

// ---------------------------------------------------------------------------------------------
// The shop and purchases

bool EconomySimulation::shopDue() const {
  if (!dm_.isTutorialDone()) return false;  // the footer's buttons are disabled
  if (plan_ && plan_->inShop() && dm_.getCurrentMoney() >= plan_->price) return true;
  if (player_.useBoosts && ((dm_.getFeverItem() > 0 && !dm_.getFeverTimeFlg()) ||
                            (dm_.getMiniFeverItem() > 0 && !dm_.getMiniFeverTimeFlg())))
    return true;
  if (player_.useGuards && ((dm_.getDefenceItem() > 0 && dm_.getDefenceItemState() == 0) ||
                            (dm_.getMiniDefenceItem() > 0 && dm_.getMiniDefenceItemState() == 0)))
    return true;
  return false;
}

void EconomySimulation::visitShop() {
  ++totals_.shopVisits;
  newHeader();  // the shop has a header bar of its own
  useItems();
  while (plan_ && plan_->inShop() && purchase(*plan_)) {
  }
  enterMainScene();  // back in the office: a new main scene
}

void EconomySimulation::useItems() {
  if (player_.useBoosts) {
    if (dm_.getFeverItem() > 0 && !dm_.getFeverTimeFlg()) {
      dm_.decFeverItem();
      dm_.setFeverTime();
      dm_.setFeverTimeFlg(true);
      ++totals_.boostsUsed;
    }
    if (dm_.getMiniFeverItem() > 0 && !dm_.getMiniFeverTimeFlg()) {
      dm_.decMiniFeverItem();
      dm_.setMiniFeverTime();
      dm_.setMiniFeverTimeFlg(true);
      ++totals_.boostsUsed;
    }
  }
  if (player_.useGuards) {
    if (dm_.getDefenceItem() > 0 && dm_.getDefenceItemState() == 0) {
      dm_.decDefenceItem();
      dm_.setDefenceState(1);
      ++totals_.guardsArmed;
    }
    if (dm_.getMiniDefenceItem() > 0 && dm_.getMiniDefenceItemState() == 0) {
      dm_.decMiniDefenceItem();
      dm_.setMiniDefenceState(1);
      ++totals_.guardsArmed;
    }
  }
}

void EconomySimulation::buyInMainScene() {
  if (!dm_.isTutorialDone()) return;  // the lend buttons wait for the tutorial
  while (plan_ && !plan_->inShop() && purchase(*plan_)) {
  }
}

bool EconomySimulation::purchase(const PurchasePolicy::Purchase& p) {
  PurchaseRecord r;
  r.calendarSeconds = calendar_;
  r.playSeconds = play_;
  r.purchase = p;
  r.moneyBefore = dm_.getCurrentMoney();
  r.unlockedBefore = dm_.getAreaUnlock(p.area) == 1;
  r.loansBefore = dm_.getAreaNum(p.area);
  r.levelHeldBefore = p.kind == PurchasePolicy::Kind::OfficeLevel && dm_.isGetAreaUnlockLv(p.area, p.level);
  r.tapLvBefore = dm_.getTapLv();
  r.tapsBefore = dm_.getTotalTaped();
  if (!PurchasePolicy::buy(dm_, p)) return false;
  r.moneyAfter = dm_.getCurrentMoney();
  totals_.spent += static_cast<double>(r.moneyBefore - r.moneyAfter);
  purchases_.push_back(r);
  changed_ = true;
  noteMilestones();
  replan();
  return true;
}

void EconomySimulation::replan() {
  plan_ = policy_.choose(dm_);
  tapLevelWaiting_ = dm_.getTapLv() <= 4 && dm_.getTotalTaped() < static_cast<std::uint64_t>(dm_.getTapUnlockTapNum());
}

// ---------------------------------------------------------------------------------------------
// Medals and the record of the run

// What a medal rule's award returned: 1 for a new medal, which the milestones note.
void EconomySimulation::noteMedal(int result) {
  if (result) changed_ = true;
}

// The header bar's money medals, tested every time it shows the balance.
void EconomySimulation::headerMedals() { noteMedal(dm_.setMoneyAchivement()); }

// The medal-count medals of the record screen, which the player opens before closing the game.
void EconomySimulation::recordSceneMedals() { noteMedal(dm_.setCollectionAchivement()); }

void EconomySimulation::noteMilestones() {
  if (!changed_ && dm_.getCurrentMoney() < tracker_.nextBalance()) return;
  tracker_.update(dm_, play_, calendar_);
  changed_ = false;
}

void EconomySimulation::sample() {
  DataManager plain = dm_;
  plain.setFeverTimeFlg(false);
  plain.setMiniFeverTimeFlg(false);
  samples_.push_back({calendar_, play_, dm_.getCurrentMoney(), plain.getTotalPointSecond(),
                      player_.tapsPerSecond * plain.getTapPoint()});
  nextSample_ = play_ + SAMPLE_EVERY;
}

// A simulated player of the game, day after day, on the game's own state object and a manual
// clock: the game is opened for each session (a cold start: load, then the offline credit of
// addSleepMoney), played at the player's pace and closed again (save). Everything that moves money
// goes through DataManager's operations, and so do the rules of play the screens call: what a tap
// (getTapMoney), a broken door (getShutterMoney) and an intruder driven off
// (getImpedimentCrushMoney) pay, the header bar's income (addIncomeMoney), when an intruder comes
// and goes, when the tutorial is over, when the door clock runs and brings a door event
// (isShutterTimerRunning, isShutterIntervalOver), what breaks a door or lets it hold
// (isShutterBroken, isShutterTimeOver), the combo a broken door gives back, when a combo ends
// (isComboOver), the tutorial's steps (the TUTORIAL_*_STATE names), which debtor each of its
// lending steps asks for (getTutorialUnlockArea), its tapping step and reward, and the medals
// each count earns (setComboAchivement and the others). What the screens decide themselves is done
// here the way they do it:
//   - the header bar credits the income of the elapsed time except during a door event, and
//     counts the boosts down in whole seconds;
//   - a door event is broken at the player's pace or fails, and stops the income meanwhile;
//   - an intruder is checked for once a second; driven off at once (crushImpediment), or left
//     alone to take his theft when his stay is over (exitImpediment);
//   - the tutorial (first session): 15 taps, debtor 1 unlocked, its intruder driven off, debtor 2
//     unlocked, its door event, a reward of 2000 yen and the first login bonus;
//   - the login bonus at every entry into the main scene after the tutorial;
//   - boost and guard items used in the shop, and the medals checked where each screen checks them.
// Leaving the main scene (for the shop) starts a new main scene, so the combo and the door clock
// start again from 0. Stories are skipped at once. The share and review rewards are not taken.
// The screens' saves during play change nothing in memory and are left out; the game is saved
// when a session ends and loaded when the next begins.
//
// The simulation works on DataManager::getInstance() (the login bonus works on that object),
// installs its own manual clock for the run and seeds engine::Random from the player's seed.
// Its save file lives in the folder given to the constructor, which it empties of save files first.
//
//   EconomySimulation sim(player, "/tmp/economy-save");
//   sim.run([](int day, int days) { ... });
//   for (const Milestone& m : sim.milestones()) ...
#pragma once

#include "state/Money.h"
#include "tools/economy/Milestone.h"
#include "tools/economy/MilestoneTracker.h"
#include "tools/economy/PlayerProfile.h"
#include "tools/economy/PurchasePolicy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DataManager;
namespace engine {
class ManualClock;
}

class EconomySimulation {
 public:
  // The balance and the income per second at one moment.
  struct Sample {
    double calendarSeconds = 0.0;
    double playSeconds = 0.0;
    Money balance = 0;
    double debtorIncome = 0.0;  // debtors' income per second, boosts left out
    double tapIncome = 0.0;     // taps per second times the value of a tap, boosts left out
  };
  // One purchase, with what the rules looked at just before it.
  struct PurchaseRecord {
    double calendarSeconds = 0.0;
    double playSeconds = 0.0;
    PurchasePolicy::Purchase purchase;
    Money moneyBefore = 0;
    Money moneyAfter = 0;
    bool unlockedBefore = false;      // the debtor was unlocked
    int loansBefore = 0;              // loans the debtor had
    bool levelHeldBefore = false;     // the office level was held already
    int tapLvBefore = 0;
    std::uint64_t tapsBefore = 0;     // lifetime taps
  };
  // One time the game was closed: from the save at the end of a session to the next start.
  struct OfflineRecord {
    double leftAt = 0.0;      // calendar seconds (since the first session began)
    double returnedAt = 0.0;
    Money balanceAtLeave = 0;
    Money balanceLoaded = 0;  // the balance load() read back
    Money balanceAfter = 0;   // after addSleepMoney()
    Money stolen = 0;         // what intruders took meanwhile (their lifetime total's growth)
  };
  // Calendar times count from the moment the first session began.
  // Where the money came from and what happened, over the whole run (amounts in yen).
  struct Totals {
    int sessions = 0;
    int shopVisits = 0;
    int doorEvents = 0;
    int doorsBroken = 0;
    int intrudersDrivenOff = 0;
    int intrudersStealingInPlay = 0;
    int loginBonuses = 0;
    int boostsUsed = 0;
    int guardsArmed = 0;
    double fromTaps = 0.0;
    double fromDebtorsInPlay = 0.0;
    double fromDoors = 0.0;
    double fromIntruders = 0.0;
    double fromOffline = 0.0;
    double fromTutorial = 0.0;
    double stolenInPlay = 0.0;
    double stolenOffline = 0.0;
    double spent = 0.0;
  };

  EconomySimulation(PlayerProfile player, std::string dataDir);
  ~EconomySimulation();

  // Plays every day of the profile. `progress` is told after each day (days done, days in all).
  void run(const std::function<void(int, int)>& progress = {});

  const PlayerProfile& player() const { return player_; }
  const std::vector<Milestone>& milestones() const { return tracker_.milestones(); }
  const Milestone* milestone(const std::string& key) const { return tracker_.find(key); }
  const std::vector<Sample>& samples() const { return samples_; }
  const std::vector<PurchaseRecord>& purchases() const { return purchases_; }
  const std::vector<OfflineRecord>& offlinePhases() const { return offline_; }
  const Totals& totals() const { return totals_; }
  // The game state as the simulation left it.
  const DataManager& state() const { return dm_; }
  double playSeconds() const { return play_; }
  double calendarSeconds() const { return calendar_; }
  // Called after every offline credit, while the save file that was loaded is still on disk.
  void setOfflineObserver(std::function<void(const OfflineRecord&)> observer) { offlineObserver_ = std::move(observer); }

 private:
  void playSession(double seconds);
  void coldStart();
  void leaveGame();
  void enterMainScene();
  void newHeader();
  void advance(double dt);
  void countDownBoost(double dt, bool running, double& tick, void (DataManager::*dec)(int));
  void tapPhone();
  void constantTap();
  void tutorialStep();
  void completeTutorialStep();
  void doorEvent();
  void intruderCheck();
  void showIntruder();
  void defeatIntruder();
  bool shopDue() const;
  void visitShop();
  void useItems();
  void buyInMainScene();
  bool purchase(const PurchasePolicy::Purchase& p);
  void replan();
  void credit(Money amount, double& total);
  void noteMedal(int result);
  void headerMedals();
  void recordSceneMedals();
  void noteMilestones();
  void sample();

  PlayerProfile player_;
  std::string dataDir_;
  std::shared_ptr<engine::ManualClock> clock_;
  DataManager& dm_;
  PurchasePolicy policy_;
  MilestoneTracker tracker_;
  std::optional<PurchasePolicy::Purchase> plan_;
  bool tapLevelWaiting_ = false;  // the next tap level waits only for lifetime taps

  double dt_;
  double play_ = 0.0;
  double calendar_ = 0.0;
  double nextSample_ = 0.0;
  bool changed_ = true;

  // The running main scene and header bar.
  int tapCount_ = 0;
  int savedTapCount_ = 0;
  double lastComboAt_ = 0.0;  // play time at which the combo's end was last armed
  double shutterTimer_ = 0.0;
  double mobCheckTimer_ = 0.0;
  bool intruderOnScreen_ = false;
  double incomeCarry_ = 0.0;
  double feverTick_ = 0.0;
  double miniFeverTick_ = 0.0;

  OfflineRecord leaving_;
  std::vector<Sample> samples_;
  std::vector<PurchaseRecord> purchases_;
  std::vector<OfflineRecord> offline_;
  Totals totals_;
  std::function<void(const OfflineRecord&)> offlineObserver_;
};

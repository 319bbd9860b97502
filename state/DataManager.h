// The whole game state: money and lifetime totals, the tap level, the ten debtors, items and their
// timers, intruders, the door event, the tutorial, medals and story dates. It owns the save file
// "data.plist" and every rule of play: what a tap, a door, an intruder and the debtors pay, when
// intruders come and go, when a door comes and what breaks it, when a combo ends, what earns each
// medal, when the tutorial is over. Screens (and the balance report) read and change the state
// only through it. The file's mechanics are SaveFile's, the texts GameTexts'.
#pragma once

#include "engine/base/Value.h"
#include "state/AbsenceReport.h"
#include "state/Money.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DataManager {
 public:
  // The game's one state object, created on first use and never destroyed.
  static DataManager* getInstance();
  // Puts the game's state object back to a freshly created one. For tests only.
  static void resetForTests();

  // A fresh state: everything zero, tap level 1, the ad timer at the current time. The game uses
  // getInstance(); tests build their own.
  DataManager();

  // ---- Tables of the economy ----
  // Price of the next tap level and the lifetime taps it needs, indexed by the current tap level.
  static constexpr Money TAP_LEVEL_UP_MONEY[5] = {0, 5000, 500000, 50000000, 5000000000ULL};
  static constexpr int TAP_LEVEL_UNLOCK_CONDITIONS[5] = {0, 0, 500, 1000, 2000};
  // Income multiplier each office level of a debtor brings, levels 1 to 4.
  static constexpr int MAGNIFICATION[4] = {1, 2, 5, 100};
  // Yen per second per loan, by debtor. The first is the single-precision 0.1 widened to double.
  static constexpr double AREA_GET_MIN_MONEY[10] = {static_cast<double>(0.1f), 0.5, 2, 5, 20, 50, 200, 999, 9999,
                                                    99999};
  // Unlock price of each debtor, also the base of its loan prices.
  static constexpr Money AREA_UNLOCK_MONEY[10] = {15,     100,    400,       2500,      12000,
                                                  55000,  450000, 3500000,   440000000, 6660000000ULL};
  // Prices of office levels 2, 3 and 4 of each debtor.
  static constexpr Money AREA_LV_UNLOCK_MONEY[10][3] = {
      {150, 15000, 100000000ULL},
      {1000, 100000, 500000000ULL},
      {4000, 400000, 1000000000ULL},
      {25000, 2500000, 10000000000ULL},
      {120000, 12000000, 100000000000ULL},
      {550000, 55000000, 300000000000ULL},
      {4500000, 450000000, 1000000000000ULL},
      {35000000, 3500000000ULL, 3000000000000ULL},
      {4400000000ULL, 440000000000ULL, 10000000000000ULL},
      {66600000000ULL, 3330000000000ULL, 30000000000000ULL},
  };
  // Loans a debtor must have received before office level 2, 3 and 4 can be bought.
  static constexpr int AREA_LV_UNLOCK_CONDITIONS[10][3] = {{1, 20, 100}, {1, 20, 100}, {1, 20, 100}, {1, 20, 100},
                                                           {1, 20, 100}, {1, 20, 100}, {1, 20, 100}, {1, 20, 100},
                                                           {1, 20, 100}, {1, 20, 100}};
  // Growth of a debtor's loan price with every loan: the single-precision 1.16 widened to double.
  static constexpr double AREA_NUM_MONEY_GROWTH = static_cast<double>(1.16f);

  // ---- Rules of play ----
  // Every COMBO_BONUS_EVERY-th tap of a combo pays the tap value times the combo, held at
  // COMBO_BONUS_MAX times.
  static constexpr int COMBO_BONUS_EVERY = 20;
  static constexpr int COMBO_BONUS_MAX = 300;
  // A combo of two taps or more ends COMBO_SECONDS after its last tap; a lone tap waits for its
  // second.
  static constexpr double COMBO_SECONDS = 1.0;
  // A broken door pays SHUTTER_MONEY_SECONDS of income, an intruder driven off
  // IMPEDIMENT_CRUSH_SECONDS of it; either pays at least MIN_REWARD_MONEY.
  static constexpr double SHUTTER_MONEY_SECONDS = 50.0;
  static constexpr double IMPEDIMENT_CRUSH_SECONDS = 100.0;
  static constexpr Money MIN_REWARD_MONEY = 100;
  // An intruder arrives IMPEDIMENT_INTERVAL seconds after the last one's arrival; left alone, he
  // goes IMPEDIMENT_STAY seconds after his own, taking IMPEDIMENT_LOSS_SECONDS of the income
  // without the boosts.
  static constexpr std::int64_t IMPEDIMENT_INTERVAL = 14400;  // four hours
  static constexpr std::int64_t IMPEDIMENT_STAY = 7200;       // two hours
  static constexpr double IMPEDIMENT_LOSS_SECONDS = 7200.0;
  // The share reward comes again SNS_ITEM_INTERVAL seconds after it was last taken.
  static constexpr std::int64_t SNS_ITEM_INTERVAL = 14400;  // four hours
  // The tutorial's steps, in order, each done by what it asks of the player (a window's step by
  // its OK button); at TUTORIAL_DONE_STATE it is over.
  static constexpr int TUTORIAL_OPENING_STORY_STATE = 0;     // its first story episode
  static constexpr int TUTORIAL_TAP_STATE = 1;               // TUTORIAL_TAP_NUM taps on the telephone
  static constexpr int TUTORIAL_FIRST_UNLOCK_STATE = 2;      // lending to the first debtor
  static constexpr int TUTORIAL_REPAYMENT_STATE = 3;         // a window: debtors repay, the game closed too
  static constexpr int TUTORIAL_INTRUDER_WARNING_STATE = 4;  // a window: intruders are about
  static constexpr int TUTORIAL_INTRUDER_STATE = 5;          // an intruder, to be driven off
  static constexpr int TUTORIAL_INTRUDER_ADVICE_STATE = 6;   // a window: he pays, left alone he costs
  static constexpr int TUTORIAL_SECOND_DEBTOR_STATE = 7;     // a window: a second debtor, the list on him
  static constexpr int TUTORIAL_SECOND_UNLOCK_STATE = 8;     // lending to the second debtor
  static constexpr int TUTORIAL_SHUTTER_STATE = 9;           // a door event, whatever its outcome
  static constexpr int TUTORIAL_SHUTTER_ADVICE_STATE = 10;   // a window: the doors are the player's now
  static constexpr int TUTORIAL_CLOSING_STORY_STATE = 11;    // its second story episode
  static constexpr int TUTORIAL_REWARD_STATE = 12;           // TUTORIAL_REWARD_MONEY paid, with its window
  static constexpr int TUTORIAL_LOGIN_BONUS_STATE = 13;      // the first login bonus
  static constexpr int TUTORIAL_END_STATE = 14;              // the footer and the lend buttons freed
  static constexpr int TUTORIAL_DONE_STATE = 15;
  // The tapping step is done at TUTORIAL_TAP_NUM lifetime taps; the reward is TUTORIAL_REWARD_MONEY.
  static constexpr std::uint64_t TUTORIAL_TAP_NUM = 15;
  static constexpr Money TUTORIAL_REWARD_MONEY = 2000;
  // A door event comes after SHUTTER_INTERVAL seconds of the office's door clock, which runs when
  // the tutorial is done or at its door step, TUTORIAL_SHUTTER_STATE, and stands while a door is up.
  static constexpr double SHUTTER_INTERVAL = 60.0;
  // A door breaks at its SHUTTER_TAP_GOAL-th tap; SHUTTER_TIME_LIMIT seconds after it came, it
  // has held.
  static constexpr int SHUTTER_TAP_GOAL = 30;
  static constexpr double SHUTTER_TIME_LIMIT = 30.0;

  // ---- Save file (state/SaveFile does the work) ----
  // Writes every saved field to "data.plist" in the writable folder (and the same text to the
  // backup copy "data.plist.bak"). When the file cannot be written (a full disk, a read-only
  // folder) the state in memory is the only true one: isLastSaveFailed() says so until a save
  // succeeds, and the end time becomes the time of the failed save, so that the absence that
  // follows is credited from it.
  // The game's state (getInstance()) is captured here and written by a thread of its own, so
  // that the frame does not wait for the disk; saves are written in the order they were made
  // (a save still waiting for the thread gives way to a newer one), and what the save logs and
  // records after the write comes on a later step, or in waitForSaves. Another state object, or
  // a platform without threads, writes in place.
  void save();
  // Main thread: blocks until every save handed to the writing thread is written, and records
  // what each came to. Before the process may be stopped (the background), and for tests.
  static void waitForSaves();
  bool isLastSaveFailed() const { return lastSaveFailed; }
  // The files the last load() that found neither the save file nor its backup copy usable kept
  // aside (their paths in the data folder); empty once acceptNewGame() is called, or when every
  // load found something usable or nothing at all.
  const std::vector<std::string>& getUnreadableSaveFiles() const { return unreadableSaveFiles; }
  // At a launch over such files: no save is written (a new game's would take their place) until
  // the player has been told and has agreed to a new game, acceptNewGame(). Nothing when there
  // are none.
  void holdSavesForNewGame();
  bool isNewGameHeld() const { return savesHeld; }
  void acceptNewGame();
  // Reads "data.plist" into the fields it holds when it is a dictionary holding at least one of
  // the game's keys with a value the game can hold; a key it lacks or whose value the game cannot
  // hold takes the backup copy's value when that copy holds it in range, else (a count above its
  // ceiling) the ceiling, else its new-game value (a lacking key: the value it had), each with a
  // log line; an unlocked debtor has at least its first loan. Otherwise the backup copy is read
  // the same way; when neither has a usable key the state stays as it is (a new game at launch)
  // and the files are named by getUnreadableSaveFiles(). A damaged file, or one with a key out of
  // range, is moved aside, never deleted, and temporary files that interrupted saves left behind
  // are removed.
  void load();
  // Every saved key with the value of its field ("_endTime" too is the field here, where save()
  // writes the time of the save).
  engine::Value::Dictionary getSaveDictionary() const;
  // Path of the save file and of its backup copy.
  static std::string getSavePath();
  static std::string getBackupPath();
  // The text of the save file that a save at `endTime` writes ("_endTime" is that time).
  std::string getSaveText(std::int64_t endTime) const;
  // The state a launch would find with a save file holding `xml`: a new game's state with the
  // file's keys read over it, each checked as load() checks it. Nothing, and the reason in
  // `problem`, when the text is not a property list holding the game's keys, or when any key
  // holds a value the game cannot hold (where load() gives that one key its new-game value, a
  // save brought from elsewhere is refused whole).
  static std::optional<DataManager> readSaveText(const std::string& xml, std::string* problem);
  // Makes `xml` the save, as a save brought from another device: the current state is kept
  // beside the save first, as a save now would write it, in "data-YYYYMMDD-HHMMSS.plist" (local
  // time; "-2", "-3"... when taken), its path in `keptAs`; then `xml` is written as the save and
  // its copy and loaded as at a launch, over a new game's state, and the absence since its end
  // time is credited. False, with the reason in `problem`, when readSaveText refuses `xml`, the
  // copy cannot be kept or the save cannot be written: the state and the save file are then as
  // they were. On the game's state object only.
  bool replaceSave(const std::string& xml, std::string* keptAs, std::string* problem);

  // ---- Plain accessors ----
  Money getCurrentMoney() const { return money; }
  int getTapLv() const { return tapLv; }
  void addTapLv() { if (tapLv <= 4) ++tapLv; }
  std::uint64_t getTotalTaped() const { return totalTaped; }
  void addTotalTaped() { ++totalTaped; }
  std::int64_t getEndTime() const { return endTime; }
  int getLastLoginBonusTime() const { return lastLoginBonusTime; }
  void setLastLoginBonusTime();
  std::int64_t getImpedimentTime() const { return impedimentTime; }
  void setImpedimentTime();
  void initImpedimentTime();
  int getImpedimentState() const { return impedimentState; }
  void setImpedimentState(int state) { impedimentState = state; }
  int getFeverItem() const { return feverItem; }
  void addFeverItem() { feverItem = addItem(feverItem); }
  void decFeverItem() { feverItem = decItem(feverItem); }
  int getMiniFeverItem() const { return miniFeverItem; }
  void addMiniFeverItem() { miniFeverItem = addItem(miniFeverItem); }
  void decMiniFeverItem() { miniFeverItem = decItem(miniFeverItem); }
  int getDefenceItem() const { return defenceItem; }
  void addDefenceItem() { defenceItem = addItem(defenceItem); }
  void decDefenceItem() { defenceItem = decItem(defenceItem); }
  int getMiniDefenceItem() const { return miniDefenceItem; }
  void addMiniDefenceItem() { miniDefenceItem = addItem(miniDefenceItem); }
  void decMiniDefenceItem() { miniDefenceItem = decItem(miniDefenceItem); }
  int getFeverTime() const { return feverTime; }
  void setFeverTime() { feverTime = 60; }
  void setFeverTime(int seconds) { feverTime = seconds; }
  int getMiniFeverTime() const { return miniFeverTime; }
  void setMiniFeverTime() { miniFeverTime = 60; }
  void setMiniFeverTime(int seconds) { miniFeverTime = seconds; }
  bool getFeverTimeFlg() const { return feverTimeFlg; }
  void setFeverTimeFlg(bool on) { feverTimeFlg = on; }
  bool getMiniFeverTimeFlg() const { return miniFeverTimeFlg; }
  void setMiniFeverTimeFlg(bool on) { miniFeverTimeFlg = on; }
  int getDefenceItemState() const { return defenceState; }
  void setDefenceState(int state) { defenceState = state; }
  int getMiniDefenceItemState() const { return miniDefenceState; }
  void setMiniDefenceState(int state) { miniDefenceState = state; }
  bool getShutterFlg() const { return shutterFlg; }
  void setShutterFlg(bool on) { shutterFlg = on; }
  bool getShutterClear() const { return shutterClear; }
  void setShutterClear(bool on) { shutterClear = on; }
  int getTutorialState() const { return tutorialState; }
  void addTutorialState() { if (!isTutorialDone()) ++tutorialState; }
  // Whether the tutorial is over: every step done.
  bool isTutorialDone() const { return tutorialState >= TUTORIAL_DONE_STATE; }
  // Whether the tutorial is at its tapping step with its taps made.
  bool isTutorialTapStepDone() const { return tutorialState == TUTORIAL_TAP_STATE && totalTaped >= TUTORIAL_TAP_NUM; }
  // Whether the tutorial is at its door step; at its intruder step.
  bool isTutorialShutterStep() const { return tutorialState == TUTORIAL_SHUTTER_STATE; }
  bool isTutorialIntruderStep() const { return tutorialState == TUTORIAL_INTRUDER_STATE; }
  // The debtor the tutorial's step asks the player to lend to (unlock): the first at
  // TUTORIAL_FIRST_UNLOCK_STATE, the second at TUTORIAL_SECOND_UNLOCK_STATE; -1 at any other step.
  int getTutorialUnlockArea() const {
    if (tutorialState == TUTORIAL_FIRST_UNLOCK_STATE) return 0;
    if (tutorialState == TUTORIAL_SECOND_UNLOCK_STATE) return 1;
    return -1;
  }
  // Whether a tutorial step is staged and waits for the player (tutorialFlg, not saved).
  bool isTutorialMethod() const { return tutorialFlg; }
  void setTutorialFlg(bool on) { tutorialFlg = on; }
  Money getTotalMoney() const { return totalMoney; }
  Money getMaxMoney() const { return maxMoney; }
  int getShutterSuccessNum() const { return shutterSuccessNum; }
  void addShutterSuccessNum() { ++shutterSuccessNum; }
  int getImpedimentCrushNum() const { return impedimentCrushNum; }
  Money getImpedimentTotalMoney() const { return impedimentTotalMoney; }
  int getOpenDate(int i) const { return isStory(i) ? openDate[i] : 0; }
  void setOpenDate(int i);
  int getOpenNum() const;
  int getReviewVersion() const { return reviewVersion; }
  void setReviewVersion(int version) { reviewVersion = version; }
  int getAdVisible() const { return adVisible; }
  void setAdVisible(int visible) { adVisible = visible; }
  int getReviewFlg() const { return reviewFlg; }
  void setReviewFlg() { reviewFlg = 1; }
  int getAreaUnlock(int i) const { return isArea(i) ? areaUnlockFlg[i] : 0; }
  void setAreaUnlock(int i);
  int getAreaNum(int i) const { return isArea(i) ? areaNum[i] : 0; }
  void addAreaNum(int i) { if (isArea(i) && areaNum[i] <= 999) ++areaNum[i]; }
  void addAreaLv(int i, int n) { if (isArea(i) && areaLv[i] <= 1110) areaLv[i] += n; }
  bool isMaxMoneyFlg() const { return maxMoneyFlg; }
  // Marks the balance as held at its limit; no caller in the game (addCurrentMoney sets the flag).
  void setMaxMoneyFlg() { maxMoneyFlg = true; }
  std::int64_t getAdMobTime() const { return adMobTime; }
  void setAdMobTime();
  bool isOp() const { return opFlg <= 0; }
  void setOpFlg() { opFlg = 1; }
  std::int64_t getSnsItemTime() const { return snsItemTime; }
  void setSnsItemTime();

  // ---- Money ----
  // Credits x; past 2^64 - 1 the balance holds there and maxMoneyFlg is set.
  void addCurrentMoney(Money x);
  // Spends x; more than the balance empties it.
  void useMoney(Money x);
  // What an intruder takes when it leaves: the same rule as useMoney.
  void impedimentPenalty(Money x);
  // Credits the debtors' income of `seconds` of play (getTotalPointSecond() times them) in whole
  // yen, carrying the fraction of a yen in `carry` to the next call; returns the yen credited.
  Money addIncomeMoney(double seconds, double& carry);

  // ---- Tap and rates ----
  // Value of one tap before combos: the tap level's entry of "TapPoint.plist" times the boost
  // multiplier.
  int getTapPoint() const;
  // Whether the `combo`-th tap of a combo is a bonus tap: every COMBO_BONUS_EVERY-th.
  static bool isComboBonus(int combo) { return combo % COMBO_BONUS_EVERY == 0; }
  // Whether a combo at `combo` taps, its last `sinceLastTap` seconds ago, has ended.
  static bool isComboOver(int combo, double sinceLastTap) { return combo >= 2 && sinceLastTap >= COMBO_SECONDS; }
  // What the `combo`-th tap of a combo pays: getTapPoint(), times the combo (at most
  // COMBO_BONUS_MAX) on a bonus tap.
  Money getTapMoney(int combo) const;
  // Boost multiplier: 1, 5 (x5 boost), 3 (x3 boost) or 8 (both).
  int getPointMag() const;
  // Product of the office-level multipliers debtor i holds, 1 to 1000.
  int getMagnification(int i) const;
  int getAreaMag(int k) const { return isIndex(k, 4, "office level multiplier") ? MAGNIFICATION[k] : 0; }
  // Income per second of debtor i, boost included.
  double getPointSecond(int i) const;
  // Income per second of every unlocked debtor, boost included.
  double getTotalPointSecond() const;
  // What a broken door pays: SHUTTER_MONEY_SECONDS of income, boosts included, at least
  // MIN_REWARD_MONEY.
  Money getShutterMoney() const;
  // What an intruder driven off pays: IMPEDIMENT_CRUSH_SECONDS of income, boosts included, at
  // least MIN_REWARD_MONEY.
  Money getImpedimentCrushMoney() const;

  // ---- Prices and conditions ----
  Money getAreaUnlockPoint(int i) const { return isArea(i) ? AREA_UNLOCK_MONEY[i] : 0; }
  // Price of the next loan to debtor i; 0 once it has 1000 loans.
  Money getAreaNumMoney(int i) const;
  // Highest office level debtor i holds, 1 to 4.
  int getAreaLv(int i) const;
  // Whether debtor i holds office level 2, 3 or 4.
  bool isGetAreaUnlockLv(int i, int level) const;
  Money getAreaLvMoney(int i, int k) const {
    return isArea(i) && isIndex(k, 3, "office level price") ? AREA_LV_UNLOCK_MONEY[i][k] : 0;
  }
  int getAreaLvUnlockNum(int i, int k) const {
    return isArea(i) && isIndex(k, 3, "office level condition") ? AREA_LV_UNLOCK_CONDITIONS[i][k] : 0;
  }
  // Price of the next tap level; 0 at tap level 5.
  Money getTapUnlockMoney() const;
  Money getTapLvUnlockMoney(int k) const { return isIndex(k, 5, "tap level price") ? TAP_LEVEL_UP_MONEY[k] : 0; }
  // Lifetime taps the next tap level needs.
  int getTapUnlockTapNum() const;
  int getAreaUnlockNum() const;
  int getOneHundredAreaNum() const;
  int getLvMaxAreaNum() const;

  // ---- Timed effects ----
  void decFeverTime(int seconds);
  void decMiniFeverTime(int seconds);
  // Whether the office's door clock runs: the tutorial done or at its door step, and no door up.
  bool isShutterTimerRunning() const { return (isTutorialDone() || isTutorialShutterStep()) && !shutterFlg; }
  // Whether the door clock, `seconds` since it last started, brings a door event.
  static bool isShutterIntervalOver(double seconds) { return seconds >= SHUTTER_INTERVAL; }
  // Whether `taps` break the door.
  static bool isShutterBroken(int taps) { return taps >= SHUTTER_TAP_GOAL; }
  // Whether a door up for `seconds` has held.
  static bool isShutterTimeOver(double seconds) { return seconds >= SHUTTER_TIME_LIMIT; }
  // The combo after a broken door: the count set aside when the door came, less one, for the
  // combo tap that follows counts it again (its medals and bonus checked once more).
  static int getComboAfterShutter(int savedTapCount) { return savedTapCount - 1; }
  // Whether, at `now`, IMPEDIMENT_INTERVAL seconds have passed since the last arrival
  // (getImpedimentTime()): the next intruder is due.
  bool isImpedimentIntervalOver(std::int64_t now) const { return isIntervalOver(impedimentTime, now); }
  // Whether, at `now`, an intruder who arrived at getImpedimentTime() has stayed IMPEDIMENT_STAY
  // seconds: he goes with his theft.
  bool isImpedimentStayOver(std::int64_t now) const { return isStayOver(impedimentTime, now); }
  // Seconds from `now` until the next intruder is due; negative once he is.
  std::int64_t getImpedimentInterval(std::int64_t now) const { return impedimentTime + IMPEDIMENT_INTERVAL - now; }
  // True when a new intruder has arrived (and marks it present).
  bool isImpediment();
  // An intruder brought on screen at `now`: during the tutorial his schedule starts now; after it,
  // when the next one is due, the schedule moves on one interval to him. Returns whether it moved.
  bool setImpedimentArrival(std::int64_t now);
  // Loss to an intruder while playing; guards are not consulted.
  Money getImpedimentMoneyNonShield();
  // The present intruder driven off: nobody present, getImpedimentCrushMoney() credited and the
  // intruder counted; returns the reward.
  Money crushImpediment();
  // The present intruder, left alone while playing, goes with his theft: nobody present, and
  // getImpedimentMoneyNonShield() counted and taken from the balance (as impedimentPenalty);
  // returns the theft counted.
  Money exitImpediment();
  // Loss to an intruder during an absence, guards applied.
  Money getImpedimentMoney();
  void addImpedimentTotalMoney(Money x);
  // Credits the income earned since the last save, net of what intruders took meanwhile.
  void addSleepMoney();
  // What the credits of the absences the player has not been told of yet came to; cleared once
  // told. Not saved.
  const AbsenceReport& getAbsenceReport() const { return absenceReport; }
  void clearAbsenceReport() { absenceReport = AbsenceReport(); }
  // While playing after the tutorial: intruder visits that are wholly over by now, when there
  // are two or more of them (a schedule left far behind, a clock that jumped ahead), are settled
  // at once as the credit for an absence does: the schedule moves to the newest arrival (present
  // when his two hours are not over) and the sum of their thefts, at the rate of a theft while
  // playing, is taken from the balance and returned in `taken`. Returns the number of visits
  // settled, 0 when the once-a-second check is to handle the schedule as usual. A schedule never
  // set starts now. `presentShown`: a present intruder is on screen, so the schedule is at his
  // arrival already.
  std::int64_t settleImpediments(bool presentShown, Money& taken);
  // `total` after `count` subtractions of `loss`, each rounded as one double subtraction is, as
  // if done one by one; it takes a few steps per power of two the total passes through.
  static double subtractLosses(double total, double loss, std::int64_t count);
  bool isSnsItem() const;
  int getSnsItemInterval() const;

  // ---- Medals and titles ----
  // A medal and the count that earns it.
  struct MedalStep {
    Money count;
    int medal;
  };
  // Medals for a count reaching exactly `count`: the combo's taps, the doors broken, the tap
  // level, the debtors lent to, the debtors with 100 loans or more, the debtors holding every
  // office level.
  static constexpr MedalStep COMBO_MEDALS[3] = {{50, 0}, {100, 1}, {200, 2}};
  static constexpr MedalStep SHUTTER_MEDALS[3] = {{50, 3}, {100, 4}, {500, 5}};
  static constexpr MedalStep TAP_LV_MEDALS[2] = {{3, 6}, {5, 7}};
  static constexpr MedalStep AREA_UNLOCK_MEDALS[2] = {{5, 8}, {10, 9}};
  static constexpr MedalStep AREA_NUM_MEDALS[3] = {{1, 10}, {5, 11}, {10, 12}};
  static constexpr MedalStep AREA_LV_MEDALS[2] = {{5, 13}, {10, 14}};
  // Medals for more than `count` yen: one tap's pay, the balance shown; and the balance held at
  // its limit (isMaxMoneyFlg).
  static constexpr MedalStep TAP_MONEY_MEDALS[3] = {{29999, 15}, {299999, 16}, {29999999, 17}};
  static constexpr MedalStep MONEY_MEDALS[2] = {{99999999, 18}, {999999999999ULL, 19}};
  static constexpr int MAX_MONEY_MEDAL = 24;
  // Medals for at least `count` medals held, awarded in turn.
  static constexpr MedalStep COLLECTION_MEDALS[4] = {{10, 20}, {15, 21}, {20, 22}, {24, 23}};
  // Awards medal i; 1 when newly awarded, 0 when already held.
  int setAchivement(int i);
  // Each awards the medals of its table the state (or the argument) has earned, in the table's
  // order, and returns what the last award returned (0 when none is earned): 1 when that medal
  // is new. The screens show the medal cut-in on 1.
  int setComboAchivement(int combo);                   // the combo's count
  int setShutterAchivement();                          // getShutterSuccessNum()
  int setTapLvAchivement();                            // getTapLv()
  int setAreaUnlockAchivement();                       // getAreaUnlockNum()
  int setAreaNumAchivement();                          // getOneHundredAreaNum()
  int setAreaLvAchivement();                           // getLvMaxAreaNum()
  int setTapMoneyAchivement(Money amount);             // one tap's pay
  int setMoneyAchivement();                            // the balance, then MAX_MONEY_MEDAL
  int setCollectionAchivement();                       // getAchivementNum(), read anew for each
  bool isAchivementFlg(int i) const { return isMedal(i) && achivement[i] == 1; }
  int getAchivementNum() const;
  // Title index from the medal count: 0 to 5.
  int getTitle() const { return getAchivementNum() / 5; }
  std::string getTitleName() const;
  // Count of newly awarded medals, saved as "_title" (capped at 6).
  int getTitleCount() const { return title; }

  // ---- Texts ----
  // The comment sets of the unlocked debtors and the general set, shuffled (GameTexts holds the
  // game's other texts).
  std::vector<std::vector<std::string>> getTapComment() const;

 private:
  // The save file's table names the saved fields; the save file keeps the outcome of its saves.
  friend class SaveFormat;
  friend class SaveFile;

  // Whether i indexes a table of `size` entries; logs the look-up that would read past it.
  static bool isIndex(int i, int size, const char* table);
  static bool isArea(int i) { return isIndex(i, 10, "debtor"); }
  static bool isMedal(int i) { return isIndex(i, 25, "medal"); }
  static bool isStory(int i) { return isIndex(i, 24, "story episode"); }
  static int addItem(int n) { return n + 1 < 9 ? n + 1 : 9; }
  static int decItem(int n) { return n - 1 > 0 ? n - 1 : 0; }
  // Adds x to the lifetime total, holding it at 2^64 - 1.
  void addTotalMoney(Money x);
  // The highest balance so far becomes x when x is higher.
  void setMaxMoney(Money x) { if (x > maxMoney) maxMoney = x; }
  void addImpedimentCrushNum() { ++impedimentCrushNum; }
  // One more newly awarded medal in the saved count, held at 6.
  void addTitle() { if (title <= 5) ++title; }
  // Income per second of every unlocked debtor without the boosts.
  double getBasePointSecond() const;
  // What one intruder takes: IMPEDIMENT_LOSS_SECONDS of the income without the boosts.
  Money getImpedimentLoss() const;
  // Whether IMPEDIMENT_INTERVAL, or IMPEDIMENT_STAY, seconds have passed from `since` to `now`.
  static bool isIntervalOver(std::int64_t since, std::int64_t now) { return now >= since + IMPEDIMENT_INTERVAL; }
  static bool isStayOver(std::int64_t since, std::int64_t now) { return now >= since + IMPEDIMENT_STAY; }
  // Award in turn each medal of `steps` whose count `reached` is, or `amount` is more than;
  // return what the last award returned, 0 when there was none.
  int setAchivementAt(std::span<const MedalStep> steps, std::int64_t reached);
  int setAchivementOver(std::span<const MedalStep> steps, Money amount);
  // loss × count, held at 2^64 - 1.
  static Money timesHeld(Money loss, std::int64_t count);
  // The intruder schedule from now, nobody present.
  void startImpedimentSchedule();
  // An unlocked debtor has at least one loan, whatever a file said.
  void keepDebtorsLent();

  Money money = 0;
  int tapLv = 1;
  std::uint64_t totalTaped = 0;
  std::int64_t endTime = 0;
  int lastLoginBonusTime = 0;
  std::int64_t impedimentTime = 0;
  std::int64_t snsItemTime = 0;
  int impedimentState = 0;
  int feverItem = 0;
  int miniFeverItem = 0;
  int defenceItem = 0;
  int miniDefenceItem = 0;
  int feverTime = 0;
  int miniFeverTime = 0;
  bool feverTimeFlg = false;
  bool miniFeverTimeFlg = false;
  int defenceState = 0;
  int miniDefenceState = 0;
  bool shutterFlg = false;
  bool shutterClear = false;
  int tutorialState = 0;
  bool tutorialFlg = false;
  int title = 0;
  Money totalMoney = 0;
  Money maxMoney = 0;
  int shutterSuccessNum = 0;
  int impedimentCrushNum = 0;
  Money impedimentTotalMoney = 0;
  int achivement[25] = {};
  int openDate[24] = {};
  int reviewVersion = 0;
  int adVisible = 0;
  int reviewFlg = 0;
  int areaUnlockFlg[10] = {};
  int areaNum[10] = {};
  int areaLv[10] = {};
  bool maxMoneyFlg = false;
  std::int64_t adMobTime = 0;
  int opFlg = 0;
  bool lastSaveFailed = false;     // not saved
  std::vector<std::string> unreadableSaveFiles;  // not saved
  bool savesHeld = false;                         // not saved
  std::uint64_t finishedSave = 0;  // the newest save whose outcome is recorded
  AbsenceReport absenceReport;     // not saved
  Money absenceTaken = 0;          // not saved: the thefts of the absence being credited
};

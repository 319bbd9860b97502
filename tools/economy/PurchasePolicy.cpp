// The player's buying rule and the purchases themselves.
#include "tools/economy/PurchasePolicy.h"

#include "state/DataManager.h"

// Ranks the possible purchases by the income they add per yen and carries out the chosen one.
// candidates() lists what the rules allow, then tries each purchase on a copy of the game state to
// measure its gain; choose() picks the best of that list. buy() works on the real state, and
// shares apply() with the trial so that the measured change and the bought change are the same.
PurchasePolicy::PurchasePolicy(double tapsPerSecond) : tapsPerSecond_(tapsPerSecond) {}

double PurchasePolicy::income(const DataManager& dm) const {
  // The boost flags are cleared on a copy, so the caller's state keeps its running boosts while
  // the ranking ignores them.
  DataManager plain = dm;
  plain.setFeverTimeFlg(false);
  plain.setMiniFeverTimeFlg(false);
  return plain.getTotalPointSecond() + tapsPerSecond_ * plain.getTapPoint();
}

std::vector<PurchasePolicy::Purchase> PurchasePolicy::candidates(const DataManager& dm) const {
  std::vector<Purchase> found;
  for (int i = 0; i < 10; ++i) {
    if (dm.getAreaUnlock(i) != 1) {
      found.push_back({Kind::Unlock, i, 1, dm.getAreaUnlockPoint(i)});
    } else if (dm.getAreaNum(i) < 1000) {  // the plus button opens nothing at 1000 loans
      found.push_back({Kind::Loan, i, 0, dm.getAreaNumMoney(i)});
    }
  }
  for (int i = 0; i < 10; ++i) {
    if (dm.getAreaUnlock(i) != 1) continue;  // the shop's cells of a locked debtor are disabled
    for (int k = 0; k < 3; ++k) {
      // k counts from 0 while office levels here start at 2, so k = 0, 1, 2 stand for levels 2, 3,
      // 4. Levels already owned, or whose loan count is not met, are left out.
      if (dm.isGetAreaUnlockLv(i, k + 2)) continue;
      if (dm.getAreaNum(i) < dm.getAreaLvUnlockNum(i, k)) continue;
      found.push_back({Kind::OfficeLevel, i, k + 2, dm.getAreaLvMoney(i, k)});
    }
  }
  // At tap level 4 the offer is level 5, the last one; from level 5 on nothing is offered.
  if (dm.getTapLv() <= 4 && dm.getTotalTaped() >= static_cast<std::uint64_t>(dm.getTapUnlockTapNum()))
    found.push_back({Kind::TapLevel, 0, dm.getTapLv() + 1, dm.getTapUnlockMoney()});

  const double now = income(dm);
  for (Purchase& p : found) {
    // A fresh copy for each candidate, so gains are measured one by one from the same starting
    // state and do not add up.
    DataManager after = dm;
    apply(after, p);
    p.gain = income(after) - now;
  }
  return found;
}

std::optional<PurchasePolicy::Purchase> PurchasePolicy::choose(const DataManager& dm) const {
  std::optional<Purchase> best;
  for (const Purchase& p : candidates(dm))
    if (!best || p.gainPerYen() > best->gainPerYen()) best = p;
  return best;
}

void PurchasePolicy::apply(DataManager& dm, const Purchase& p) {
  switch (p.kind) {
    case Kind::Unlock:
      dm.setAreaUnlock(p.area);
      break;
    case Kind::Loan:
      dm.addAreaNum(p.area);
      break;
    case Kind::OfficeLevel: {
      // addAreaLv takes a power of ten, not the level: level 2 gives 10, level 3 gives 100 and
      // level 4 gives 1000.
      int step = 1;
      for (int l = 1; l < p.level; ++l) step *= 10;
      dm.addAreaLv(p.area, step);
      break;
    }
    case Kind::TapLevel:
      dm.addTapLv();
      break;
  }
}

bool PurchasePolicy::buy(DataManager& dm, const Purchase& p) {
  // The price is read from the state again instead of taken from p.price, so a purchase chosen
  // earlier is charged at the current price.
  Money price = 0;
  switch (p.kind) {
    case Kind::Unlock: price = dm.getAreaUnlockPoint(p.area); break;
    case Kind::Loan: price = dm.getAreaNumMoney(p.area); break;
    case Kind::OfficeLevel: price = dm.getAreaLvMoney(p.area, p.level - 2); break;
    case Kind::TapLevel: price = dm.getTapUnlockMoney(); break;
  }
  if (dm.getCurrentMoney() < price) return false;
  dm.useMoney(price);
  apply(dm, p);
  // The medal calls follow apply(), so they see the state with the purchase already in it.
  switch (p.kind) {
    case Kind::Unlock: dm.setAreaUnlockAchivement(); break;
    case Kind::Loan: dm.setAreaNumAchivement(); break;
    case Kind::OfficeLevel: dm.setAreaLvAchivement(); break;
    case Kind::TapLevel: dm.setTapLvAchivement(); break;
  }
  return true;
}

const char* PurchasePolicy::kindName(Kind kind) {
  switch (kind) {
    case Kind::Unlock: return "unlock";
    case Kind::Loan: return "loan";
    case Kind::OfficeLevel: return "office level";
    case Kind::TapLevel: return "tap level";
  }
  return "?";
}

std::string PurchasePolicy::describe(const Purchase& p) {
  const std::string debtor = "debtor " + std::to_string(p.area + 1);
  switch (p.kind) {
    case Kind::Unlock: return "unlock " + debtor;
    case Kind::Loan: return "loan to " + debtor;
    case Kind::OfficeLevel: return "office level " + std::to_string(p.level) + " of " + debtor;
    case Kind::TapLevel: return "tap level " + std::to_string(p.level);
  }
  return "?";
}

// What the simulated player buys: at every moment, among the purchases whose conditions the rules
// meet now (affordable or not), the one that raises the income per second the most per yen. The
// income counts every debtor's repayments plus the taps at the player's pace (without combos and
// boosts). The player saves up for that purchase and buys nothing else meanwhile; a purchase is
// made the moment the balance covers it, through the operations the screens call.
//
//   PurchasePolicy policy(3.0);
//   if (auto next = policy.choose(dm); next && dm.getCurrentMoney() >= next->price)
//     PurchasePolicy::buy(dm, *next);
#pragma once

#include "state/Money.h"

#include <optional>
#include <string>
#include <vector>

class DataManager;

class PurchasePolicy {
 public:
  enum class Kind {
    Unlock,       // the first loan to a locked debtor (main scene, unlock window)
    Loan,         // a further loan to an unlocked debtor (main scene, loan window)
    OfficeLevel,  // office level 2, 3 or 4 of a debtor (shop)
    TapLevel,     // the next office of the player, raising the tap level (shop)
  };
  struct Purchase {
    Kind kind = Kind::Unlock;
    int area = 0;   // debtor index, for every kind but TapLevel
    int level = 0;  // office level 2 to 4 (OfficeLevel) or the tap level reached (TapLevel)
    Money price = 0;
    double gain = 0.0;  // rise of the income per second it brings
    bool inShop() const { return kind == Kind::OfficeLevel || kind == Kind::TapLevel; }
    double gainPerYen() const { return price > 0 ? gain / static_cast<double>(price) : 0.0; }
  };

  explicit PurchasePolicy(double tapsPerSecond);

  // Every purchase the rules allow now, money aside, with its price and gain, in a fixed order:
  // debtors 0 to 9 (unlock or loan), then office levels by debtor and level, then the tap level.
  std::vector<Purchase> candidates(const DataManager& dm) const;
  // The candidate with the best gain per yen (the first of equals); nothing when none is left.
  std::optional<Purchase> choose(const DataManager& dm) const;
  // The income per second the policy ranks by: debtors' income plus taps at the player's pace,
  // boosts left out.
  double income(const DataManager& dm) const;

  // Buys p as its window does: the price checked against the balance, useMoney, then the change
  // of state and the medals the window awards. False, with nothing changed, when the balance falls
  // short of the price.
  static bool buy(DataManager& dm, const Purchase& p);
  // A short English name for reports: "loan to debtor 3", "office level 2 of debtor 1", ...
  static std::string describe(const Purchase& p);
  static const char* kindName(Kind kind);

 private:
  // The change of state a purchase makes, without paying for it.
  static void apply(DataManager& dm, const Purchase& p);

  double tapsPerSecond_;
};

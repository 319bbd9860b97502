// Runs actions one after another. The time left over when one finishes inside a frame goes to
// the next, so the sequence lasts exactly the sum of its members. Null members are skipped, so
// a list may end with nullptr.
#pragma once

#include "engine/action/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
 public:
  template <class... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return createWithList(std::vector<FiniteTimeAction*>{first, rest...});
  }
  static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  // Moves forward to fraction t (for easing wrappers).
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
  double clock_ = 0;
};

}  // namespace engine

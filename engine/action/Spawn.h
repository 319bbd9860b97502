// Runs actions at the same time; it ends when its longest member ends.
#pragma once

#include "engine/action/ActionInterval.h"

#include <vector>

namespace engine {

class Spawn : public ActionInterval {
 public:
  template <class... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    return createWithList(std::vector<FiniteTimeAction*>{first, rest...});
  }
  static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  double clock_ = 0;
};

}  // namespace engine

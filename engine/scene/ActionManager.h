// Steps the running actions of every node, once per frame, in the order the nodes first got an
// action. A node's actions only advance while it is running. Actions added during an update first
// advance on the next one; a node removed (or cleaned up) from inside an action's call-back is
// safe, and so is stopping any action from inside another.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

  void update(float dt);
  // Stops every action of every node (between tests).
  void removeAllActions();

 private:
  void detachIfEmpty(Node* target);
  void removeAt(Node* target, std::size_t index);

  std::vector<Node*> targets_;  // null: left while updating, compacted afterwards
  std::vector<RefPtr<Action>> scratch_;
  bool updating_ = false;
  std::uint64_t serial_ = 0;
};

}  // namespace engine

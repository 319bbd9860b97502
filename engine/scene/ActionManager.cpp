// Steps every running action once a frame, safe against actions and nodes that go away from
// inside a call-back.
#include "engine/scene/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// Keeps two linked records: each node holds its own actions, and targets_ lists the nodes that
// have some, with actionSlot_ as the node's index there (-1 when unlisted). Adding and removing
// keep both in step, and update walks targets_ to step the actions. While update runs, slots are
// nulled rather than erased, so indices stay valid until it compacts the list at the end.
void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  RefPtr<Action> keep(action);  // unbinding below may drop the last other reference
  if (action->getTarget()) {
    // Already running somewhere: unbind it first so one action never drives two nodes.
    removeAction(action);
  }
  target->actions_.emplace_back(action);
  // Outside an update the mark is 0, which matches no pass because serial_ is raised before
  // stepping. Inside one it equals the current serial, so update skips the action until the next
  // pass.
  action->addedIn_ = updating_ ? serial_ : 0;
  if (target->actionSlot_ < 0) {
    target->actionSlot_ = static_cast<long>(targets_.size());
    targets_.push_back(target);
  }
  action->startWithTarget(target);
}

void ActionManager::removeAt(Node* target, std::size_t index) {
  // This reference keeps the action alive through the erase, which may drop the last other one, so
  // stop() still has an object to work on.
  RefPtr<Action> action = target->actions_[index];
  target->actions_.erase(target->actions_.begin() + static_cast<long>(index));
  action->stop();
  detachIfEmpty(target);
}

void ActionManager::detachIfEmpty(Node* target) {
  if (!target->actions_.empty() || target->actionSlot_ < 0) return;
  const auto slot = static_cast<std::size_t>(target->actionSlot_);
  target->actionSlot_ = -1;
  if (updating_) {
    targets_[slot] = nullptr;
    return;
  }
  targets_.erase(targets_.begin() + static_cast<long>(slot));
  // Later nodes moved down by one, so their slots must follow: after removing A from [A, B, C], B
  // becomes 0 and C becomes 1.
  for (std::size_t i = slot; i < targets_.size(); ++i) targets_[i]->actionSlot_ = static_cast<long>(i);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Node* target = action->getTarget();
  if (!target) return;
  auto& list = target->actions_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == action) {
      removeAt(target, i);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (!target || tag == Action::INVALID_TAG) return;
  auto& list = target->actions_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->getTag() == tag) {
      removeAt(target, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  if (!target || tag == Action::INVALID_TAG) return;
  auto& list = target->actions_;
  // Walks backwards so an erase doesn't shift entries still to be checked. The size is tested
  // again because stop() may have shortened the list further.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i < list.size() && list[i]->getTag() == tag) removeAt(target, i);
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (!target) return;
  std::vector<RefPtr<Action>> list;
  // Empties the node's list before stopping anything, so whatever stop() sets off can't disturb
  // this loop.
  list.swap(target->actions_);
  for (auto& action : list) action->stop();
  detachIfEmpty(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (!target || tag == Action::INVALID_TAG) return nullptr;
  for (const auto& action : target->actions_)
    if (action->getTag() == tag) return action.get();
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  return target ? target->actions_.size() : 0;
}

void ActionManager::update(float dt) {
  updating_ = true;
  const std::uint64_t serial = ++serial_;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Node* target = targets_[i];
    if (!target || !target->isRunning()) continue;
    // Holds the node until its turn ends, even if a call-back drops the last other reference.
    RefPtr<Node> keep(target);
    // The list may change under a call-back; step a copy and check each action is still bound.
    scratch_.assign(target->actions_.begin(), target->actions_.end());
    for (std::size_t k = 0; k < scratch_.size(); ++k) {
      Action* action = scratch_[k].get();
      if (action->getTarget() != target || action->addedIn_ == serial) continue;
      action->step(dt);
      // The step may already have removed the action or bound it to another node, so the target is
      // checked again.
      if (action->isDone() && action->getTarget() == target) removeAction(action);
      if (!target->isRunning()) break;
    }
    scratch_.clear();
  }
  updating_ = false;
  targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
  // Compacting shifts nodes: with [A, null, C], C's slot goes from 2 to 1.
  for (std::size_t i = 0; i < targets_.size(); ++i) targets_[i]->actionSlot_ = static_cast<long>(i);
}

void ActionManager::removeAllActions() {
  // Works on a copy, since emptying a node also changes targets_.
  const std::vector<Node*> targets = targets_;
  for (Node* t : targets)
    if (t) removeAllActionsFromTarget(t);
  targets_.clear();
}

}  // namespace engine

// The base of touch, key and wheel listeners. A listener is attached either to a node (scene-graph
// priority: ordered by the node's drawing order, and silent while the node is not visible or not
// in the running scene) or to a fixed priority (lower numbers first; negative ones before the
// scene graph, positive ones after it).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
 public:
  enum class Kind { TouchOneByOne, Keyboard, Wheel };

  Kind getKind() const { return kind_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  // Whether it is currently added to the dispatcher.
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Kind kind) : kind_(kind) {}

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  long order_ = 0;  // scratch: position in the current dispatch order
  unsigned long added_ = 0;
};

}  // namespace engine

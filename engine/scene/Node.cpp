// The scene-graph node: transform, appearance, children, and the bridges to the scheduler, the
// action manager and the event dispatcher.
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// One counter serves all nodes, and a child takes a new number at each insertion, a reorder
// included, so a larger number means a later insertion.
std::uint64_t nextArrival = 0;

// Multiplies two bytes as fractions of 255, rounded to nearest: 255 leaves the other value as it
// is, and 128 with 128 gives (16384 + 127) / 255 = 64.
std::uint8_t mulByte(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }
}  // namespace

Node::Node() = default;

Node::~Node() {
  // Children first lose their parent; they die with their last reference.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    // Gives back the reference taken in addChild. A child somebody else still holds lives on as a
    // root, which is why its parent pointer is cleared first.
    child->release();
  }
  children_.clear();
  Stage& stage = Stage::get();
  // Each manager is asked only when this node's own bookkeeping shows something registered, so a
  // plain node dies without a lookup. What they hold for this target has to go before its memory
  // does.
  if (actionSlot_ >= 0 || !actions_.empty()) stage.getActionManager()->removeAllActionsFromTarget(this);
  if (updateSlot_ >= 0 || timerCount_ > 0) stage.getScheduler()->unscheduleAllForTarget(this);
  if (listenerCount_ > 0) stage.getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() { return makeRef<Node>(); }

bool Node::init() { return true; }

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
  // Asks the virtual getter and not contentSize_, because a subclass may work its size out on
  // demand, as Label does. An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50).
  const Size& s = getContentSize();
  return {anchor_.x * s.width, anchor_.y * s.height};
}
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
  const Vec2 anchor = getAnchorPointInPoints();
  // Translate to the position, rotate and scale about the anchor. A node that ignores its anchor
  // for placement moves by the (scaled) anchor first, so that its origin lands on the position.
  Vec2 at = position_;
  // With position P, scale 2 and an anchor at (50, 50) points, the node is placed at P + (100,
  // 100); its origin is then drawn 100 lower and further left, exactly on P when there is no
  // rotation.
  if (ignoreAnchorForPosition_) at += Vec2(anchor.x * scaleX_, anchor.y * scaleY_);
  AffineTransform t = AffineTransform::translation(at.x, at.y);
  if (rotation_ != 0) t = t * AffineTransform::rotation(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) t = t * AffineTransform::scaling(scaleX_, scaleY_);
  // The rightmost factor acts on a point first: the anchor is moved to the origin, then come
  // scale, rotation and position. Changing the order would make the node turn and grow about
  // another point.
  if (anchor.x != 0 || anchor.y != 0) t = t * AffineTransform::translation(-anchor.x, -anchor.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor goes on the left, so the point passes through the nearest parent first and the
  // root last. Nothing is cached: the cost grows with the depth of the node.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // The result is measured from the anchor point instead of the bottom-left corner, so a world
  // point lying on the anchor gives (0, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  // A null touch answers a zero vector, which a caller can't tell from a touch on the node's
  // origin.
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

void Node::followScreen(const Vec2& point, const Vec2& stretch, ScreenArea area) {
  // Only records the rule, replacing any earlier one; the node moves at the next
  // followScreenChange.
  follow_ = Follow{true, area, point, stretch};
}

void Node::followScreenChange(const Rect& oldVisible, const Rect& newVisible, const Rect& oldCanvas,
                              const Rect& newCanvas) {
  if (follow_.on) {
    const bool canvas = follow_.area == ScreenArea::CANVAS;
    const Rect& from = canvas ? oldCanvas : oldVisible;
    const Rect& to = canvas ? newCanvas : newVisible;
    // The followed point is a fraction of the area. If the area goes from x 0, width 640 to x -80,
    // width 800, point.x = 1 moves from 640 to 720, so a node under an unscaled parent shifts by
    // 80.
    const Vec2 a(from.origin.x + from.size.width * follow_.point.x, from.origin.y + from.size.height * follow_.point.y);
    const Vec2 b(to.origin.x + to.size.width * follow_.point.x, to.origin.y + to.size.height * follow_.point.y);
    // The world's move as the parent sees it (a scaled parent sees it scaled).
    const Vec2 delta = parent_ ? parent_->convertToNodeSpace(b) - parent_->convertToNodeSpace(a) : b - a;
    // The position is shifted and not recomputed, so an offset the game gave the node from its
    // followed point survives the change.
    if (delta != Vec2()) setPosition(position_ + delta);
    if (follow_.stretch != Vec2()) {
      const Size& s = getContentSize();
      // A stretch of 1 takes the whole growth of the area and 0.5 half of it: from 640 to 800
      // wide, the node becomes 160 or 80 wider.
      stretchWithScreen(Size(s.width + (to.size.width - from.size.width) * follow_.stretch.x,
                             s.height + (to.size.height - from.size.height) * follow_.stretch.y));
    }
  }
  // A copy: a node's move must not disturb the walk.
  const std::vector<Node*> children = children_;
  for (Node* child : children) child->followScreenChange(oldVisible, newVisible, oldCanvas, newCanvas);
  // Runs for every node reached, following or not, and after its children have been handled, so an
  // override finds the subtree already moved.
  onScreenChanged();
}

// The box is in the parent's coordinates, with this node's scale and rotation applied.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(Vec2(), getContentSize())); }

bool Node::containsWorldPoint(const Vec2& worldPoint) const {
  // The point is brought into the node's own space, so a rotated or scaled node is tested by its
  // real outline and not by its larger upright bounding box.
  const Vec2 local = convertToNodeSpace(worldPoint);
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool Node::isWorldPointInsideClipping(const Vec2& worldPoint) const {
  // Starts at the parent: a node's own clipping cuts its children, not itself. One clipping
  // ancestor that misses the point is enough to refuse it.
  for (const Node* p = parent_; p; p = p->parent_)
    if (p->clipsChildren() && !p->containsWorldPoint(worldPoint)) return false;
  return true;
}

// --- Appearance --------------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
  std::uint8_t o = opacity_;
  // The walk ends at the first ancestor that doesn't cascade, even if one above it does. A node at
  // 128 under a cascading parent at 128 shows at 64.
  for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = mulByte(o, p->opacity_);
  return o;
}

Color3B Node::getDisplayedColor() const {
  Color3B c = color_;
  for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
    c = {mulByte(c.r, p->color_.r), mulByte(c.g, p->color_.g), mulByte(c.b, p->color_.b)};
  }
  return c;
}

// 255 is the neutral factor: children of a node that doesn't cascade start from full opacity,
// whatever this node's own is.
std::uint8_t Node::inheritedOpacityForChildren() const { return cascadeOpacity_ ? getDisplayedOpacity() : 255; }
Color3B Node::inheritedColorForChildren() const { return cascadeColor_ ? getDisplayedColor() : Color3B::WHITE; }

// --- Children ----------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
  // A child has to be moved within its parent's list, which is kept sorted by z. Setting the same
  // z again also moves it, to after its equals.
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    zOrder_ = z;
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->zOrder_ = zOrder;
  child->arrival_ = ++nextArrival;
  // After every sibling with a z-order not above the new one: equal z keeps insertion order.
  auto it = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const Node* n) { return z < n->zOrder_; });
  // Needs a list already sorted by z and without this child in it. No reference is taken here;
  // that is left to the callers.
  children_.insert(it, child);
}

// A null child passes on z 0 only to get as far as canAdopt, which logs and refuses it.
void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }


// Refusals are logged and leave both nodes as they were. A node that has a parent must be removed
// from it before it can be added elsewhere.
bool Node::canAdopt(const Node* child) const {
  if (!child) {
    log("engine: addChild with a null child ignored");
    return false;
  }
  if (child->parent_) {
    log("engine: addChild of a node that already has a parent ignored");
    return false;
  }
  if (child == this) {
    log("engine: a node cannot be its own child");
    return false;
  }
  return true;
}

void Node::addChild(Node* child, int zOrder) {
  if (!canAdopt(child)) return;
  child->retain();
  child->parent_ = this;
  insertChild(child, zOrder);
  // Comes last, so that onEnter already finds the parent and the siblings. Under a parent that
  // isn't running, the child enters later, with the parent's own onEnter.
  if (running_) child->onEnter();
}

void Node::addChild(Node* child, int zOrder, int tag) {
  // Checked here as well as in the call below, so that a refused child keeps its old tag. The tag
  // is set before adding because onEnter may look at it.
  if (!canAdopt(child)) return;
  child->tag_ = tag;
  addChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, const std::string& name) {
  if (!canAdopt(child)) return;
  child->name_ = name;
  addChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
  // Looks at direct children only; when several share the tag, the first in z-order wins.
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Null when the topmost node is not a Scene, as in a tree that hasn't been put in one yet.
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::detachChild(std::size_t index, bool cleanup) {
  Node* child = children_[index];
  // Keep the child alive through its exit and clean-up, which may run arbitrary game code.
  RefPtr<Node> keep(child);
  // Exit comes before clean-up, and both run while the child is still attached, so its code can
  // still reach its parent and siblings.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have reordered or removed children; find it again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // Not found means that the child's own code already removed it and its reference was released
  // then; a second release would be one too many.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // Goes through the parent's virtual removeChild, so an override such as Menu's sees it. This
  // node may be destroyed by the time the call returns.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The child keeps its reference, parent and running state; only its place changes, so there is
  // no exit or enter.
  children_.erase(it);
  insertChild(child, zOrder);
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("engine: runAction with a null action ignored");
    return nullptr;
  }
  getActionManager()->addAction(action, this);
  return action;
}

void Node::stopAction(Action* action) {
  // An action running on another node is left alone.
  if (action && action->getTarget() == this) getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

// --- Schedules ---------------------------------------------------------------------------------

void Node::scheduleUpdate() { getScheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(Callback callback, float interval, const std::string& key) {
  getScheduler()->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0, key);
}
void Node::schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key) {
  getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, key);
}
void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
  getScheduler()->scheduleOnce(std::move(callback), this, delay, key);
}
void Node::scheduleOnce(Callback callback, float delay) {
  static std::uint64_t serial = 0;
  // The serial is shared by all nodes, giving "once#1", "once#2" and so on, so that one unnamed
  // call doesn't replace another. The caller isn't told the key.
  scheduleOnce(std::move(callback), delay, "once#" + std::to_string(++serial));
}
void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

// --- Life cycle --------------------------------------------------------------------------------

void Node::onEnter() {
  RefPtr<Node> keep(this);
  // Set before the children enter, so a child added meanwhile enters at once through addChild.
  running_ = true;
  // Copy: a child's onEnter may add or remove siblings.
  const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  // Skips a child that a sibling's onEnter has removed, or that is already running, so none enters
  // twice.
  for (Node* child : children)
    if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
  RefPtr<Node> keep(this);
  const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (Node* child : children)
    if (child->parent_ == this && child->running_) child->onExit();
  // Cleared after the children have left, so during their onExit this node still counts as
  // running.
  running_ = false;
}

void Node::cleanup() {
  RefPtr<Node> keep(this);
  // Call-backs owned by this node (posted tasks, HTTP completions) are dropped from now on.
  expireWeakRefs();
  stopAllActions();
  unscheduleAllCallbacks();
  unscheduleUpdate();
  if (listenerCount_ > 0) getEventDispatcher()->removeEventListenersForTarget(this);
  const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  // The children stay attached: clean-up stops the work of the whole subtree but takes nothing out
  // of it.
  for (Node* child : children) child->cleanup();
}

// --- Drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  // An invisible node hides its whole subtree, since the children are reached only from here.
  if (!visible_) return;
  visitChildren(renderer, parentTransform * getNodeToParentTransform());
}

bool Node::getDrawBounds(Rect& bounds) const {
  // The bounds are in the node's own space. An override that returns false is never culled by
  // isCulled, and one that draws outside its content size has to report the larger box.
  bounds = Rect(Vec2(), getContentSize());
  return true;
}

bool Node::isCulled(const Renderer& renderer, const AffineTransform& transform) const {
  if (!renderer.hasCullRect()) return false;
  Rect bounds;
  return getDrawBounds(bounds) && renderer.isCulled(transform.apply(bounds));
}

void Node::visitCulled(Renderer& renderer, const AffineTransform& transform) {
  renderer.countCulledNode();
  // What a clipping node holds is cut to its own box, which shows nothing.
  if (clipsChildren()) return;
  Rect own;
  getDrawBounds(own);
  // The node is off screen, but a child may stick out of its box and still show, so each visible
  // child is looked at.
  for (Node* child : children_) {
    if (!child->visible_) continue;
    const AffineTransform toParent = child->getNodeToParentTransform();
    Rect bounds;
    const bool inside = child->getDrawBounds(bounds) && [&] {
      const Rect b = toParent.apply(bounds);
      // A child wholly inside a box that is off screen is off screen too, so it needs no test
      // against the screen. One that sticks out, or has no bounds, takes the normal path and is
      // tested by itself.
      return b.getMinX() >= own.getMinX() && b.getMaxX() <= own.getMaxX() && b.getMinY() >= own.getMinY() &&
             b.getMaxY() <= own.getMaxY();
    }();
    if (inside) {
      child->visitCulled(renderer, transform * toParent);
    } else {
      child->visit(renderer, transform);
    }
  }
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& transform) {
  if (isCulled(renderer, transform)) {
    visitCulled(renderer, transform);
    return;
  }
  std::size_t i = 0;
  const std::size_t n = children_.size();
  // Children with a negative z are drawn behind this node and the rest over it: with z of -1, 0
  // and 3, the node's own draw comes after the first. This relies on the list being sorted.
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, transform);
  draw(renderer, transform);
  for (; i < n; ++i) children_[i]->visit(renderer, transform);
}

void Node::draw(Renderer&, const AffineTransform&) {}

Scheduler* Node::getScheduler() const { return Stage::get().getScheduler(); }
ActionManager* Node::getActionManager() const { return Stage::get().getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Stage::get().getEventDispatcher(); }

}  // namespace engine

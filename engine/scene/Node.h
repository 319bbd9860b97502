// The scene-graph node: a transform (position, anchor, size, scale, rotation), visibility,
// opacity and tint that can cascade to children, a z-ordered list of children found by tag or
// name, and access to the actions, schedules and drawing of the engine.
//
// Ownership: nodes are reference counted (engine/base/Ref.h). A parent retains its children.
// Removing a node "with clean-up" stops its actions, its schedules and its event listeners; that
// is safe from inside any of its own call-backs (action, touch handler, update).
//
// Actions and schedules of a node only advance while the node is running, that is while it is
// part of the running scene (between onEnter and onExit).
//
// Default anchors: (0, 0) for plain nodes, layers, menus and scroll views (their position is
// their bottom-left corner); (0.5, 0.5) for sprites, labels, digit labels, nine-slice frames,
// menu items, buttons and progress bars (their position is their centre).
//
// Layers and scenes (and so colour layers and menus) place themselves by their origin whatever
// their anchor: their bottom-left corner sits at their position, and the anchor only sets the
// pivot of scale and rotation. A 640-wide layer anchored at its top centre and added to a scroll
// view without a position fills the view's container from its bottom-left corner. Scroll views
// are the exception: their anchor places them like any other node.
//
//   Sprite* coin = Sprite::createWithSpriteFrameName("coin.png");
//   coin->setAnchorPoint(Vec2(0.5f, 0));       // bottom centre ...
//   coin->setPosition(320, 100);               // ... at (320, 100)
//   layer->addChild(coin, 5, 42);              // z-order 5, tag 42
//   coin->runAction(FadeIn::create(0.5f));
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // A plain node: position (0, 0), anchor (0, 0), no size.
  static Node* create();
  // Set-up run by create(); subclasses extend it and answer false on failure.
  virtual bool init();

  // --- Transform -------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  // Anchor point in 0..1 of the content size: the point placed at the position, and the pivot of
  // scale and rotation.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  // With true the anchor does not move the node: its origin is placed at its position (the
  // anchor stays the pivot of scale and rotation). True for layers and scenes.
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setContentSize(const Size& size);
  // Virtual so that nodes that size themselves lazily (labels) can bring the size up to date.
  virtual const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale) { setScale(scale, scale); }
  virtual void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
  void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // Mirroring; sprites mirror their picture, other nodes only keep the flag.
  virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
  virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  // --- Appearance ------------------------------------------------------------------------
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }
  // The opacity actually drawn: this node's own, times its parent's displayed opacity when the
  // parent cascades.
  std::uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // Tint multiplied into the picture; white leaves it unchanged. Labels use it as the colour of
  // their letters instead (see Label).
  virtual void setColor(const Color3B& color) { color_ = color; }
  virtual const Color3B& getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // --- Identity --------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }

  // Drawing order among siblings: ascending; equal values keep the order of insertion.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return zOrder_; }

  // --- Children --------------------------------------------------------------------------
  // Every form ends in addChild(child, zOrder), which containers (the scroll view) override. A
  // refused child (null, already in a tree, the node itself) is left untouched, its tag and name
  // included, with a log line.
  void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  void addChild(Node* child, int zOrder, const std::string& name);

  virtual Node* getChildByTag(int tag) const;
  virtual Node* getChildByName(const std::string& name) const;
  template <class T>
  T* getChildByTag(int tag) const {
    return dynamic_cast<T*>(getChildByTag(tag));
  }
  template <class T>
  T* getChildByName(const std::string& name) const {
    return dynamic_cast<T*>(getChildByName(name));
  }
  // In drawing order.
  const std::vector<Node*>& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is in, if any.
  Scene* getScene() const;

  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int zOrder);

  // --- Coordinates -----------------------------------------------------------------------
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  // Between world (scene) points and this node's local points (origin at its bottom-left).
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, with the local origin at the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The node's rectangle (0, 0, content size) in its parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;
  // Whether a world point lies inside the node's own rectangle.
  bool containsWorldPoint(const Vec2& worldPoint) const;
  // Whether a world point is inside every clipping ancestor (scroll views): touches outside
  // the visible part of a scrolled list must not reach its buttons.
  bool isWorldPointInsideClipping(const Vec2& worldPoint) const;
  // Nodes that clip their children to their own rectangle answer true.
  virtual bool clipsChildren() const { return false; }

  // --- Following the screen ---------------------------------------------------------------
  // What a node placed against the screen keeps when the screen changes shape (a phone turned,
  // a window resized): its position keeps its distance to a point of the visible area (or of
  // the canvas), given as fractions of it ((0.5, 1) is the top centre), and its content size
  // grows by `stretch` times the area's growth ((0, 1): as much taller as the area). Moves
  // made since by the game or by actions compose with it. Only the nodes placed against the
  // screen declare it, not the children that their parent carries along.
  enum class ScreenArea { VISIBLE, CANVAS };
  void followScreen(const Vec2& point, const Vec2& stretch = Vec2(), ScreenArea area = ScreenArea::VISIBLE);
  bool isFollowingScreen() const { return follow_.on; }
  // Moves this node and its descendants as above from one visible area and canvas to the next.
  void followScreenChange(const Rect& oldVisible, const Rect& newVisible, const Rect& oldCanvas, const Rect& newCanvas);
  // The size a following node takes when the screen stretches it (scroll views keep their page
  // where it was).
  virtual void stretchWithScreen(const Size& size) { setContentSize(size); }
  // Told, after the moves, that the screen changed: a screen that keeps the visible area in
  // fields of its own reads it again here.
  virtual void onScreenChanged() {}

  // --- Actions ---------------------------------------------------------------------------
  // Starts the action on this node and returns it.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- Schedules -------------------------------------------------------------------------
  using Callback = std::function<void(float)>;
  // update(dt) every frame while running.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // `callback` every `interval` seconds (0: every frame); replaces a schedule with the same key.
  void schedule(Callback callback, float interval, const std::string& key);
  // Runs `repeat` + 1 times in all, the first after `delay` seconds.
  void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
  // `callback` once, `delay` seconds from now.
  void scheduleOnce(Callback callback, float delay, const std::string& key);
  // The same without a key: every call adds one more one-shot (unscheduleAllCallbacks or a
  // clean-up drops it).
  void scheduleOnce(Callback callback, float delay);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // --- Life cycle ------------------------------------------------------------------------
  // Called when the node (or an ancestor) joins the running scene, and when it leaves it.
  virtual void onEnter();
  virtual void onExit();
  // Stops actions, schedules and listeners of this node and all its descendants, and empties
  // their weak handles (engine/base/WeakRef.h), which drops the call-backs they own.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Drawing ---------------------------------------------------------------------------
  // Draws this node and its children: children with negative z, itself, then the others.
  // `parentTransform` maps the parent's space to the output.
  virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
  // Draws this node's own content; `transform` maps its local points to the output.
  virtual void draw(Renderer& renderer, const AffineTransform& transform);
  // The rectangle this node's own drawing covers, in its local points: its content box unless it
  // draws beyond it. Nodes whose drawing cannot be bounded answer false and are never culled.
  // A node whose bounds lie wholly outside what can show (the renderer's cull rectangle) is not
  // drawn, nor are the descendants whose bounds lie inside its own.
  virtual bool getDrawBounds(Rect& bounds) const;

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  EventDispatcher* getEventDispatcher() const;

 public:
  Node();

 protected:
  ~Node() override;

  // Opacity and colour reaching this node's children when they inherit from it.
  std::uint8_t inheritedOpacityForChildren() const;
  Color3B inheritedColorForChildren() const;
  // Visits the children of this node with the given transform, drawing self in between; leaves
  // out what lies wholly outside what can show.
  void visitChildren(Renderer& renderer, const AffineTransform& transform);
  // Whether this node, drawn with `transform`, lies wholly outside what can show.
  bool isCulled(const Renderer& renderer, const AffineTransform& transform) const;
  // Visits what of a culled node may still show: the children whose bounds are not inside its own.
  void visitCulled(Renderer& renderer, const AffineTransform& transform);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool flippedX_ = false, flippedY_ = false;
  bool visible_ = true;
  bool ignoreAnchorForPosition_ = false;
  std::uint8_t opacity_ = 255;
  Color3B color_ = Color3B::WHITE;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;

 private:
  friend class ActionManager;
  friend class Scheduler;
  friend class EventDispatcher;
  friend class Director;

  // Whether addChild may take `child`; logs why not.
  bool canAdopt(const Node* child) const;
  void insertChild(Node* child, int zOrder);
  void detachChild(std::size_t index, bool cleanup);

  struct Follow {
    bool on = false;
    ScreenArea area = ScreenArea::VISIBLE;
    Vec2 point, stretch;
  };
  Follow follow_;
  int tag_ = INVALID_TAG;
  std::string name_;
  int zOrder_ = 0;
  std::uint64_t arrival_ = 0;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool running_ = false;

  // Book-keeping of the engine's managers.
  std::vector<RefPtr<Action>> actions_;
  long actionSlot_ = -1;
  long updateSlot_ = -1;
  int timerCount_ = 0;
  int listenerCount_ = 0;
  long drawOrder_ = -1;  // filled in by the event dispatcher when it orders listeners
};

}  // namespace engine

// Touch and key delivery: drawing order, claiming, swallowing, visibility, listeners or nodes
// that go away during delivery, and keys that press a node.
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyTap.h"
#include "tests/engine/scene/EngineFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::EngineTest;

// Builds small node trees, sends touches and keys through the dispatcher, and compares what the
// listeners wrote down with the expected order. listen attaches a journal-writing touch listener
// to a node, and add makes a child at a given z. A touch runs from began through moved to ended or
// cancelled under one finger number, and a listener's answer to began decides whether it hears the
// rest. Since the journal belongs to the fixture, each test starts with an empty one.
class TouchTest : public EngineTest {
 protected:
  // A listener on `node` that writes "<name> <phase>" into the journal and claims when told.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true, bool swallow = false) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name and the answer are captured by value, because the handlers run long after listen
    // has returned.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      journal.push_back(name + " began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
    input()->addEventListenerWithSceneGraphPriority(l, node);
    // Returned so that a test can swap a handler after registration.
    return l;
  }
  Node* add(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
  }
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(TouchTest, TheTopMostDrawnNodeHearsFirst) {
  Node* low = add(scene, 1);
  Node* high = add(scene, 3);
  Node* middle = add(scene, 2);
  Node* sameZLater = add(scene, 2);  // equal z: added later, drawn later, hears earlier
  Node* childOfLow = add(low, 0);    // drawn after its parent
  Node* underLow = add(low, -1);     // negative z: drawn before its parent
  // Registered in an order unlike the expected one, so the result cannot come from registration
  // order. These listeners claim without swallowing, which lets one touch reach them all.
  listen(low, "low");
  listen(high, "high");
  listen(middle, "middle");
  listen(sameZLater, "later");
  listen(childOfLow, "child");
  listen(underLow, "under");
  input()->dispatchTouchBegan(0, Vec2(1, 1));
  // The exact reverse of drawing order, which is under, low, child, middle, later, high. A child's
  // z counts only among its siblings, so low's whole subtree stays below middle.
  EXPECT_EQ(journal, (Journal{"high began", "later began", "middle began", "child began", "low began", "under began"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTheTouchFromListenersBelow) {
  Node* low = add(scene, 1);
  Node* high = add(scene, 2);
  listen(low, "low");
  listen(high, "high", /*claim=*/true, /*swallow=*/true);
  tap(Vec2());
  // low misses the end as well as the start: it was not asked at began, so it has no claim.
  EXPECT_EQ(journal, (Journal{"high began", "high ended"}));
}

TEST_F(TouchTest, OnlyClaimingListenersHearTheRestOfTheTouch) {
  Node* low = add(scene, 1);
  Node* high = add(scene, 2);
  listen(low, "low", true);
  listen(high, "high", /*claim=*/false, /*swallow=*/true);  // a swallow without a claim hides nothing
  input()->dispatchTouchBegan(3, Vec2());
  input()->dispatchTouchMoved(3, Vec2(5, 0));
  input()->dispatchTouchMoved(4, Vec2(5, 0));  // an unknown finger is ignored
  input()->dispatchTouchCancelled(3, Vec2(5, 0));
  // high answered false, so it hears began and nothing more, while low's claim brings it the move
  // and the cancel.
  EXPECT_EQ(journal, (Journal{"high began", "low began", "low moved", "low cancelled"}));
}

TEST_F(TouchTest, HiddenOrDetachedNodesHearNothing) {
  Node* hidden = add(scene, 1);
  hidden->setVisible(false);
  // The child is visible itself and must go unheard because of its parent alone.
  Node* hiddenParent = add(scene, 1);
  Node* child = add(hiddenParent, 0);
  hiddenParent->setVisible(false);
  // No parent holds this node, so the RefPtr keeps it alive for the test.
  RefPtr<Node> detached = Node::create();
  // A tree under a scene that is not running must be as deaf as a detached node.
  Scene* other = Scene::create();
  Node* elsewhere = add(other, 0);
  listen(hidden, "hidden");
  listen(child, "child");
  listen(detached, "detached");
  listen(elsewhere, "elsewhere");
  // Its two journal lines prove that the tap was delivered, so the silence of the others means
  // something.
  Node* shown = add(scene, 0);
  listen(shown, "shown");
  tap(Vec2());
  EXPECT_EQ(journal, (Journal{"shown began", "shown ended"}));
}

TEST_F(TouchTest, ListenersRemovedDuringDeliveryAreSkippedSafely) {
  Node* low = add(scene, 1);
  Node* high = add(scene, 2);
  auto* lowListener = listen(low, "low");
  auto* highListener = EventListenerTouchOneByOne::create();
  highListener->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("high began");
    input()->removeEventListener(lowListener);  // a listener below, not yet called
    return true;
  };
  highListener->onTouchEnded = [&](Touch*, Event*) {
    journal.push_back("high ended");
    // The handler being run belongs to the listener that goes away here, so the dispatcher has to
    // keep it usable until the call returns.
    high->removeFromParent();  // its own node, with its listener
  };
  input()->addEventListenerWithSceneGraphPriority(highListener, high);
  tap(Vec2());
  // Finds no listener left and adds nothing to the journal.
  tap(Vec2());
  EXPECT_EQ(journal, (Journal{"high began", "high ended"}));
  // Zero shows that removing a node also takes its listener off the dispatcher.
  EXPECT_EQ(input()->listenerCount(), 0u);
}

TEST_F(TouchTest, NodeRemovedMidTouchGetsNoMoreEvents) {
  Node* low = add(scene, 1);
  Node* high = add(scene, 2);
  listen(low, "low");
  auto* l = listen(high, "high");
  // high hears the move first, so low is gone before its turn. Although low claimed the touch at
  // began, it must get neither this move nor the end.
  l->onTouchMoved = [&](Touch*, Event*) {
    journal.push_back("high moved");
    low->removeFromParent();
  };
  input()->dispatchTouchBegan(0, Vec2());
  input()->dispatchTouchMoved(0, Vec2(1, 1));
  input()->dispatchTouchEnded(0, Vec2(1, 1));
  EXPECT_EQ(journal, (Journal{"high began", "low began", "high moved", "high ended"}));
}

TEST_F(TouchTest, FixedPrioritiesSurroundTheSceneGraph) {
  Node* n = add(scene, 5);
  listen(n, "graph");
  // Registered with 5 before -5, so only the priority can explain the order: negative ones run
  // before the scene graph, positive ones after it.
  for (int priority : {5, -5}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, priority](Touch*, Event*) {
      journal.push_back("fixed " + std::to_string(priority));
      return false;
    };
    input()->addEventListenerWithFixedPriority(l, priority);
  }
  input()->dispatchTouchBegan(0, Vec2());
  EXPECT_EQ(journal, (Journal{"fixed -5", "graph began", "fixed 5"}));
}

TEST_F(TouchTest, TouchKnowsWhereItStartedAndWasBefore) {
  Node* n = add(scene, 0);
  std::vector<Vec2> seen;
  auto* l = listen(n, "n");
  l->onTouchMoved = [&](Touch* t, Event*) {
    // Overwritten on each move, so the values checked come from the second one: previous (12, 15),
    // now (20, 30), hence a delta of (8, 15).
    seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
  };
  input()->dispatchTouchBegan(0, Vec2(10, 10));
  input()->dispatchTouchMoved(0, Vec2(12, 15));
  input()->dispatchTouchMoved(0, Vec2(20, 30));
  EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(10, 10), Vec2(12, 15), Vec2(20, 30), Vec2(8, 15)}));
}

TEST_F(TouchTest, KeyReleasesReachRunningNodesUntilOneStopsThem) {
  Node* hidden = add(scene, 1);
  hidden->setVisible(false);  // keys do not need a visible node
  Node* top = add(scene, 2);
  RefPtr<Node> detached = Node::create();
  std::vector<std::string> keys;
  // name and stop are copied into the handler because they are gone once this helper returns; keys
  // outlives the deliveries and is taken by reference.
  auto listenKeys = [&](Node* node, const std::string& name, bool stop) {
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&keys, name, stop](KeyCode key, Event* e) {
      keys.push_back(name + (key == KeyCode::BACK ? " back" : " other"));
      if (stop) e->stopPropagation();
    };
    input()->addEventListenerWithSceneGraphPriority(l, node);
  };
  listenKeys(hidden, "hidden", false);
  listenKeys(top, "top", false);
  listenKeys(detached, "detached", false);
  input()->dispatchKeyReleased(KeyCode::BACK);
  // top has the higher z and hears first, as with touches. The detached node is not running and
  // hears nothing.
  EXPECT_EQ(keys, (std::vector<std::string>{"top back", "hidden back"}));
  keys.clear();
  // Highest z, so it hears the key first and the other two are cut off. ENTER is not BACK, hence
  // "other" in its line.
  Node* stopper = add(scene, 3);
  listenKeys(stopper, "stopper", true);
  input()->dispatchKeyReleased(KeyCode::ENTER);
  EXPECT_EQ(keys, (std::vector<std::string>{"stopper other"}));
}

// A key presses the node it names as a finger on the node's centre would, and that node only:
// the top-most shown taker of the key gets it, a hidden one lets it pass, and a node under
// something that takes the touch first (a window's overlay) is not pressed at all.
TEST_F(TouchTest, AKeyPressesOnlyTheNodeItNames) {
  // Buttons of 100 x 100 points that claim and swallow a touch on themselves.
  const auto button = [&](int z, Vec2 at, Size size, const std::string& name) {
    Node* n = add(scene, z);
    n->setContentSize(size);
    n->setPosition(at);
    auto* l = listen(n, name, true, true);
    l->onTouchBegan = [this, n, name](Touch* t, Event*) {
      if (!n->getBoundingBox().containsPoint(t->getLocation())) return false;
      journal.push_back(name + " began");
      return true;
    };
    return n;
  };
  Node* telephone = button(1, Vec2(100, 100), Size(100, 100), "telephone");
  Node* ok = button(2, Vec2(300, 300), Size(100, 100), "ok");
  KeyTap::add(telephone, {KeyCode::SPACE, KeyCode::ENTER});
  KeyTap::add(ok, {KeyCode::ENTER});
  const auto press = [&](KeyCode key) {
    journal.clear();
    input()->dispatchKeyPressed(key);
    input()->dispatchKeyReleased(key);
    return journal;
  };
  EXPECT_EQ(press(KeyCode::SPACE), (Journal{"telephone began", "telephone ended"}));
  EXPECT_EQ(press(KeyCode::ENTER), (Journal{"ok began", "ok ended"})) << "the top-most taker of Enter";
  ok->setVisible(false);
  EXPECT_EQ(press(KeyCode::ENTER), (Journal{"telephone began", "telephone ended"})) << "a hidden taker lets it pass";
  ok->setVisible(true);
  EXPECT_EQ(press(KeyCode::DIGIT_1), Journal{}) << "a key nobody takes";

  // A window's overlay over everything, with its own button over the telephone's centre: Space
  // reaches neither, and what they claimed is taken back.
  button(5, Vec2(0, 0), Size(640, 1136), "overlay");
  button(6, Vec2(90, 90), Size(120, 120), "unlock");
  EXPECT_EQ(press(KeyCode::SPACE), (Journal{"unlock began", "unlock cancelled"}));
  EXPECT_FALSE(input()->hasActiveTouches());
}

}  // namespace
}  // namespace engine

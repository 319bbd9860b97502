// Finding a node by its tag/name path, and where its centre is drawn.
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class NodePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    Node* outer = Node::create();  // tag 106, scaled by 2 at (100, 200)
    outer->setPosition(100, 200);
    outer->setScale(2);
    scene->addChild(outer, 0, 106);
    Node* inner = Node::create();  // tag 107, turned a quarter at (10, 10)
    inner->setPosition(10, 10);
    inner->setRotation(90);
    outer->addChild(inner, 0, 107);
    button = Node::create();
    button->setContentSize(Size(40, 20));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(30, 0);
    inner->addChild(button, 0, "TapBtn");
    Node* digits = Node::create();  // a name made of digits is not reachable by name
    outer->addChild(digits, 0, "42");
    plain = Node::create();
    plain->setContentSize(Size(40, 20));
    plain->setPosition(10, 10);
    outer->addChild(plain, 5, 7);
  }
  void TearDown() override {
    scene = nullptr;
    AutoreleasePool::getInstance().clear();
  }

  RefPtr<Scene> scene;
  Node* button = nullptr;
  Node* plain = nullptr;
};

TEST_F(NodePathTest, ResolvesTagsAndNames) {
  EXPECT_EQ(NodePath::resolve(scene, "106/107/TapBtn"), button);
  EXPECT_EQ(NodePath::resolve(scene, "106/7"), plain);
  EXPECT_EQ(NodePath::resolve(scene, " 106 / 7 "), plain);
  for (const char* missing : {"106/TapBtn", "106/107/108", "106/42", "107", "", "106//7", "99999999999"})
    EXPECT_EQ(NodePath::resolve(scene, missing), nullptr) << missing;
  EXPECT_EQ(NodePath::resolve(nullptr, "106"), nullptr);
}

TEST_F(NodePathTest, CentreIsInWorldPoints) {
  // The button's centre is (30, 0) in the turned node: a quarter turn clockwise sends it to
  // (0, -30), then (10, 10) on, doubled and moved to (100, 200).
  const Vec2 c = OnScreen::worldCenter(button);
  EXPECT_NEAR(c.x, 100 + 2 * 10, 1e-3);
  EXPECT_NEAR(c.y, 200 + 2 * (10 - 30), 1e-3);
  const Vec2 p = OnScreen::worldCenter(plain);
  EXPECT_NEAR(p.x, 100 + 2 * (10 + 20), 1e-3);
  EXPECT_NEAR(p.y, 200 + 2 * (10 + 10), 1e-3);
}

}  // namespace
}  // namespace engine

// Node paths with patterns: "*", "**", frame= and text= parts, escapes, scroll views seen through
// their container, and the first shown node in drawing order from the top when several match.
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class NodePatternTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerPicture("ok_btn.png", 100, 40);
    // An untagged screen layer; in it a menu (tag 107) with the item "TapBtn" made of a picture.
    Layer* screen = Layer::create();
    scene->addChild(screen);
    tapBtn = MenuItemSprite::create(Sprite::create("ok_btn.png"), Sprite::create("ok_btn.png"));
    tapBtn->setName("TapBtn");
    tapBtn->setPosition(320, 200);
    screen->addChild(Menu::create(tapBtn), 107, 107);
    // A window on top (tag 193) with its own "ok_btn.png" button, drawn over the first.
    Layer* window = Layer::create();
    scene->addChild(window, 193, 193);
    Node* frame = Node::create();
    window->addChild(frame);
    okBtn = MenuItemSprite::create(Sprite::create("ok_btn.png"), nullptr);
    okBtn->setPosition(320, 200);
    frame->addChild(Menu::create(okBtn));
    counter = Label::create("3/24 (12%)", 26);
    counter->setPosition(320, 900);
    window->addChild(counter);
    // A list: a view 640 x 300 at (0, 500) through which a page of rows 100 high is seen.
    list = ScrollView::create(Size(640, 300));
    list->setPosition(0, 500);
    list->setInnerContainerSize(Size(640, 1000));
    scene->addChild(list, 12, 12);
    Layer* page = Layer::create();
    page->setContentSize(Size(640, 1000));
    list->addChild(page, 13, 13);
    for (int i = 0; i < 10; ++i) {
      Node* row = Node::create();
      row->setContentSize(Size(600, 90));
      row->setPosition(20, 1000 - (i + 1) * 100.0f);
      page->addChild(row, 5, 5);  // the same tag on every row
      rows.push_back(row);
    }
  }

  MenuItemSprite* tapBtn = nullptr;
  MenuItemSprite* okBtn = nullptr;
  Label* counter = nullptr;
  ScrollView* list = nullptr;
  std::vector<Node*> rows;
};

TEST_F(NodePatternTest, PatternsNameNodesWithoutEveryUntaggedLayerOnTheWay) {
  struct Case {
    const char* path;
    Node* expected;
  };
  const std::vector<Case> cases = {
      {"**/TapBtn", tapBtn},
      {"*/107/TapBtn", tapBtn},
      {"*/*/TapBtn", tapBtn},
      {"107/TapBtn", nullptr},  // the menu is not a child of the scene
      {"193/**/frame=ok_btn.png", okBtn},
      {"193/*/*/frame=ok_btn.png", okBtn},
      {"**/frame=ok_btn.png", okBtn},  // the window's is drawn over the screen's
      {"**/text=3/24 (12%)", counter},  // the rest of the path, slashes included
      {"193/text=3\\/24 (12%)", counter},
      {"193/ text=3/24 (12%) ", counter},
      {"12/13/5", rows[2]},  // a scroll view's children are its container's; the last shown row
      {"12/*/5", rows[2]},
      {"**/frame=no_such.png", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(NodePath::resolve(scene, c.path), c.expected) << c.path;
  // Every node below the window: its frame node, menu, item, item picture, and the counter.
  EXPECT_EQ(NodePath::resolveAll(scene, "193/**").size(), 5u);
}

TEST_F(NodePatternTest, TheFirstShownMatchFromTheTopIsTheOneTouched) {
  // Rows 0 to 2 show through the view at the top of the page; the others are clipped away.
  const auto all = NodePath::resolveAll(scene, "12/13/5");
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all.front(), rows[9]) << "drawn last, so first from the top";
  EXPECT_EQ(NodePath::resolveShown(scene, "12/13/5"), rows[2]);
  EXPECT_TRUE(OnScreen::isShown(rows[0]));
  EXPECT_FALSE(OnScreen::isShown(rows[3])) << "its top edge only touches the view's bottom";
  list->jumpToBottom();
  EXPECT_EQ(NodePath::resolveShown(scene, "12/13/5"), rows[9]);

  // A hidden window gives way to what lies under it; a path naming only hidden nodes still finds
  // the node, but no shown one.
  scene->getChildByTag(193)->setVisible(false);
  EXPECT_EQ(NodePath::resolve(scene, "**/frame=ok_btn.png"), tapBtn);
  EXPECT_EQ(NodePath::resolve(scene, "193/**/frame=ok_btn.png"), okBtn);
  EXPECT_EQ(NodePath::resolveShown(scene, "193/**/frame=ok_btn.png"), nullptr);
  // Off the screen is not shown either.
  tapBtn->setPosition(-500, 200);
  EXPECT_EQ(NodePath::resolveShown(scene, "**/TapBtn"), nullptr);
}

TEST_F(NodePatternTest, MalformedPathsAreRefusedWithAReason) {
  for (const char* bad : {"", "106//7", "106/", "frame=", "**/text=", "99999999999"}) {
    std::string why;
    EXPECT_FALSE(NodePath::split(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  EXPECT_EQ(NodePath::split(" a \\ / b\\\\c "), (std::vector<std::string>{"a  ", "b\\c"}));
  EXPECT_EQ(NodePath::split("**/frame=main_bg/top_bg.png"), (std::vector<std::string>{"**", "frame=main_bg/top_bg.png"}));
}

}  // namespace
}  // namespace engine::testing

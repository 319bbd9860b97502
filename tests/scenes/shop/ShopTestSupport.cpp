/*
 * Finds nodes of the running shop, taps them and reads back what they show, for the shop's screen
 * tests. Lookups start at the shop and go through its scroll view to the page, or straight to the
 * open window, and give null when a step is missing. The tap helpers turn such a null into a test
 * failure, while the reading helpers answer with an empty string or false. Nothing is cached, so a
 * lookup made after a new shop is opened finds the new nodes. The game state has to be set through
 * the shared DataManager.
 */
#include "tests/scenes/shop/ShopTestSupport.h"

#include "engine/scripting/NodePath.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scenes/record/ScenarioLayer.h"

#include <algorithm>
#include <cmath>

void ShopTest::openShop() { run(ShopScene::createScene()); }

engine::ScrollView* ShopTest::scroll() const {
  return shop() ? shop()->getChildByTag<engine::ScrollView>(ShopScene::SCROLL_TAG) : nullptr;
}

engine::Node* ShopTest::page() const { return scroll() ? scroll()->getChildByTag(ShopScene::CONTENT_TAG) : nullptr; }

engine::Node* ShopTest::window() const { return shop() ? shop()->getChildByTag(ShopScene::WINDOW_TAG) : nullptr; }

// The count goes down only on children with the right tag, because && skips the decrement for the
// others. Cell 1 of area 1 asks for nth = 1 * 4 + 1 = 5, so five matches are passed over and the
// sixth is returned.
engine::Node* ShopTest::onPage(int tag, int nth) const {
  if (!page()) return nullptr;
  for (engine::Node* child : page()->getChildren()) {
    if (child->getTag() == tag && nth-- == 0) return child;
  }
  return nullptr;
}

std::vector<engine::Node*> ShopTest::stamps() const {
  std::vector<engine::Node*> found;
  if (!page()) return found;
  for (engine::Node* child : page()->getChildren())
    if (child->getTag() == ShopScene::STAMP_TAG) found.push_back(child);
  return found;
}

// The boxes can be compared directly because button and stamps are children of the same page. With
// y pointing up, the top-left corner is minimum x and maximum y; the small tolerance absorbs float
// rounding.
bool ShopTest::stamped(engine::Node* button) const {
  if (!button) return false;
  const engine::Rect box = button->getBoundingBox();
  const std::vector<engine::Node*> all = stamps();
  return std::any_of(all.begin(), all.end(), [&](engine::Node* stamp) {
    const engine::Rect s = stamp->getBoundingBox();
    return std::abs(s.getMinX() - box.getMinX()) < 0.01f && std::abs(s.getMaxY() - box.getMaxY()) < 0.01f;
  });
}

void ShopTest::tapOnPage(engine::Node* node) {
  // A failed ASSERT leaves only this helper; the calling test goes on, so it still has to check
  // what the tap should have brought.
  ASSERT_NE(node, nullptr) << "no such node on the page";
  engine::ScrollView* view = scroll();
  const engine::Rect box = node->getBoundingBox();
  // The page must be at least as tall as the view, or the lower bound of the clamp would lie above
  // 0. For a view of 800 and a page of 2000 the range is -1200 to 0: a node centred at 1500 gives
  // 400 - 1500 = -1100, while one at 100 gives 300 and is held at 0, off the middle but in view.
  const float lowest = view->getContentSize().height - view->getInnerContainerSize().height;
  const float y = std::clamp(view->getContentSize().height / 2 - box.getMidY(), lowest, 0.0f);
  view->setInnerContainerPosition(engine::Vec2(0, y));
  frames(1);
  tap(node);
}

void ShopTest::tapInWindow(const std::string& name) {
  engine::Node* target = named(window(), name);
  ASSERT_NE(target, nullptr) << "no " << name << " in the window";
  tap(target);
}

// A child is compared before its own descendants and its later siblings; root itself is not
// compared.
engine::Node* ShopTest::named(engine::Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (engine::Node* found = named(child, name)) return found;
  }
  return nullptr;
}

engine::Label* ShopTest::labelWith(engine::Node* root, const std::string& text, bool part) {
  if (!root) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) {
      const std::string& s = label->getString();
      if (part ? s.find(text) != std::string::npos : s == text) return label;
    }
    if (engine::Label* found = labelWith(child, text, part)) return found;
  }
  return nullptr;
}

// Buttons are resolved through their normal image, which is passed back in until it is a sprite.
// Null fails each cast and gives the empty string.
std::string ShopTest::picture(engine::Node* node) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getPictureName();
  if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) return picture(item->getNormalImage());
  if (auto* button = dynamic_cast<engine::Button*>(node)) return picture(button->getNormalImage());
  return {};
}

bool ShopTest::holdsPicture(engine::Node* root, const std::string& frame) {
  if (!root) return false;
  for (engine::Node* child : root->getChildren()) {
    // The whole subtree of a menu item is skipped, so a picture on the window's buttons does not
    // count as one in the window.
    if (dynamic_cast<engine::MenuItemSprite*>(child)) continue;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getPictureName() == frame) return true;
    if (holdsPicture(child, frame)) return true;
  }
  return false;
}

// A missing node also gives false, so a test that expects a disabled button should check
// separately that it exists, for example by its picture.
bool ShopTest::enabled(engine::Node* node) {
  if (auto* item = dynamic_cast<engine::MenuItem*>(node)) return item->isEnabled();
  if (auto* button = dynamic_cast<engine::Button*>(node)) return button->isEnabled();
  return false;
}

// Taps can only be added: a game that already has more keeps its count.
void ShopTest::setTotalTaps(std::uint64_t taps) {
  while (dm().getTotalTaped() < taps) dm().addTotalTaped();
}

void ShopTest::unlockArea(int area, int loans) {
  dm().setAreaUnlock(area);
  while (dm().getAreaNum(area) < loans) dm().addAreaNum(area);
}

bool ShopTest::playsEpisode(int index) const {
  auto* story = shop() ? shop()->getChildByTag<ScenarioLayer>(ShopScene::SCENARIO_TAG) : nullptr;
  if (!story) return false;
  const auto lines = ScenarioLayer::readScenario(ScenarioLayer::getScenarioFile(index));
  // One word label means the player still shows its first line. The check therefore fits just
  // after a story starts, before it moves on.
  if (lines.empty() || story->getWordLabels().size() != 1) return false;
  const std::vector<ScenarioLayer::ScenarioData> rest(lines.begin() + 1, lines.end());
  // The first line is on screen, so the pending ones must equal the file's lines from the second
  // on; passing both ends makes a different length fail too.
  return std::equal(rest.begin(), rest.end(), story->getPendingLines().begin(), story->getPendingLines().end());
}

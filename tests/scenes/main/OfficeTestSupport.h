// What the office screen's tests share: the fixture that starts the office from a save and the
// paths and look-ups of its nodes.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "scenes/main/GameScene.h"
#include "tests/support/ScreenTest.h"

#include <string>

namespace office_test {

inline const char* const kTapButton = "GameScene/106/107/TapBtn";

// The lend button of debtor i.
inline std::string plusPath(int i) { return "GameScene/12/13/" + std::to_string(83 - i) + "/PlusBtn" + std::to_string(i); }

class OfficeTest : public screen_test::ScreenTest {
 protected:
  // The office of a finished tutorial with no intruder due for four hours and today's login
  // bonus already taken, after `prepare` has changed the loaded state.
  template <class Prepare>
  GameScene* enterOffice(Prepare prepare) {
    DataManager::resetForTests();
    loadSave("office-quiet.plist");
    prepare(dm());
    run(GameScene::createScene());
    return office();
  }
  GameScene* enterOffice() {
    return enterOffice([](DataManager&) {});
  }
  GameScene* office() const { return screen<GameScene>(); }
  engine::Node* child(int tag) const { return office() ? office()->getChildByTag(tag) : nullptr; }
  engine::Node* window() const { return child(GameScene::WINDOW_TAG); }
  int childrenWithTag(int tag) const {
    int n = 0;
    for (auto* c : office()->getChildren()) n += c->getTag() == tag;
    return n;
  }
  // The first node below `root` (depth first) with that name, or a label with that text.
  static engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (auto* c : root->getChildren()) {
      if (c->getName() == name) return c;
      if (auto* found = findNamed(c, name)) return found;
    }
    return nullptr;
  }
  static engine::Label* findText(engine::Node* root, const std::string& text) {
    if (!root) return nullptr;
    for (auto* c : root->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(c); label && label->getString() == text) return label;
      if (auto* found = findText(c, text)) return found;
    }
    return nullptr;
  }
  void tapNamed(engine::Node* root, const std::string& name) {
    engine::Node* target = findNamed(root, name);
    ASSERT_NE(target, nullptr) << "no " << name;
    tap(target);
  }
  void tapTelephone(int times) {
    for (int k = 0; k < times; ++k) tap(kTapButton);
  }
  // The frame a sprite shows ("" when none).
  static std::string frameOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->name : "";
  }
  int effectCount(const std::string& path) const {
    int n = 0;
    for (const auto& e : audio().effectsPlayed()) n += e == path;
    return n;
  }
};

}  // namespace office_test

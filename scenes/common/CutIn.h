// The cut-ins the screens slide across the middle of the screen: a picture that comes in from
// the right in 0.3 s, stays 1 s and leaves to the left in 0.3 s, then removes itself. Two kinds
// use it: the medal cut-in ("achievements.png", tag 190, on the header, the office and the shop)
// and the outcome banner of the office (a picture at tag 191 with a caption at tag 192, after a
// door event or an intruder).
//
//   CutIn::showMedal(scene);                                     // a medal was newly earned
//   CutIn::showBanner(scene, "cut_02.png", "100円回收成功", "se/cutin_success.mp3",
//                     [] { AudioManager::getInstance()->playBgm("bgm/main.mp3"); });
#pragma once

#include <functional>
#include <string>

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

class CutIn {
 public:
  static constexpr int MEDAL_TAG = 190;
  static constexpr int BANNER_TAG = 191;
  static constexpr int CAPTION_TAG = 192;
  static constexpr float SLIDE_SECONDS = 0.3f;
  static constexpr float STAY_SECONDS = 1.0f;

  // "achievements.png" at tag 190 of `parent`, sliding across with "se/cutin_success.mp3".
  static engine::Sprite* showMedal(engine::Node* parent);

  // The outcome banner on `scene`: the atlas picture `frame` at tag 191 and, unless `caption` is
  // empty, a white caption at tag 192 riding along its lower part. The picture plays `sound` as
  // it starts; `afterSlide` (if any) runs once the picture has left, just before it removes
  // itself.
  static void showBanner(engine::Node* scene, const std::string& frame, const std::string& caption,
                         const std::string& sound, std::function<void()> afterSlide = nullptr);

  // The three moves of a cut-in for a node standing off the right edge at its y: in to the
  // horizontal centre of the visible area, a stay, out beyond the left edge.
  static engine::FiniteTimeAction* slide(float y);
  // Where every cut-in starts: 400 beyond the visible right edge, 150 above the visible centre.
  static float startX();
  static float startY();
};

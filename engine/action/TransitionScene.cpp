// The common part of scene transitions: timing, the two scenes' life cycles, the hand-over.
#include "engine/action/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

#include <algorithm>

namespace engine {

// Runs a timed change between two scenes. update adds up frame time, visit turns it into a
// progress for the subclass to draw, and at the end the stage is given the incoming scene. A null
// scene makes init fail.
bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene) {
    log("engine: a transition needs a scene to go to");
    return false;
  }
  if (!Scene::init()) return false;
  duration_ = std::max(0.0f, duration);
  in_ = scene;
  return true;
}

float TransitionScene::getProgress() const {
  // A zero duration counts as complete at once, which also avoids dividing by zero.
  if (duration_ <= 0) return 1;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::setOutScene(Scene* outgoing) { out_ = outgoing; }

void TransitionScene::onEnter() {
  Scene::onEnter();
  if (!in_->isRunning()) in_->onEnter();
  scheduleUpdate();
}

void TransitionScene::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  if (elapsed_ + 1e-5 >= duration_) {
    // Set before the hand-over because onExit and cleanup read it: while it is false they also
    // shut down the incoming scene, which must keep running here.
    finished_ = true;
    Stage::get().replaceScene(in_.get());
  }
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (out_ && out_->isRunning()) out_->onExit();
  // Replaced before it finished: the incoming scene never took over.
  if (!finished_ && in_ && in_->isRunning()) in_->onExit();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (out_) {
    out_->cleanup();
    out_ = nullptr;
  }
  if (!finished_ && in_) in_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  drawTransition(renderer, parentTransform, getProgress());
}

}  // namespace engine

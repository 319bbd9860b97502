// A scene that shows the change from the running scene to a new one over a duration, then
// hands over to the new scene. Used with Director::replaceScene(transition). While it runs, the
// old scene keeps running (its actions and updates go on) and neither scene receives touches.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 public:
  bool isTransition() const override { return true; }
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  float getDuration() const { return duration_; }
  // 0 at the start, 1 at the end.
  float getProgress() const;

  // Called by the director when the transition takes over from `outgoing` (may be null).
  void setOutScene(Scene* outgoing);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;

 protected:
  bool initWithDuration(float duration, Scene* scene);
  // Draws the two scenes at the given progress.
  virtual void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) = 0;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;
  float duration_ = 0;
  double elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace engine

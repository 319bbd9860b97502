// What the scene graph, its actions and its touches ask of the screen they are shown on: the
// design size, the canvas, the running scene, and the loop's scheduler, action manager and touch
// dispatcher. The runtime's Director is the program's one stage and defines Stage::get() (in
// engine/runtime/Director.cpp), so that nothing below the runtime includes the director.
//
//   const Size design = Stage::get().getWinSize();
//   Stage::get().getScheduler()->schedule(...);
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

class Stage {
 public:
  // The program's stage (made on first use; never destroyed, so that nodes released during
  // static destruction still find their managers).
  static Stage& get();

  // The design size, and the whole frame in design points (see Director).
  virtual Size getWinSize() const = 0;
  virtual Rect getCanvasRect() const = 0;
  // The part of the screen that screens lay out against, in design points (see Director).
  virtual Size getVisibleSize() const = 0;
  // Whether a page or address may open outside the game (see Director).
  virtual bool canOpenOutsideWindows() const = 0;
  virtual Scene* getRunningScene() const = 0;
  // Replaces the running scene at the end of the current step.
  virtual void replaceScene(Scene* scene) = 0;
  virtual Scheduler* getScheduler() const = 0;
  virtual ActionManager* getActionManager() const = 0;
  virtual EventDispatcher* getEventDispatcher() const = 0;

 protected:
  ~Stage() = default;
};

}  // namespace engine

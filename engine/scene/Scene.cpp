// Scenes and plain layers.
#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"
#include "engine/scene/Layer.h"

namespace engine {

Scene* Scene::create() { return makeRef<Scene>(); }

bool Scene::init() {
  setContentSize(Stage::get().getWinSize());
  setIgnoreAnchorPointForPosition(true);
  // Node starts with both cascades on; switched off, the scene's own opacity and tint do not reach
  // its children.
  cascadeOpacity_ = false;
  cascadeColor_ = false;
  return true;
}

Layer* Layer::create() { return makeRef<Layer>(); }

bool Layer::init() {
  setContentSize(Stage::get().getWinSize());
  setIgnoreAnchorPointForPosition(true);
  // With the layer at opacity 0, a child at 255 still displays at 255.
  cascadeOpacity_ = false;
  cascadeColor_ = false;
  return true;
}

}  // namespace engine

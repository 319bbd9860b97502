// Shared set-up for the engine's scene, action, input and director tests: a fresh director with
// a running scene, frame stepping, touch helpers and a renderer that records what is drawn.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// A renderer that keeps the vertices of every draw call of the last frame.
class RecordingRenderer : public NullRenderer {
 public:
  struct Call {
    const Texture* texture;
    std::vector<Vertex> vertices;
    int indexCount;
  };
  std::vector<Call> calls;
  std::vector<Rect> clips;

  void beginFrame(Color4B clear) override {
    calls.clear();
    clips.clear();
    NullRenderer::beginFrame(clear);
  }
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override {
    calls.push_back(Call{texture, std::vector<Vertex>(vertices, vertices + vertexCount), indexCount});
    NullRenderer::drawTriangles(texture, vertices, vertexCount, indices, indexCount);
  }
  void pushClip(const Rect& rect) override {
    clips.push_back(rect);
    NullRenderer::pushClip(rect);
  }
};

// A node that reports its destruction.
class Probe : public Node {
 public:
  static Probe* create(bool* destroyed) {
    auto* p = makeRef<Probe>();
    p->destroyed_ = destroyed;
    return p;
  }
  ~Probe() override {
    if (destroyed_) *destroyed_ = true;
  }
  std::function<void(float)> onUpdate;
  void update(float dt) override {
    if (onUpdate) onUpdate(dt);
  }

 private:
  bool* destroyed_ = nullptr;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    TextureCache::getInstance().setRenderer(&renderer);
    director()->setRenderer(&renderer);
    scene = Scene::create();
    director()->runWithScene(scene);
  }
  void TearDown() override {
    director()->reset();
    director()->setRenderer(nullptr);
  }

  static Director* director() { return Director::getInstance(); }
  static EventDispatcher* input() { return director()->getEventDispatcher(); }
  void step(float dt = 1.0f / 60, int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->step(dt);
  }
  // A tap (down and up) at a design point.
  void tap(Vec2 p, int id = 0) {
    input()->dispatchTouchBegan(id, p);
    input()->dispatchTouchEnded(id, p);
  }
  // A picture of the given size registered under a file name, for sprites and digit labels.
  static void registerPicture(const std::string& name, int w, int h) {
    TextureCache::getInstance().addImage(Image(w, h), FileUtils::getInstance().fullPathForFilename(name));
  }

  RecordingRenderer renderer;
  Scene* scene = nullptr;
};

}  // namespace engine::testing

// Call-backs with an owner node: an HTTP completion or a posted task is dropped when its owner
// was cleaned up (its scene replaced, its window removed) or destroyed before delivery, and runs
// while the owner is still on screen.
#include "engine/base/MainThread.h"
#include "engine/base/WeakRef.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Layer.h"
#include "tests/engine/scene/EngineFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include "tests/support/LoopbackServer.h"

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {
namespace {

class OwnedCompletionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Answers only once the test lets it, so the test decides what happens first.
    server_.Get("/catalogue", [this](const httplib::Request&, httplib::Response& res) {
      released_.wait();
      res.set_content("[]", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = test_support::listenInBackground(server_);
  }
  void TearDown() override {
    release();
    HttpClient::getInstance().waitAll();
    MainThread::drain();
    server_.stop();
    thread_.join();
    EngineTest::TearDown();
  }
  void release() {
    if (!releasedOnce_) answer_.set_value();
    releasedOnce_ = true;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/catalogue"; }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::promise<void> answer_;
  std::shared_future<void> released_ = answer_.get_future().share();
  bool releasedOnce_ = false;
};

// The ways a screen's layer meets the answer to its request.
struct Fate {
  const char* what;
  std::function<void(Scene* scene, Layer* screen)> meanwhile;
  bool delivered;
};

TEST_F(OwnedCompletionTest, ACompletionIsDroppedOnceItsScreenIsReplacedOrRemoved) {
  const std::vector<Fate> fates = {
      {"still on screen", [](Scene*, Layer*) {}, true},
      {"scene replaced by the footer",
       [](Scene*, Layer*) { Director::getInstance()->replaceScene(Scene::create()); }, false},
      {"window removed", [](Scene*, Layer* screen) { screen->removeFromParent(); }, false},
      {"removed without clean-up", [](Scene*, Layer* screen) { screen->removeFromParentAndCleanup(false); }, true},
  };
  for (const auto& fate : fates) {
    SCOPED_TRACE(fate.what);
    Scene* current = Scene::create();
    director()->replaceScene(current);
    step();
    Layer* screen = Layer::create();
    RefPtr<Layer> kept = fate.delivered ? screen : nullptr;  // so the delivered call-back finds it alive
    current->addChild(screen);
    std::vector<std::string> shown;
    HttpClient::getInstance().get(url(), {}, screen, [&, screen](const HttpResponse& r) {
      screen->setName("answered");  // touches the screen: a use after free if it were gone
      shown.push_back(r.body);
    });
    // A plain completion is delivered whatever happens to the screen.
    int plain = 0;
    HttpClient::getInstance().get(url(), {}, [&](const HttpResponse&) { ++plain; });
    fate.meanwhile(current, screen);
    step();
    step();  // a replaced scene and its layers are gone by now
    answer_.set_value();
    HttpClient::getInstance().waitAll();
    step();
    EXPECT_EQ(shown.size(), fate.delivered ? 1u : 0u);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0);
    answer_ = std::promise<void>();
    released_ = answer_.get_future().share();
  }
}

TEST_F(OwnedCompletionTest, APostedTaskRunsOnlyWhileItsOwnerIsAliveAndNotCleanedUp) {
  Node* alive = Node::create();
  scene->addChild(alive);
  Node* cleaned = Node::create();
  scene->addChild(cleaned);
  const WeakRef<Node> aliveRef(alive), cleanedRef(cleaned), destroyedRef(Node::create());
  AutoreleasePool::getInstance().clear();  // the node no one kept is gone
  EXPECT_TRUE(destroyedRef.expired());
  std::vector<std::string> ran;
  // Posted from another thread, as a worker would.
  std::thread([&] {
    MainThread::post(aliveRef, [&] { ran.push_back("alive"); });
    MainThread::post(cleanedRef, [&] { ran.push_back("cleaned"); });
    MainThread::post(destroyedRef, [&] { ran.push_back("destroyed"); });
  }).join();
  cleaned->removeFromParent();
  EXPECT_TRUE(cleanedRef.expired());
  step();
  EXPECT_EQ(ran, (std::vector<std::string>{"alive"}));
  EXPECT_EQ(aliveRef.get(), alive);
}

}  // namespace
}  // namespace engine::testing

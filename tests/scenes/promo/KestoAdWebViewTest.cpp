// The recommendation page's screen: one web view over the visible area loading the page of the
// build settings, and back to the office, sliding in from the top, however it is closed.
#include "scenes/promo/KestoAdWebView.h"

#include "config/BuildSettings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WebView.h"
#include "scenes/main/GameScene.h"
#include "tests/support/ScreenTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the recommendation screen with the web view's opener replaced by one that records each
// address and reports success, so the tests can see what would be loaded. The opener is static and
// its callback holds this fixture, so TearDown takes it out before the fixture goes.
class KestoAdWebViewTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine::WebView::setOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine::WebView::setOpener(nullptr);
    ScreenTest::TearDown();
  }
  std::vector<std::string> opened;
};

TEST_F(KestoAdWebViewTest, ShowsThePageOverTheVisibleAreaAndClosesToTheOffice) {
  const struct Case {
    const char* what;
    std::function<void()> close;
  } cases[] = {
      {"closed by the page", [this] { screen<KestoAdWebView>()->closedWebView(); }},
      {"back key", [this] { backKey(); }},
      {"tap", [this] { tap("KestoAdWebView/WebView"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so addresses left by the case before would break the comparison
    // with a single entry.
    opened.clear();
    run(KestoAdWebView::createScene());
    auto* page = screen<KestoAdWebView>();
    ASSERT_NE(page, nullptr);
    auto* view = dynamic_cast<engine::WebView*>(node("KestoAdWebView/WebView"));
    ASSERT_EQ(view, page->getWebView());
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(view->getURL(), settings::RECOMMEND_URL);
    // Comparing the whole list also proves that the page was loaded just once.
    EXPECT_EQ(opened, std::vector<std::string>{settings::RECOMMEND_URL});
    EXPECT_EQ(view->getBoundingBox().origin, director->getVisibleOrigin());
    EXPECT_EQ(view->getContentSize(), director->getVisibleSize());

    c.close();
    // Looks 0.1 s before the slide ends; the 0.2 s step below then lands 0.1 s after it.
    step(KestoAdWebView::CLOSE_SLIDE_SECONDS - 0.1);
    EXPECT_EQ(screen<GameScene>(), nullptr) << "the office is still sliding in";
    step(0.2);
    EXPECT_NE(screen<GameScene>(), nullptr);
  }
}

}  // namespace

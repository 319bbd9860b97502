// The maker's recommendation page as a screen of its own: one web view over the whole visible
// area, loading the page the build settings name. Closing it (the back key, or a tap where the
// platform shows the page outside the game and leaves the screen empty) goes back to the office:
// a new main scene sliding in from the top.
//
//   engine::Director::getInstance()->replaceScene(KestoAdWebView::createScene());
//
// Node paths: the screen layer is "KestoAdWebView", its web view "KestoAdWebView/WebView".
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class WebView;
}  // namespace engine

class KestoAdWebView : public engine::Layer {
 public:
  // How long the office takes to slide in when the page is closed, in seconds.
  static constexpr float CLOSE_SLIDE_SECONDS = 0.3f;

  static engine::Scene* createScene();
  static KestoAdWebView* create();
  bool init() override;

  // Replaces the running scene by a new main scene sliding in from the top; once only.
  void closedWebView();

  engine::WebView* getWebView() const { return webView; }

 private:
  engine::WebView* webView = nullptr;
  bool closed = false;
};

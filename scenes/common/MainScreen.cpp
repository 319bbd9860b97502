/*
 * Sets up the frame shared by the main screens and fits a scrolling page between the top of the
 * screen and the footer; showFrame comes first, so that the page can be measured against the real
 * footer.
 */
#include "scenes/common/MainScreen.h"

#include "bridge/NativeLauncher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "scenes/common/ExitWindow.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/UILayer.h"

void MainScreen::showCloseAdWindow() { ExitWindow::show(this); }

void MainScreen::showFrame(const char* name, const char* background, int backgroundTag) {
  ExitWindow::listenForBackKey(this, [this] { showCloseAdWindow(); });
  NativeLauncher::sendScreen(name);
  if (background) ScreenFrame::addTopPicture(this, background, backgroundTag);
  headerLayer = ScreenFrame::addHeader(this);
  // Implemented by each screen, which is expected to set footerLayer here.
  showFooterBtn();
}

engine::Node* MainScreen::newPage(float height) const {
  auto* page = engine::Layer::create();
  page->setContentSize(engine::Size(visibleSize.width + visibleOrigin.x, height));
  page->setAnchorPoint(engine::Vec2(0.5f, 1));
  return page;
}

engine::ScrollView* MainScreen::addScrollingPage(engine::Node* page, int scrollTag, int contentTag) {
  // Without a footer yet, its height is reckoned from the bar's constant. With a visible height of
  // 960, origin 0 and a footer of 100, the view is 860 tall.
  const float footerHeight = footerLayer ? footerLayer->getContentSize().height : visibleOrigin.y + UILayer::BAR_HEIGHT;
  auto* scroll = engine::ScrollView::create(
      engine::Size(page->getContentSize().width, visibleSize.height + visibleOrigin.y - footerHeight));
  scroll->setDirection(engine::ScrollView::Direction::VERTICAL);
  scroll->setBounceEnabled(true);
  scroll->setAnchorPoint(engine::Vec2(0.5f, 1));
  scroll->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height);
  scroll->followScreen(engine::Vec2(0.5f, 1), engine::Vec2(0, 1));
  scroll->setInnerContainerSize(page->getContentSize());
  scroll->addChild(page, contentTag, contentTag);
  addChild(scroll, scrollTag, scrollTag);
  // The top can be found only once the container has the page's size, so this follows
  // setInnerContainerSize.
  scroll->jumpToTop();
  return scroll;
}

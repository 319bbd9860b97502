#include "scenes/common/MainScreen.h"

#include "bridge/NativeLauncher.h"
#include "scenes/common/ExitWindow.h"
#include "scenes/common/ScreenFrame.h"

void MainScreen::showCloseAdWindow() { ExitWindow::show(this); }

void MainScreen::showFrame(const char* name, const char* background, int backgroundTag) {
  ExitWindow::listenForBackKey(this, [this] { showCloseAdWindow(); });
  NativeLauncher::sendScreen(name);
  if (background) ScreenFrame::addTopPicture(this, background, backgroundTag);
  headerLayer = ScreenFrame::addHeader(this);
  showFooterBtn();
}

// Keys the engine reports. BACK is the system back key on phones and Escape on the desktop.
#pragma once

namespace engine {

enum class KeyCode {
  NONE,
  BACK,
  ESCAPE = BACK,
  ENTER,
  SPACE,
  MENU,
  LEFT_ARROW,
  RIGHT_ARROW,
  UP_ARROW,
  DOWN_ARROW,
};

}  // namespace engine

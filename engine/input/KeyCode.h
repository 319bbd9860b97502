// Keys the engine reports. BACK is the system back key on phones and Escape on the desktop;
// DIGIT_0 to DIGIT_9 are the number keys of the main block and of the keypad alike.
#pragma once

#include <optional>
#include <string_view>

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
  DIGIT_0,
  DIGIT_1,
  DIGIT_2,
  DIGIT_3,
  DIGIT_4,
  DIGIT_5,
  DIGIT_6,
  DIGIT_7,
  DIGIT_8,
  DIGIT_9,
};

// The key a script names: "back", "enter", "space" or a digit "0" to "9"; nothing for another name.
inline std::optional<KeyCode> keyCodeNamed(std::string_view name) {
  if (name == "back") return KeyCode::BACK;
  if (name == "enter") return KeyCode::ENTER;
  if (name == "space") return KeyCode::SPACE;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + (name[0] - '0'));
  return std::nullopt;
}

}  // namespace engine

// Full-screen backgrounds, the splash, the opening text and the share picture.
#include "tools/bake/ui/UiArt.h"

namespace bake::ui {

void registerScreens(Registry&) {}

}  // namespace bake::ui

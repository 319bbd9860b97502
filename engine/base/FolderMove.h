// Moves a file or a folder (with everything in it) to another place without ever losing a byte:
// renamed where both places are on one file system; elsewhere each file is copied under a
// temporary name beside its new place, flushed to disk, renamed into place, and only then removed
// from the old. An interruption at any moment leaves every byte at the old place, the new or both,
// and the same call later finishes the move. A file already at the new place is never
// overwritten: an identical old copy is removed, a different one stays where it is, said in the
// log. Symbolic links are moved as links, never followed.
//
//   engine::moveEntry(home + ".local/share/game/settings.plist", home + ".config/game/settings.plist");
#pragma once

#include <string>

namespace engine {

// True when nothing is left at `from` (moved, or nothing there to move).
bool moveEntry(const std::string& from, const std::string& to);

}  // namespace engine

// The engine gallery: a row of pages, each a scene showing some node kinds and actions, with
// "prev"/"next" buttons (and the arrow keys) to move between them through a transition. The
// back key ends the gallery.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

namespace gallery {

class Gallery {
 public:
  struct Page {
    std::string title;
    std::function<engine::Layer*()> build;
  };

  static Gallery& getInstance();

  // Puts the gallery's own pictures into the texture cache (under "gallery/..." names).
  static void registerArt();

  std::size_t pageCount() const { return pages_.size(); }
  int currentPage() const { return current_; }
  // The scene of one page: its content, the title and the navigation bar.
  engine::Scene* createPageScene(int index);
  // Runs the first scene (no transition).
  void start(int index);
  void next();
  void prev();

 private:
  Gallery();
  void go(int index, bool forward);

  std::vector<Page> pages_;
  int current_ = 0;
};

}  // namespace gallery

// Where a text breaks into lines no wider than a width, by the usual rules of Chinese and
// Japanese typesetting:
//   - "\n" always breaks (a final "\n" adds no empty line);
//   - a line may break between any two CJK characters (ideographs, kana, hangul, full-width
//     forms, CJK punctuation and the symbols set among them), and on either side of one;
//   - Latin words and numbers stay whole: they break at spaces, and the spaces at a break are
//     dropped; only a word wider than the width is cut, where the width ends;
//   - no line starts with a closing mark (，。、！？；：）」』】》〉…— ” ’ % and , . ! ? ; : ) ] })
//     and no line ends with an opening mark (（「『【《〈 “ ‘ and ( [ {). A closing mark that does
//     not fit takes the character before it down to the next line with it; an opening mark that
//     would end a line goes down to the next one. Nothing hangs past the width.
// The widths come from the caller (the font that will draw the text), so the breaker knows no
// font library.
//
//   auto lines = LineBreaker::breakLines(text, 410, [&](std::string_view piece) {
//     return widthInMyFont(piece);
//   });
//   for (const auto& line : lines) draw(text.substr(line.begin, line.end - line.begin));
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class LineBreaker {
 public:
  // Width in pixels of a piece of text as the font draws it.
  using Measure = std::function<int(std::string_view)>;

  // One line: the bytes [begin, end) of the text, without the spaces it was broken at.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const Line&) const = default;
  };

  // The lines of `text` (UTF-8). A width of 0 or less breaks only at "\n". An empty text has no
  // lines. A line holds at least one character, even one wider than the width.
  static std::vector<Line> breakLines(std::string_view text, int width, const Measure& measure);

  // Whether a line may break between the characters `before` and `after`.
  static bool canBreakBetween(char32_t before, char32_t after);
};

}  // namespace engine

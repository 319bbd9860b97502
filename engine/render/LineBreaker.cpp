// Greedy line breaking: each line takes as many characters as fit, then steps back to the last
// place where the rules allow a break.
#include "engine/render/LineBreaker.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

namespace {

// ， 。 、 ！ ？ ； ： ） 」 』 】 》 〉 … — ” ’ ％ ］ ｝ ． 〕 〗 〙 ‥ ｡ ､ ｣ and their ASCII forms.
constexpr std::u32string_view kClosing =
    U",.!?;:)]}%"
    U"\uFF0C\u3002\u3001\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u300B\u3009\u2026\u2014\u201D\u2019"
    U"\uFF05\uFF3D\uFF5D\uFF0E\u3015\u3017\u3019\u2025\uFF61\uFF64\uFF63";

// （ 「 『 【 《 〈 “ ‘ ［ ｛ 〔 〖 〘 ｢ and their ASCII forms.
constexpr std::u32string_view kOpening =
    U"([{"
    U"\uFF08\u300C\u300E\u3010\u300A\u3008\u201C\u2018\uFF3B\uFF5B\u3014\u3016\u3018\uFF62";

struct Range {
  char32_t first, last;
};

// Characters a line may break before or after: CJK scripts and forms, and the punctuation and
// symbols that are set as full-width characters among them.
constexpr Range kWide[] = {
    {0x1100, 0x115F},    // Hangul jamo
    {0x2014, 0x2015},    // dashes
    {0x2018, 0x201F},    // quotation marks
    {0x2025, 0x2026},    // leaders
    {0x203B, 0x203B},    // reference mark
    {0x2190, 0x21FF},    // arrows
    {0x2460, 0x24FF},    // enclosed numbers
    {0x2500, 0x27BF},    // boxes, shapes, symbols, dingbats
    {0x2E80, 0xA4CF},    // CJK radicals, punctuation, kana, bopomofo, ideographs, Yi
    {0xAC00, 0xD7AF},    // Hangul syllables
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE10, 0xFE1F},    // vertical forms
    {0xFE30, 0xFE6F},    // compatibility and small forms
    {0xFF00, 0xFFEF},    // full-width and half-width forms
    {0x1F000, 0x1FAFF},  // emoji and other pictographs
    {0x20000, 0x3FFFF},  // ideograph extensions
};

bool isClosing(char32_t c) { return kClosing.find(c) != std::u32string_view::npos; }
bool isOpening(char32_t c) { return kOpening.find(c) != std::u32string_view::npos; }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool isWide(char32_t c) {
  if (c < 0x1100) return false;
  return std::any_of(std::begin(kWide), std::end(kWide), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// The characters of bytes [begin, end): where each starts, and its code point. A malformed byte
// counts as one character of its own, so every offset is one the font library can start at.
void decode(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::size_t>& offsets,
            std::u32string& codes) {
  offsets.clear();
  codes.clear();
  std::size_t i = begin;
  while (i < end) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = i + k < end ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((next & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (length == 0) {
      length = 1;
      code = 0xFFFD;
    }
    offsets.push_back(i);
    codes.push_back(code);
    i += length;
  }
  offsets.push_back(end);
}

// Breaks one paragraph (no "\n" in it) of bytes [begin, end) into `lines`.
void breakParagraph(std::string_view text, std::size_t begin, std::size_t end, int width,
                    const LineBreaker::Measure& measure, std::vector<LineBreaker::Line>& lines) {
  if (width <= 0 || measure(text.substr(begin, end - begin)) <= width) {
    lines.push_back({begin, end});
    return;
  }
  std::vector<std::size_t> offsets;
  std::u32string codes;
  decode(text, begin, end, offsets, codes);
  const std::size_t n = codes.size();
  auto fits = [&](std::size_t from, std::size_t to) {
    return measure(text.substr(offsets[from], offsets[to] - offsets[from])) <= width;
  };

  std::size_t start = 0;
  while (start < n) {
    if (start > 0 && fits(start, n)) {
      lines.push_back({offsets[start], end});
      return;
    }
    // The most characters that fit (at least one): the whole rest does not.
    std::size_t lo = 1, hi = n - start - 1;
    std::size_t count = 1;
    while (lo <= hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (fits(start, start + mid)) {
        count = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    const std::size_t fit = start + count;
    if (fit >= n) {  // one character left, wider than the line
      lines.push_back({offsets[start], end});
      return;
    }
    // Step back to the last allowed break that leaves something other than spaces on the line.
    std::size_t text0 = start;
    while (text0 < fit && isSpace(codes[text0])) ++text0;
    std::size_t at = fit;
    while (at > text0 && !LineBreaker::canBreakBetween(codes[at - 1], codes[at])) --at;
    if (at <= text0) at = fit;  // a word or a run of marks wider than the line: cut it where it ends
    std::size_t last = at;
    while (last > text0 && isSpace(codes[last - 1])) --last;
    lines.push_back({offsets[start], offsets[last]});
    start = at;
    while (start < n && isSpace(codes[start])) ++start;
  }
}

}  // namespace

bool LineBreaker::canBreakBetween(char32_t before, char32_t after) {
  if (isSpace(after)) return !isSpace(before);
  if (isClosing(after)) return false;
  if (isSpace(before)) return true;
  if (isOpening(before)) return false;
  return isWide(before) || isWide(after);
}

std::vector<LineBreaker::Line> LineBreaker::breakLines(std::string_view text, int width, const Measure& measure) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find('\n', start);
    const std::size_t next = stop == std::string_view::npos ? text.size() : stop + 1;
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > start && text[stop - 1] == '\r') --stop;
    breakParagraph(text, start, stop, width, measure, lines);
    start = next;
  }
  return lines;
}

}  // namespace engine

// Gathering the characters of the game's texts from their sources.
#include "tools/bake/core/GameText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bake {

namespace fs = std::filesystem;

namespace {

// The text's characters, one at a time, with the line each is on.
class Reader {
 public:
  Reader(std::string_view text, const std::string& file, TextCharacters& out) : text_(text), file_(file), out_(out) {}

  bool done() const { return at_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  char previous() const { return at_ > 0 ? text_[at_ - 1] : '\0'; }
  std::string_view rest() const { return text_.substr(at_); }

  // Steps over one byte of code (never in the middle of a character: code outside texts is ASCII
  // or stepped over a byte at a time, which is as good).
  void skip(std::size_t bytes = 1) {
    for (std::size_t i = 0; i < bytes && !done(); ++i) line_ += text_[at_++] == '\n';
  }

  // Takes one character of a text; a character that is not UTF-8 is reported once per file.
  void take() {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length > 0 && at_ + length <= text_.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text_[at_ + k]);
      valid = (next >> 6) == 2;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid) {
      if (!badText_) out_.errors.push_back(where() + ": text that is not UTF-8");
      badText_ = true;
      skip();
      return;
    }
    add(c);
    skip(static_cast<std::size_t>(length));
  }

  void add(char32_t c) {
    if (c < 0x20 || c == 0x7F) return;
    out_.where.emplace(c, where());
  }

  std::string where() const { return file_ + ":" + std::to_string(line_); }

 private:
  std::string_view text_;
  const std::string& file_;
  TextCharacters& out_;
  std::size_t at_ = 0;
  int line_ = 1;
  bool badText_ = false;
};

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// \u, \U and \u{...}: the character they name, or nothing for another escape. The reader is on
// the backslash; steps over the whole escape.
void takeEscape(Reader& r) {
  r.skip();  // the backslash
  const char kind = r.peek();
  std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
  std::size_t from = 1;
  if (kind == 'u' && r.peek(1) == '{') {
    const auto close = r.rest().find('}');
    if (close == std::string_view::npos) return;
    from = 2;
    digits = close - 2;
  }
  if (digits == 0 || digits > 8) {
    // \n, \", \x41 and the like: nothing to draw, or ASCII, which is kept anyway
    if (static_cast<unsigned char>(kind) < 0x80) r.skip();
    else r.take();
    return;
  }
  char32_t c = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char h = r.peek(from + i);
    if (!std::isxdigit(static_cast<unsigned char>(h))) {
      r.skip();
      return;
    }
    c = c * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
  }
  r.add(c);
  r.skip(from + digits + (from == 2 ? 1 : 0));
}

// A quoted text up to its closing quote (not past the line's end unless `multiline`).
void takeQuoted(Reader& r, char quote, bool multiline) {
  r.skip();  // the opening quote
  while (!r.done()) {
    const char c = r.peek();
    if (c == quote) {
      r.skip();
      return;
    }
    if (c == '\n' && !multiline) return;
    if (c == '\\') takeEscape(r);
    else r.take();
  }
}

// R"delimiter( ... )delimiter": the reader is on the quote.
void takeRaw(Reader& r) {
  const std::string_view rest = r.rest();
  const auto open = rest.find('(');
  if (open == std::string_view::npos) {
    r.skip();
    return;
  }
  const std::string close = ")" + std::string(rest.substr(1, open - 1)) + "\"";
  r.skip(open + 1);
  while (!r.done() && !r.rest().starts_with(close)) r.take();
  r.skip(close.size());
}

void readSource(const fs::path& path, const std::string& name, TextCharacters& out) {
  const std::string ext = path.extension().string();
  const bool cpp = ext == ".cpp" || ext == ".h";
  const bool script = ext == ".js" || ext == ".mjs";
  const bool whole = ext == ".plist" || ext == ".html" || ext == ".json" || ext == ".webmanifest";
  if (!cpp && !script && !whole) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    out.errors.push_back(name + ": cannot read it");
    return;
  }
  if (whole) addAllCharacters(bytes.str(), name, out);
  else addLiteralCharacters(bytes.str(), script, name, out);
}

}  // namespace

std::vector<char32_t> alwaysKeptCharacters() {
  std::vector<char32_t> ascii;
  for (char32_t c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  return ascii;
}

void addLiteralCharacters(std::string_view code, bool script, const std::string& file, TextCharacters& out) {
  Reader r(code, file, out);
  while (!r.done()) {
    const char c = r.peek();
    if (c == '/' && r.peek(1) == '/') {
      while (!r.done() && r.peek() != '\n') r.skip();
    } else if (c == '/' && r.peek(1) == '*') {
      r.skip(2);
      while (!r.done() && !(r.peek() == '*' && r.peek(1) == '/')) r.skip();
      r.skip(2);
    } else if (c == '"' && !script && r.previous() == 'R') {
      takeRaw(r);
    } else if (c == '"' || (script && (c == '\'' || c == '`'))) {
      takeQuoted(r, c, c == '`');
    } else if (c == '\'' && !identifierChar(r.previous())) {
      // A character literal, never text on a screen; a quote after a digit separates digits.
      r.skip();
      while (!r.done() && r.peek() != '\'' && r.peek() != '\n') r.skip(r.peek() == '\\' ? 2 : 1);
      r.skip();
    } else {
      r.skip();
    }
  }
}

void addAllCharacters(std::string_view text, const std::string& file, TextCharacters& out) {
  Reader r(text, file, out);
  while (!r.done()) r.take();
}

TextCharacters gatherTextCharacters(const std::vector<std::string>& sources) {
  TextCharacters out;
  for (const std::string& source : sources) {
    std::error_code ec;
    if (fs::is_regular_file(source, ec)) {
      readSource(source, source, out);
      continue;
    }
    if (!fs::is_directory(source, ec)) {
      out.errors.push_back(source + ": no such file or folder");
      continue;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) out.errors.push_back(source + ": cannot read the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) readSource(path, path.string(), out);
  }
  for (char32_t c : alwaysKeptCharacters()) out.where.emplace(c, "(always kept)");
  return out;
}

}  // namespace bake

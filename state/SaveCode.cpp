// Save codes: written and read.
#include "state/SaveCode.h"

#include "engine/base/Clock.h"
#include "engine/base/Deflate.h"
#include "state/SaveFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Turns save text into a pasteable code and back. Writing frames the compressed text with its size
// and checksum, then encodes the whole as base64url; reading undoes these steps in reverse and
// stops at the first one that fails. The order of the checks matters: the checksum is compared
// before the size is believed, and the size is bounded before anything is inflated. Both
// directions share this one alphabet, so changing it would make codes already handed out
// unreadable.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The size in front and the checksum behind, around the stream.
constexpr std::size_t kFraming = 8;

// The highest byte goes first whatever the machine's own byte order: 258 becomes 00 00 01 02.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Needs at least four bytes in `in`. The cast to unsigned char keeps a byte of 0x80 or more from
// being sign-extended over the bytes already read.
std::uint32_t get32(std::string_view in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
  return v;
}

std::string base64url(std::string_view bytes) {
  std::string out;
  // This is 4n/3 rounded up, the exact length without padding: 10 bytes give 42 / 3 = 14
  // characters.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char b : bytes) {
    // Only the low `held` bits still matter; older ones drift upwards and fall off the unsigned
    // value harmlessly.
    bits = (bits << 8) | b;
    held += 8;
    while (held >= 6) {
      held -= 6;
      out.push_back(kAlphabet[(bits >> held) & 63]);
    }
  }
  // The last 2 or 4 bits are filled with zeros on the right. The single byte 0xFF gives 63 and
  // then 48, written "_w".
  if (held > 0) out.push_back(kAlphabet[(bits << (6 - held)) & 63]);
  return out;
}

// The bytes of unpadded base64url text; nothing for a character outside the alphabet, a length
// no byte count gives, or bits left over that are not zero (so that one code means one save and
// no other spelling of it is taken).
std::optional<std::string> fromBase64url(std::string_view text) {
  static const auto values = [] {
    std::array<int, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = i;
    return v;
  }();
  // One character over a multiple of four carries just 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char c : text) {
    const int v = values[c];
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<char>((bits >> held) & 0xFF));
    }
  }
  // What is left must be the encoder's zero filling. "_w" leaves four zero bits and passes; "_x"
  // would give the same byte 0xFF but leaves a 1, so it is refused.
  if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::string SaveCode::make(const DataManager& state) {
  const std::int64_t now =
      std::clamp(engine::Clock::current().now(), -SaveFormat::MOMENT_LIMIT, SaveFormat::MOMENT_LIMIT);
  return fromText(state.getSaveText(now));
}

std::string SaveCode::fromText(std::string_view text) {
  std::string body;
  put32(body, static_cast<std::uint32_t>(text.size()));
  body += engine::Deflate::compress(text).value_or(std::string());
  // The checksum is computed before put32 appends to the body, so it covers the size and the
  // stream but not itself.
  put32(body, engine::Deflate::crc32(body));
  return PREFIX + base64url(body);
}

SaveCode::Reading SaveCode::read(std::string_view pasted) {
  Reading r;
  auto fail = [&r](Problem problem, std::string reason) {
    r.problem = problem;
    r.reason = std::move(reason);
    return r;
  };
  // The length is tested before the blanks are stripped, so an oversized paste is not even copied.
  if (pasted.size() > MAX_CODE) return fail(Problem::NotACode, "longer than any save code");
  std::string code;
  std::copy_if(pasted.begin(), pasted.end(), std::back_inserter(code), [](char c) { return !isBlank(c); });
  if (code.empty()) return fail(Problem::Empty, "nothing to read");

  const std::string_view prefix(PREFIX);
  if (code.compare(0, prefix.size(), prefix) != 0) {
    // "LO", a version number and "-": a code of another version of the game.
    const std::size_t dash = code.find('-');
    // "LO12-abc" has its dash at 4 and reports version 12, while "LO-abc" has no digits before the
    // dash and is not taken for a code at all.
    const bool versioned = code.size() > 2 && code.compare(0, 2, "LO") == 0 && dash != std::string::npos && dash > 2 &&
                           std::all_of(code.begin() + 2, code.begin() + static_cast<std::ptrdiff_t>(dash),
                                       [](char c) { return c >= '0' && c <= '9'; });
    if (versioned) return fail(Problem::OtherVersion, "a code of version " + code.substr(2, dash - 2));
    return fail(Problem::NotACode, "no save code mark");
  }
  const auto body = fromBase64url(std::string_view(code).substr(prefix.size()));
  if (!body) return fail(Problem::Damaged, "not base64url text");
  // Beyond the 8 bytes of framing, a zlib stream has at least its 2-byte header. This also
  // guarantees the bytes that the substr and get32 calls below rely on.
  if (body->size() < kFraming + 2) return fail(Problem::Damaged, "too short");
  const std::string_view bytes(*body);
  const std::string_view guarded = bytes.substr(0, bytes.size() - 4);
  if (engine::Deflate::crc32(guarded) != get32(bytes.substr(bytes.size() - 4)))
    return fail(Problem::Damaged, "the checksum does not match");
  const std::uint32_t size = get32(bytes);
  // A matching checksum does not limit the size, so it is bounded here before it is passed to
  // inflate.
  if (size > MAX_TEXT) return fail(Problem::Damaged, "it claims " + std::to_string(size) + " bytes of save");
  auto text = engine::Deflate::inflate(guarded.substr(4), size);
  if (!text) return fail(Problem::Damaged, "its stream does not inflate to its size");

  std::string why;
  r.state = DataManager::readSaveText(*text, &why);
  if (!r.state) return fail(Problem::Unusable, why);
  // The text is moved out last, because readSaveText still needs it above; a Reading that failed
  // therefore carries no text.
  r.text = std::move(*text);
  return r;
}

const char* SaveCode::message(Problem problem) {
  // With no default case, compilers that check enum switches can point out a new Problem that has
  // no message; the return below covers values outside the enum.
  switch (problem) {
    case Problem::None: return "";
    case Problem::Empty: return "剪贴板是空的。\n请先复制存档代码，再点导入存档。";
    case Problem::NotACode: return "剪贴板里的不是存档代码。\n请复制以“LO1-”开头的完整代码。";
    case Problem::OtherVersion: return "这是其他版本的存档代码，\n本版本的游戏无法读取。";
    case Problem::Damaged: return "存档代码已损坏或不完整。\n请重新复制完整的代码。";
    case Problem::Unusable: return "存档代码里的数据无法使用。";
  }
  return "";
}

const char* SaveCode::name(Problem problem) {
  switch (problem) {
    case Problem::None: return "None";
    case Problem::Empty: return "Empty";
    case Problem::NotACode: return "NotACode";
    case Problem::OtherVersion: return "OtherVersion";
    case Problem::Damaged: return "Damaged";
    case Problem::Unusable: return "Unusable";
  }
  return "";
}

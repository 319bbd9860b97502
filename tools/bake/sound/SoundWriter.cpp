// WAV and MP3 writers for the baked sounds.
#include "tools/bake/sound/SoundWriter.h"

#include "engine/base/Log.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace bake {
namespace {

// NaN and infinities become silence, because std::clamp passes a NaN through and rounding one to
// an integer has no defined result. Finite overshoots are cut, so 1.7 gives 1.0.
float clipped(float x) {
  if (!std::isfinite(x)) return 0.0f;
  return std::clamp(x, -1.0f, 1.0f);
}

// Writes the low byte first, as RIFF requires, whatever the host's byte order: 0x1234 goes out as
// 34 12.
void putU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Both encoders call this before they divide by the channel count, so a zero count never reaches
// the division. `what` names the caller in the log line.
bool usableFormat(const Sound& sound, const char* what) {
  if (sound.sampleRate <= 0) {
    engine::log("%s: unusable sample rate %d", what, sound.sampleRate);
    return false;
  }
  if (sound.channels < 1 || sound.channels > 2) {
    engine::log("%s: unusable channel count %d", what, sound.channels);
    return false;
  }
  return true;
}

struct LameDeleter {
  void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

}  // namespace

std::string encodeWav(const Sound& sound) {
  if (!usableFormat(sound, "encodeWav")) return {};
  const std::size_t channels = static_cast<std::size_t>(sound.channels);
  // Integer division drops a trailing half frame: 7 stereo samples give 3 frames, and the 7th is
  // not written.
  const std::size_t frames = sound.samples.size() / channels;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * 2);

  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 bytes of tag and size: the 44-byte header less 8 is 36.
  putU32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  putU32(out, 16);
  putU16(out, 1);  // PCM
  putU16(out, static_cast<std::uint16_t>(channels));
  putU32(out, static_cast<std::uint32_t>(sound.sampleRate));
  // Bytes per second: 44100 Hz stereo is 44100 * 4 = 176400.
  putU32(out, static_cast<std::uint32_t>(sound.sampleRate) * blockAlign);
  putU16(out, blockAlign);
  putU16(out, 16);
  out += "data";
  putU32(out, dataBytes);
  for (std::size_t i = 0; i < frames * channels; ++i) {
    // Scaling by 32767 keeps +1.0 inside 16 bits, where 32768 would wrap to a negative value. -1.0
    // becomes -32767, so -32768 never occurs.
    const long v = std::lround(clipped(sound.samples[i]) * 32767.0f);
    putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

std::string encodeMp3(const Sound& sound, int kbps) {
  if (!usableFormat(sound, "encodeMp3")) return {};
  const int channels = sound.channels;
  // 96 kbit/s keeps the synthesised loops whole up to 14 kHz (128 kbit/s reaches 17 kHz, where
  // less than 0.2 % of their energy lies) and downloads a quarter lighter.
  if (kbps <= 0) kbps = 96;

  // LAME fills some shared tables while it sets an encoder up; the baker encodes on several
  // threads, so set-ups take turns. Encoding itself runs in parallel.
  static std::mutex setupMutex;
  // Held from lame_init until lame_init_params has succeeded. On an early return the encoder,
  // declared later, is closed first and the lock released after it.
  std::unique_lock<std::mutex> setup(setupMutex);
  std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
  if (!gf) {
    engine::log("encodeMp3: lame_init failed");
    return {};
  }
  lame_set_num_channels(gf.get(), channels);
  lame_set_in_samplerate(gf.get(), sound.sampleRate);
  // Left unset, the output rate is LAME's choice, and it may resample to suit the bit rate.
  lame_set_out_samplerate(gf.get(), sound.sampleRate);
  lame_set_mode(gf.get(), channels == 2 ? JOINT_STEREO : MONO);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_brate(gf.get(), kbps);
  lame_set_quality(gf.get(), 5);  // LAME's standard quality; the finer settings only slow the bake
  lame_set_bWriteVbrTag(gf.get(), 1);  // the "Info" frame with delay and padding
  // An automatic ID3v2 tag would come before the Info frame, and the tag copy at the end expects
  // that frame at the very start of `out`.
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) {
    engine::log("encodeMp3: LAME refused %d Hz, %d channel(s), %d kbit/s", sound.sampleRate, channels, kbps);
    return {};
  }
  setup.unlock();

  const std::size_t frames = sound.samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kChunk = 4096;
  std::vector<float> left(kChunk), right(kChunk);
  // LAME's worst case for one call, 1.25 bytes per sample plus 7200: here 5120 + 7200 = 12320. The
  // flush reuses the same buffer.
  std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
  std::string out;

  for (std::size_t start = 0; start < frames; start += kChunk) {
    // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808.
    const std::size_t n = std::min(kChunk, frames - start);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = (start + i) * static_cast<std::size_t>(channels);
      left[i] = clipped(sound.samples[at]);
      right[i] = channels == 2 ? clipped(sound.samples[at + 1]) : left[i];
    }
    const int written = lame_encode_buffer_ieee_float(gf.get(), left.data(), right.data(), static_cast<int>(n),
                                                      buffer.data(), static_cast<int>(buffer.size()));
    // Zero is a normal result, since LAME holds samples back until it has a whole frame; only
    // negative values are errors.
    if (written < 0) {
      engine::log("encodeMp3: LAME failed while encoding (%d)", written);
      return {};
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
  }
  // Drains the samples still held in the encoder; without it the end of the sound would be
  // missing.
  const int flushed = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) {
    engine::log("encodeMp3: LAME failed while flushing (%d)", flushed);
    return {};
  }
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(flushed));

  // LAME reserved the first frame for the tag; now that the length is known, fill it in.
  std::vector<unsigned char> tag(4096);
  const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
  // A size of 0 means there is no tag, and one above the buffer's size means it was not written.
  // In either case the stream stays as encoded.
  if (tagSize > 0 && tagSize <= tag.size() && tagSize <= out.size()) {
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
  }
  return out;
}

std::string encodeSoundFile(const std::string& path, const Sound& sound) {
  auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    // The length test comes first because the subtraction is unsigned and would wrap for a path
    // shorter than the suffix. The match is case-sensitive.
    return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(".wav")) return encodeWav(sound);
  if (endsWith(".mp3")) return encodeMp3(sound);
  engine::log("encodeSoundFile: no sound format for %s", path.c_str());
  return {};
}

}  // namespace bake

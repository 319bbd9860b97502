// The baked sounds: every recipe renders a clean, correctly shaped sound, loops meet at their
// seams, and the WAV and MP3 writers produce files that players read as meant.
#include "engine/base/Log.h"
#include "tools/bake/Registry.h"
#include "tools/bake/sound/SoundTools.h"
#include "tools/bake/sound/SoundWriter.h"
#include "tools/bake/sound/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using bake::Sound;

// Every sound is rendered once and shared by the tests below.
const std::map<std::string, Sound>& rendered() {
  // Filled on the first call and kept for the whole run. The map sorts by path, so tests that walk
  // it do not see the order of registration.
  static const std::map<std::string, Sound> sounds = [] {
    bake::Registry registry;
    bake::registerSounds(registry);
    std::map<std::string, Sound> out;
    for (const auto& recipe : registry.sounds()) out[recipe.path] = recipe.synth();
    return out;
  }();
  return sounds;
}

// Reads four bytes, lowest first. Each goes through unsigned char because a plain char may be
// signed, and a byte such as 0xFF would then spread its sign over the upper bits. The caller makes
// sure that four bytes are there.
std::uint32_t u32le(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

// The two-byte form of u32le: the bytes 22 56 in hex give 0x5622, which is 22050.
std::uint16_t u16le(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// What a walk over the frames of an MPEG-1 Layer III stream finds.
struct Mp3Scan {
  bool ok = false;
  std::string error;
  // Includes the leading tag frame, which carries no sound.
  int frames = 0;
  std::vector<int> bitrates;  // kbit/s of each frame
  int sampleRate = 0;
  bool mono = false;
  bool infoTag = false;
  // Both stay at -1 when no LAME tag is found, so a real delay of 0 can be told from none.
  int delay = -1, padding = -1;  // from the LAME tag
};

// Decodes no sound: it reads a frame's header, works out the frame's length and jumps to the next
// header. The first fault ends the walk with ok still false and the reason in error; what was
// gathered up to there stays in the result.
Mp3Scan scanMp3(const std::string& data) {
  // Indexed by the header's own bit fields. The zeros mark values that give no usable length, and
  // the walk stops on them.
  static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates[4] = {44100, 48000, 32000, 0};
  Mp3Scan scan;
  std::size_t at = 0;
  while (at + 4 <= data.size()) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(data[at + i]); };
    // A frame begins with eleven set bits: the whole first byte and the top three of the second.
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) {
      scan.error = "no frame sync at byte " + std::to_string(at);
      return scan;
    }
    // Version bits 3 mean MPEG-1 and layer bits 1 mean Layer III. A second byte of 0xFB passes:
    // its bits are 11111011, which hold 11 for the version and 01 for the layer.
    if (((b(1) >> 3) & 3) != 3 || ((b(1) >> 1) & 3) != 1) {
      scan.error = "not MPEG-1 Layer III at byte " + std::to_string(at);
      return scan;
    }
    const int kbps = kBitrates[b(2) >> 4];
    const int rate = kRates[(b(2) >> 2) & 3];
    if (kbps == 0 || rate == 0) {
      scan.error = "bad bitrate or rate at byte " + std::to_string(at);
      return scan;
    }
    const bool mono = (b(3) >> 6) == 3;
    if (scan.frames == 0) {
      scan.sampleRate = rate;
      scan.mono = mono;
      // The tag lies behind the 4-byte header and the side information, which is 17 bytes long in
      // mono and 32 in stereo: 21 or 36 bytes into the frame.
      const std::size_t tag = at + 4 + (mono ? 17 : 32);
      if (data.compare(tag, 4, "Info") == 0 || data.compare(tag, 4, "Xing") == 0) {
        scan.infoTag = true;
        // 4 bytes for the tag's name, 4 each for flags, frames and bytes, 100 for the table and 4
        // for quality make 120.
        const std::size_t lame = tag + 120;  // flags, frames, bytes, table of contents, quality
        const auto t = [&](std::size_t i) { return static_cast<unsigned char>(data[lame + i]); };
        if (lame + 24 <= data.size() && data.compare(lame, 4, "LAME") == 0) {
          // Two 12-bit numbers share three bytes. The hex bytes 24 05 E8 give a delay of 0x240 =
          // 576 and a padding of 0x5E8 = 1512.
          scan.delay = (t(21) << 4) | (t(22) >> 4);
          scan.padding = ((t(22) & 0x0F) << 8) | t(23);
        }
      }
    } else if (rate != scan.sampleRate || mono != scan.mono) {
      scan.error = "format changes at byte " + std::to_string(at);
      return scan;
    }
    scan.bitrates.push_back(kbps);
    ++scan.frames;
    // A frame holds 1152 samples, and 1152 / 8 gives the 144. At 96 kbit/s and 44100 Hz the
    // division yields 313 bytes, and the padding bit makes some frames 314.
    at += static_cast<std::size_t>(144 * kbps * 1000 / rate + ((b(2) >> 1) & 1));
  }
  // The last jump must land exactly on the end. A cut-off frame overshoots it and one to three
  // stray bytes fall short; no data at all counts as ok with zero frames.
  scan.ok = at == data.size();
  if (!scan.ok) scan.error = "stream ends inside a frame";
  return scan;
}

// Searching backwards from position 0 can match only at the start, so this is a test for the
// prefix.
bool isMusic(const std::string& path) { return path.rfind("bgm/", 0) == 0; }

TEST(SoundRecipes, EveryGameSoundHasARecipe) {
  const char* expected[] = {"bgm/main.mp3",        "bgm/impediment.mp3",  "bgm/fever.mp3",  "se/click.mp3",
                            "se/collect.wav",      "se/cutin_failed.wav", "se/cutin_success.mp3",
                            "se/door_tap.mp3",     "se/error.wav",        "se/register_click.mp3"};
  bake::Registry registry;
  bake::registerSounds(registry);
  std::vector<std::string> paths;
  for (const auto& r : registry.sounds()) paths.push_back(r.path);
  // Compares order as well as names: a new sound belongs in the list above at the place where
  // registerSounds adds it.
  EXPECT_EQ(paths, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST(SoundRecipes, RenderCleanSoundsOfTheRightShape) {
  for (const auto& [path, sound] : rendered()) {
    SCOPED_TRACE(path);
    const auto st = bake::synth::measure(sound);
    ASSERT_EQ(sound.sampleRate, 44100);
    ASSERT_EQ(sound.channels, isMusic(path) ? 2 : 1);
    ASSERT_EQ(sound.samples.size() % static_cast<std::size_t>(sound.channels), 0u);
    for (float x : sound.samples) ASSERT_TRUE(std::isfinite(x));
    // Peaks normalised to about -3 dBFS, never clipping.
    EXPECT_LE(st.peak, 1.0);
    // The band of half a decibel either way allows peaks from about 0.67 to 0.75.
    EXPECT_NEAR(20.0 * std::log10(st.peak), -3.0, 0.5);
    EXPECT_GT(st.rmsDb, -30.0) << "too quiet to hear at the game's volumes";
    EXPECT_LT(st.dc, 5e-3);
    // Every sound starts and ends at rest, so nothing clicks on or off.
    EXPECT_LT(st.firstAbs, 1e-3);
    EXPECT_LT(st.lastAbs, 1e-3);
    if (isMusic(path)) {
      EXPECT_GE(st.seconds, 10.0);
      EXPECT_LE(st.seconds, 25.0);
    } else {
      EXPECT_LE(st.seconds, 2.0);
    }
  }
}

TEST(SoundRecipes, MusicLoopsAreWholeBarsAndMeetAtTheSeam) {
  // Frames of a whole number of bars: 8 bars of 4/4 at 120 and 140 BPM, 16 bars at 168 BPM.
  const std::map<std::string, std::size_t> frames = {
      {"bgm/main.mp3", 8 * 4 * 22050}, {"bgm/impediment.mp3", 8 * 4 * 18900}, {"bgm/fever.mp3", 16 * 4 * 15750}};
  // At 44100 Hz a beat lasts 44100 * 60 / BPM frames: 22050 at 120, 18900 at 140 and 15750 at 168.
  // All three divide evenly, so a loop can end exactly on a bar; main.mp3 has 705600 frames, or 16
  // seconds.
  for (const auto& [path, expected] : frames) {
    SCOPED_TRACE(path);
    const Sound& s = rendered().at(path);
    // Left and right samples alternate, so two samples make one frame.
    EXPECT_EQ(s.samples.size() / 2, expected);
    // Across the seam the wave moves no more than it does between neighbouring samples inside
    // the loop's quiet tail.
    const auto st = bake::synth::measure(s);
    EXPECT_LT(st.seamJump, 1e-3);
    double tailStep = 0.0;
    // Starts 441 stereo frames, or 10 ms, before the end. A step of 2 reaches the next sample of
    // the same channel; a step of 1 would compare left with right.
    for (std::size_t i = s.samples.size() - 2 * 441; i + 2 < s.samples.size(); ++i) {
      tailStep = std::max(tailStep, static_cast<double>(std::fabs(s.samples[i + 2] - s.samples[i])));
    }
    EXPECT_LT(tailStep, 0.02) << "the last 10 ms should already be near silence";
  }
}

TEST(SoundWriter, WavHeaderAndSamples) {
  Sound s;
  s.sampleRate = 22050;
  s.channels = 2;
  s.samples = {0.0f, 1.5f, -1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), -2.0f, 0.25f};  // odd tail
  const std::string wav = bake::encodeWav(s);
  // Seven samples in two channels make three whole frames; the lone 0.25 at the end is dropped.
  // That leaves 44 bytes of header and 12 of samples.
  ASSERT_EQ(wav.size(), 44u + 3 * 2 * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u32le(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32le(wav, 16), 16u);
  EXPECT_EQ(u16le(wav, 20), 1);  // PCM
  EXPECT_EQ(u16le(wav, 22), 2);
  EXPECT_EQ(u32le(wav, 24), 22050u);
  // Bytes per second: 22050 frames of two channels with two bytes each.
  EXPECT_EQ(u32le(wav, 28), 22050u * 4);
  EXPECT_EQ(u16le(wav, 32), 4);
  EXPECT_EQ(u16le(wav, 34), 16);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32le(wav, 40), 12u);
  // Values are held within -1 to 1 and scaled by 32767, so -1 gives -32767 and not -32768. 0.5
  // comes to 16383.5 and is rounded up to 16384; NaN becomes silence.
  const std::int16_t expected[] = {0, 32767, -32767, 16384, 0, -32767};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(u16le(wav, 44 + 2 * i)), expected[i]) << "sample " << i;
  }
}

TEST(SoundWriter, RefusesUnusableFormatsWithALogLine) {
  std::vector<std::string> lines;
  // The sink writes into the local lines, so it has to be removed before the test ends. Stderr is
  // switched off meanwhile to keep the expected complaints out of the test's output.
  const int sink = engine::Log::addSink([&](const std::string& line) { lines.push_back(line); });
  engine::Log::setStderrEnabled(false);
  struct Case {
    int rate, channels;
  };
  for (const Case c : {Case{44100, 0}, Case{44100, 3}, Case{0, 1}, Case{-8000, 2}}) {
    Sound s;
    s.sampleRate = c.rate;
    s.channels = c.channels;
    s.samples.assign(100, 0.1f);
    EXPECT_EQ(bake::encodeWav(s), "") << c.rate << " Hz, " << c.channels << " ch";
    EXPECT_EQ(bake::encodeMp3(s), "") << c.rate << " Hz, " << c.channels << " ch";
  }
  Sound s;
  s.samples.assign(10, 0.0f);
  // Nothing is wrong with the format here; the file's ending alone is refused.
  EXPECT_EQ(bake::encodeSoundFile("se/click.ogg", s), "");
  engine::Log::setStderrEnabled(true);
  engine::Log::removeSink(sink);
  // Four formats through two encoders and the one bad ending: exactly one line for each refusal.
  EXPECT_EQ(lines.size(), 9u);
}

TEST(SoundWriter, BakedFilesAreWhatTheirNamesSay) {
  for (const auto& [path, sound] : rendered()) {
    SCOPED_TRACE(path);
    const std::string file = bake::encodeSoundFile(path, sound);
    ASSERT_FALSE(file.empty());
    if (path.ends_with(".wav")) {
      EXPECT_EQ(file.substr(0, 4), "RIFF");
      // Two bytes for each sample, so nothing was dropped or added.
      EXPECT_EQ(u32le(file, 40), sound.samples.size() * 2);
      continue;
    }
    const Mp3Scan scan = scanMp3(file);
    ASSERT_TRUE(scan.ok) << scan.error;
    EXPECT_EQ(scan.sampleRate, 44100);
    EXPECT_EQ(scan.mono, sound.channels == 1);
    for (int kbps : scan.bitrates) ASSERT_EQ(kbps, 96);
    // The LAME tag tells a gapless decoder exactly how much lead-in and tail to drop.
    ASSERT_TRUE(scan.infoTag);
    ASSERT_GE(scan.delay, 0);
    const std::size_t frames = sound.samples.size() / static_cast<std::size_t>(sound.channels);
    // The tag frame holds no sound, hence the - 1; each other frame holds 1152 samples per
    // channel. A delay of 576, 10000 frames of sound and a padding of 944 make 11520, or ten
    // frames.
    EXPECT_EQ(static_cast<std::size_t>(scan.delay) + frames + static_cast<std::size_t>(scan.padding),
              static_cast<std::size_t>(scan.frames - 1) * 1152);
  }
}

TEST(SoundWriter, ExplicitBitrateAndEmptySound) {
  Sound tone;
  for (int i = 0; i < 44100 / 4; ++i) tone.samples.push_back(0.5f * std::sin(i * 0.05f));
  // 64 differs from the 96 of the baked files, so the argument must really reach the encoder.
  const Mp3Scan scan = scanMp3(bake::encodeMp3(tone, 64));
  ASSERT_TRUE(scan.ok) << scan.error;
  for (int kbps : scan.bitrates) EXPECT_EQ(kbps, 64);

  const Sound empty;
  // An empty sound is not refused like a bad format: it gives a header with no samples behind it.
  EXPECT_EQ(bake::encodeWav(empty).size(), 44u);
  const Mp3Scan silent = scanMp3(bake::encodeMp3(empty));
  EXPECT_TRUE(silent.ok) << silent.error;
}

TEST(SoundWriter, ParallelEncodesMatchASerialOne) {
  // The baker encodes its sounds on several threads at once.
  Sound tone;
  tone.channels = 2;
  // Each channel gets its own pitch, so the two are not interchangeable in the encoded bytes.
  for (int i = 0; i < 44100; ++i) {
    tone.samples.push_back(0.4f * std::sin(i * 0.031f));
    tone.samples.push_back(0.4f * std::sin(i * 0.047f));
  }
  const std::string serial = bake::encodeMp3(tone);
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  // Each thread writes only its own string, and results already has its full size, so the
  // references stay valid. The tone is shared but only read.
  for (auto& r : results) threads.emplace_back([&r, &tone] { r = bake::encodeMp3(tone); });
  // All threads must be done before their results are read.
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_TRUE(r == serial);
}

TEST(Synth, NoteNames) {
  // A number is 12 * (octave + 1) plus the semitones above C: F#3 is 48 + 6 = 54 and Bb2 is 36 +
  // 10 = 46. Anything but a capital A to G, an optional # or b and a single octave digit gives -1.
  const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C0", 12},
                                               {"B9", 131}, {"H2", -1}, {"C", -1},   {"C#", -1},  {"C10", -1},
                                               {"c4", -1},  {"E#x", -1}, {"", -1}};
  for (const auto& [name, number] : cases) EXPECT_EQ(bake::synth::noteNumber(name), number) << name;
  EXPECT_NEAR(bake::synth::noteHz(69), 440.0, 1e-9);
  // Twelve semitones above 69 the frequency has doubled.
  EXPECT_NEAR(bake::synth::noteHz(81), 880.0, 1e-9);
}

}  // namespace

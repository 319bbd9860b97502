// The game's background loops, written as notes for the sequencer.
#include "tools/bake/sound/MusicLoops.h"

#include "tools/bake/sound/Sequencer.h"

#include <array>
#include <vector>

namespace bake::music {
namespace {

using synth::Sequencer;
using synth::Voice;

struct Harmony {
  std::array<int, 3> chord;
  int bass;
};

}  // namespace

Sound mainTheme() {
  Sequencer seq(120.0, 4, 8);
  seq.setSwing(0.08);
  // C | Am | F | G | C | Am | Dm G | C, each bar (or half bar) with its chord and bass root.
  const std::vector<std::pair<double, Harmony>> changes = {
      {0, {{60, 64, 67}, 48}}, {4, {{57, 60, 64}, 45}},  {8, {{57, 60, 65}, 41}},  {12, {{55, 59, 62}, 43}},
      {16, {{60, 64, 67}, 48}}, {20, {{57, 60, 64}, 45}}, {24, {{57, 62, 65}, 50}}, {26, {{55, 59, 62}, 43}},
      {28, {{60, 64, 67}, 48}},
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    const double from = changes[k].first;
    const double to = k + 1 < changes.size() ? changes[k + 1].first : 32.0;
    const Harmony& h = changes[k].second;
    for (double b = from; b < to; b += 1.0) {
      // Oom-pah: the root on the strong beats, the fifth below on the others.
      const bool strong = static_cast<int>(b) % 2 == 0;
      seq.note(Voice::Bass, b, 0.42, strong ? h.bass : h.bass - 5, 0.55);
      seq.chord(Voice::Stab, b + 0.5, 0.22, {h.chord[0], h.chord[1], h.chord[2]}, 0.32);
    }
  }
  const char* melody =
      "E5 G5 C6 G5 A5 G5 E5 . | A5 - C6 A5 G5 E5 C5 . | F5 A5 C6 A5 D6 C6 A5 F5 | G5 - B5 - D6 B5 G5 . |"
      "E5 G5 C6 G5 E6 D6 C6 . | A5 C6 E6 C6 B5 A5 G5 E5 | F5 A5 D6 . G5 B5 D6 F6 | E6 - D6 C6 - - . .";
  seq.phrase(Voice::Bell, 0.0, 0.5, melody, 0.42, 0.15);
  // The second half doubles the tune an octave down on a soft pulse.
  seq.phrase(Voice::Lead, 16.0, 0.5,
             "E5 G5 C6 G5 E6 D6 C6 . | A5 C6 E6 C6 B5 A5 G5 E5 | F5 A5 D6 . G5 B5 D6 F6 | E6 - D6 C6 - - . .", 0.16,
             -0.25, -12);
  for (int beat = 0; beat < 32; ++beat) {
    if (beat % 2 == 0) seq.kick(beat, 0.6);
    if (beat % 4 == 3 && beat < 28) seq.kick(beat + 0.5, 0.35);  // a skip before each bar line
    if (beat % 2 == 1) seq.snare(beat, 0.22);
    seq.hat(beat, false, 0.12, 0.3);
    seq.hat(beat + 0.5, false, 0.08, 0.3);
  }
  return seq.render();
}

Sound impedimentTheme() {
  Sequencer seq(140.0, 4, 8);
  // Am | Bb | Am | E | Am | Bb | Dm | E: the half-step lean of Bb and the open E keep it uneasy.
  const std::array<Harmony, 8> bars = {{
      {{57, 60, 64}, 45}, {{58, 62, 65}, 46}, {{57, 60, 64}, 45}, {{56, 59, 64}, 40},
      {{57, 60, 64}, 45}, {{58, 62, 65}, 46}, {{57, 62, 65}, 38}, {{56, 59, 64}, 40},
  }};
  const int bassSteps[8] = {0, 0, 12, 0, 0, 12, 0, 10};
  for (int bar = 0; bar < 8; ++bar) {
    const Harmony& h = bars[bar];
    const double at = bar * 4.0;
    seq.chord(Voice::Tremolo, at, 3.75, {h.chord[0], h.chord[1], h.chord[2]}, 0.45);
    for (int s = 0; s < 8; ++s) seq.note(Voice::Bass, at + s * 0.5, 0.4, h.bass + bassSteps[s], 0.5);
    seq.kick(at, 0.7);
    seq.kick(at + 1.5, 0.45);
    seq.kick(at + 2.0, 0.6);
    seq.snare(at + 1.0, 0.3);
    seq.snare(at + 3.0, 0.3);
    for (int s = 0; s < 16; ++s) seq.hat(at + s * 0.25, false, s % 4 == 2 ? 0.1 : 0.06, -0.3);
  }
  // A short tom run before the turn-around.
  for (int k = 0; k < 4; ++k) seq.tom(28.0 + 2.0 + k * 0.25, 50 - 3 * k, 0.4, 0.4 - 0.25 * k);
  seq.phrase(Voice::Lead, 0.0, 0.5,
             "A4 - - C5 B4 - - . | Bb4 - - D5 C5 - A4 . | A4 - - C5 E5 - D5 C5 | B4 - G#4 - E4 - . . |"
             "A5 - - C6 B5 - - . | Bb5 - - D6 C6 - A5 . | F5 - E5 - D5 - F5 - | E5 - - - G#4 - . .",
             0.3, 0.1);
  return seq.render();
}

Sound feverTheme() {
  Sequencer seq(168.0, 4, 16);
  // D | A | Bm | G, four times round.
  const std::array<Harmony, 4> cycle = {{
      {{62, 66, 69}, 38}, {{61, 64, 69}, 45}, {{62, 66, 71}, 47}, {{62, 67, 71}, 43}}};
  for (int bar = 0; bar < 16; ++bar) {
    const Harmony& h = cycle[bar % 4];
    const double at = bar * 4.0;
    for (int s = 0; s < 8; ++s) seq.note(Voice::Bass, at + s * 0.5, 0.35, h.bass + (s % 2 ? 12 : 0), 0.5);
    // Sixteenth arpeggio over the chord, rising and falling.
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int s = 0; s < 16; ++s) {
      const int idx = order[s % 8];
      const int n = idx == 3 ? h.chord[0] + 12 : h.chord[idx];
      seq.note(Voice::Arp, at + s * 0.25, 0.2, n + 12, 0.16, s % 2 ? 0.45 : -0.45);
    }
    if (bar >= 8) seq.chord(Voice::Pad, at, 3.8, {h.chord[0], h.chord[1], h.chord[2]}, 0.18);
    for (int beat = 0; beat < 4; ++beat) {
      seq.kick(at + beat, 0.65);
      if (beat % 2 == 1) seq.clap(at + beat, 0.35);
      seq.hat(at + beat + 0.5, true, 0.1, 0.25);
      seq.hat(at + beat + 0.25, false, 0.05, -0.25);
      seq.hat(at + beat + 0.75, false, 0.05, -0.25);
    }
  }
  // Snare rolls into the second half and into the turn-around.
  for (double b : {30.0, 62.0}) {
    for (int k = 0; k < 8; ++k) seq.snare(b - 2.0 + k * 0.25, 0.12 + 0.03 * k);
  }
  const char* tune =
      "F#5 A5 D6 A5 F#5 A5 D6 E6 | E6 - C#6 A5 - E5 A5 C#6 | D6 - B5 F#5 - B5 D6 F#6 | E6 D6 B5 G5 A5 B5 C#6 - |"
      "D6 - F#6 - E6 D6 A5 - | C#6 - E6 - A6 - E6 C#6 | B5 D6 F#6 D6 B5 D6 F#6 A6 | G6 - F#6 - E6 - C#6 - |";
  const char* tuneEnd =
      "F#5 A5 D6 A5 F#5 A5 D6 E6 | E6 - C#6 A5 - E5 A5 C#6 | D6 - B5 F#5 - B5 D6 F#6 | E6 D6 B5 G5 A5 B5 C#6 - |"
      "D6 - F#6 - E6 D6 A5 - | C#6 - E6 - A6 - E6 C#6 | B5 D6 F#6 D6 B5 D6 F#6 A6 | G6 - F#6 - E6 - . . |";
  seq.phrase(Voice::Lead, 0.0, 0.5, tune, 0.3, 0.0, -12);
  seq.phrase(Voice::Lead, 32.0, 0.5, tuneEnd, 0.3, 0.0, -12);
  seq.phrase(Voice::Bell, 32.0, 0.5, tuneEnd, 0.18, 0.2);
  return seq.render();
}

}  // namespace bake::music

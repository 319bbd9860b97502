// The game's sound effects.
#include "tools/bake/sound/SoundEffects.h"

#include "tools/bake/sound/SoundTools.h"
#include "tools/bake/sound/Synth.h"

#include <cmath>
#include <functional>

namespace bake::sfx {
namespace {

using namespace synth;

// Calls sample once for each output sample in rising time order. The callers rely on this, because
// their oscillators, filters and noise move on by one step per call.
Buffer render(double seconds, const std::function<double(double t)>& sample) {
  Buffer out(static_cast<std::size_t>(seconds * kSampleRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(sample(static_cast<double>(i) / kSampleRate));
  }
  return out;
}

// Adds to what is there and never lengthens the target: whatever runs past the end is dropped, so
// the caller's buffer sets the length of the whole effect.
void mixInto(Buffer& into, const Buffer& part, double atSeconds, double gain = 1.0) {
  const std::size_t at = static_cast<std::size_t>(atSeconds * kSampleRate);
  for (std::size_t i = 0; i < part.size() && at + i < into.size(); ++i) {
    into[at + i] += static_cast<float>(part[i] * gain);
  }
}

// Takes the buffer over and is the last step of each effect. The 0.5 ms fade-in is fixed; callers
// with a longer tail pass a longer fadeOut.
Sound finished(Buffer b, double fadeOut = 0.01) {
  Sound s = monoSound(std::move(b));
  finish(s, 0.0005, fadeOut);
  return s;
}

// A struck bell-like tone: a few partials, the higher ones dying sooner.
Buffer bell(double hz, double seconds, double tau, std::initializer_list<std::pair<double, double>> partials) {
  // The copy of partials still points at the caller's list, which lasts just for the calling
  // expression. That suffices because render runs the lambda to the end before it returns.
  return render(seconds, [=](double t) {
    double v = 0.0;
    int k = 1;
    for (const auto& [ratio, amp] : partials) {
      // The decay depends on the place in the list, not on the ratio: with tau 0.35 the fourth
      // partial gets 0.0875, even if it is the lowest. Reordering a list therefore changes the
      // sound.
      v += amp * std::sin(2.0 * kPi * hz * ratio * t) * expDecay(t, tau / k);
      ++k;
    }
    return v * std::min(1.0, t / 0.001);
  });
}

}  // namespace

Sound click() {
  // The fixed seed makes each bake give the same click. Noise and filter live outside the lambda
  // and are captured by reference, so their state carries over from sample to sample.
  Noise noise(7);
  Filter bp;
  Buffer b = render(0.06, [&](double t) {
    const double hz = 1400.0 - 500.0 * std::min(1.0, t / 0.01);
    const double tone = std::sin(2.0 * kPi * hz * t) * expDecay(t, 0.008);
    const double tick = bp.step(noise.next(), 3200.0, 2.0).band * expDecay(t, 0.003);
    return 0.8 * tone + 0.6 * tick;
  });
  return finished(std::move(b), 0.015);
}

Sound coin() {
  // B5 then E6, square softened by a low-pass, with a sine core.
  Buffer out(static_cast<std::size_t>(0.5 * kSampleRate), 0.0f);
  auto note = [](double hz, double seconds, double tau) {
    Oscillator sq(Wave::Square, 0.5);
    Filter lp;
    // The oscillator and filter are captured by reference and are made afresh for each note, so
    // the second note does not inherit the state of the first.
    return render(seconds, [=, &sq, &lp](double t) mutable {
      const double body = lp.step(sq.step(hz), 4000.0).low * 0.35 + std::sin(2.0 * kPi * hz * t) * 0.65;
      return body * expDecay(t, tau) * std::min(1.0, t / 0.002);
    });
  };
  mixInto(out, note(987.77, 0.08, 0.05), 0.0);
  // Starts 10 ms before the first note ends, so there is no gap between them, and ends at 0.49 s,
  // inside the 0.5 s buffer.
  mixInto(out, note(1318.51, 0.42, 0.11), 0.07);
  return finished(std::move(out), 0.04);
}

Sound knock() {
  Noise noise(11);
  Filter wood;
  Buffer b = render(0.16, [&](double t) {
    const double hz = 95.0 + 90.0 * expDecay(t, 0.012);
    const double thump = std::sin(2.0 * kPi * hz * t) * expDecay(t, 0.035);
    const double resonance = wood.step(noise.next(), 620.0, 4.0).band * expDecay(t, 0.02);
    // Draws a second noise value for the same sample. The order of these two lines decides which
    // value feeds the filter, so swapping them changes the sound.
    const double tick = noise.next() * expDecay(t, 0.0015) * 0.3;
    return 0.9 * thump + 1.2 * resonance + tick;
  });
  return finished(std::move(b), 0.03);
}

Sound errorBuzz() {
  Buffer out(static_cast<std::size_t>(0.34 * kSampleRate), 0.0f);
  auto buzz = [] {
    Oscillator a(Wave::Square, 0.5), b(Wave::Saw);
    Filter lp;
    return render(0.12, [&](double t) {
      // The two waves lie 8 Hz apart, which gives the buzz its roughness; the low-pass below takes
      // off the harsh top.
      const double raw = 0.6 * a.step(140.0) + 0.5 * b.step(148.0);
      // Each buzz bites at its start and settles, so it reads as "no" without grating.
      const double bite = 0.35 + 0.65 * expDecay(t, 0.04);
      // Rises in 4 ms and falls over the last 15 ms, so neither end of the buzz clicks. The decay
      // of bite is multiplied on top.
      const double gate = std::min(1.0, t / 0.004) * std::min(1.0, (0.12 - t) / 0.015) * bite;
      return lp.step(raw, 900.0 + 600.0 * expDecay(t, 0.03)).low * gate;
    });
  };
  const Buffer one = buzz();
  mixInto(out, one, 0.0);
  // The same samples are used twice. The first buzz ends at 0.12 s, which leaves 50 ms of silence
  // before this one; it ends at 0.29 s, ahead of the final fade.
  mixInto(out, one, 0.17);
  return finished(std::move(out), 0.02);
}

Sound registerRing() {
  Buffer out(static_cast<std::size_t>(1.0 * kSampleRate), 0.0f);
  // The drawer's mechanical clack: two filtered noise bursts.
  auto clack = [](std::uint32_t seed, double centre) {
    Noise noise(seed);
    Filter bp;
    return render(0.05, [=, &noise, &bp](double t) mutable {
      return bp.step(noise.next(), centre, 1.5).band * expDecay(t, 0.006) * 1.6;
    });
  };
  mixInto(out, clack(3, 1800.0), 0.0);
  // Another seed and a higher centre keep the second burst from sounding like a copy of the first.
  mixInto(out, clack(5, 2400.0), 0.035);
  // The bell: inharmonic partials of a small struck bell.
  mixInto(out, bell(2093.0, 0.9, 0.35, {{1.0, 0.6}, {2.76, 0.22}, {5.40, 0.05}, {0.5, 0.15}}), 0.08);
  // A second, higher bell 50 ms after the first. They end at 0.93 and 0.98 s, both within the 1 s
  // buffer.
  mixInto(out, bell(2637.0, 0.8, 0.28, {{1.0, 0.35}, {2.76, 0.12}}), 0.13);
  // A few coins settling in the drawer.
  const double coins[][2] = {{0.20, 3951.0}, {0.27, 4186.0}, {0.33, 3520.0}};
  // Each pair is a start time in seconds and a pitch in Hz.
  for (const auto& c : coins) mixInto(out, bell(c[1], 0.12, 0.03, {{1.0, 0.15}}), c[0]);
  return finished(std::move(out), 0.1);
}

Sound successJingle() {
  // C5 E5 G5 then a held C major chord, on a soft brass-like saw with an opening filter.
  Buffer out(static_cast<std::size_t>(1.4 * kSampleRate), 0.0f);
  auto brass = [](double hz, double seconds) {
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5, 0.37);
    Filter lp;
    Envelope env{0.01, 0.2, 0.6, 0.25};
    const double gate = seconds - env.release;
    return render(seconds, [=, &a, &b, &lp](double t) mutable {
      const double raw = 0.5 * a.step(hz) + 0.5 * b.step(hz * 1.004);
      // The cutoff starts near 3500 Hz and sinks towards 900 Hz, so the attack is bright and the
      // held part mellow.
      const double cutoff = 900.0 + 2600.0 * expDecay(t, 0.15);
      return lp.step(raw, cutoff).low * env.level(t, gate);
    });
  };
  const double step = 0.09;
  const double run[] = {60, 64, 67};
  // The run is written an octave low and raised here to 72, 76 and 79. Notes start 0.09 s apart
  // but last 0.16 s, so each runs into the next.
  for (int i = 0; i < 3; ++i) mixInto(out, brass(noteHz(run[i] + 12), 0.16), i * step, 0.8);
  // The chord enters at 0.27 s, where a fourth run note would fall, and ends at 1.37 s. Its four
  // voices sound together, hence the lower gain for each.
  for (double n : {72.0, 76.0, 79.0, 84.0}) mixInto(out, brass(noteHz(n), 1.1), 3 * step, 0.45);
  // Sparkles above the chord.
  const double sparkle[][2] = {{0.30, 96}, {0.38, 100}, {0.46, 103}, {0.55, 108}};
  for (const auto& s : sparkle) mixInto(out, bell(noteHz(s[1]), 0.25, 0.06, {{1.0, 0.12}}), s[0]);
  return finished(std::move(out), 0.15);
}

Sound failureJingle() {
  // Four sagging notes on a muted horn; the last one wobbles and droops.
  Buffer out(static_cast<std::size_t>(1.8 * kSampleRate), 0.0f);
  auto horn = [](double note, double seconds, bool last) {
    Oscillator a(Wave::Saw);
    Filter lp;
    Envelope env{0.02, 0.15, 0.75, last ? 0.4 : 0.08};
    const double gate = seconds - env.release;
    return render(seconds, [=, &a, &lp](double t) mutable {
      double n = note;
      // The wobble grows to 0.35 semitone over 0.3 s. After 0.5 s the pitch also sinks by 0.6
      // semitone per second, which makes about 0.2 by the end of a 0.85 s note.
      if (last) n += 0.35 * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.3) - 0.6 * std::max(0.0, t - 0.5);
      const double lvl = env.level(t, gate);
      // The "wah": the filter opens with each note and closes as it fades.
      const double cutoff = 350.0 + 1400.0 * lvl * (last ? 0.6 + 0.4 * std::sin(2.0 * kPi * 2.0 * t) : 1.0);
      // The level is used twice: it moves the cutoff above and scales the output here, so the tone
      // closes while it gets quieter.
      return lp.step(a.step(noteHz(n)), cutoff, 1.8).low * lvl;
    });
  };
  const double notes[] = {67, 66, 65};
  // Notes of 0.3 s start every 0.32 s, leaving a 20 ms breath between them. The last note follows
  // in the same rhythm at 3 x 0.32 = 0.96 s.
  for (int i = 0; i < 3; ++i) mixInto(out, horn(notes[i] - 12, 0.3, false), i * 0.32);
  mixInto(out, horn(64 - 12, 0.85, true), 0.96);
  return finished(std::move(out), 0.1);
}

}  // namespace bake::sfx

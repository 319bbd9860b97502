// The loop sequencer and its instruments.
#include "tools/bake/sound/Sequencer.h"

#include "tools/bake/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bake::synth {
namespace {

// The release given here is the instrument's normal one. note() reads it to work out how much room
// a note needs, and may hand a shorter one to renderVoice.
Envelope envelopeFor(Voice voice) {
  switch (voice) {
    case Voice::Lead: return {0.006, 0.18, 0.55, 0.07};
    case Voice::Bell: return {0.002, 0.30, 0.0, 0.08};
    case Voice::Bass: return {0.004, 0.15, 0.55, 0.04};
    case Voice::Stab: return {0.003, 0.09, 0.25, 0.05};
    case Voice::Pad: return {0.12, 0.40, 0.75, 0.18};
    case Voice::Tremolo: return {0.03, 0.30, 0.8, 0.10};
    case Voice::Arp: return {0.002, 0.07, 0.2, 0.03};
  }
  return {};
}

// One note of an instrument: gate seconds held, then its release.
Buffer renderVoice(Voice voice, double midi, double gate, double release, double bpm) {
  Envelope env = envelopeFor(voice);
  // Must replace the default, so that the envelope dies away exactly where the buffer of gate plus
  // release ends.
  env.release = release;
  const double hz = noteHz(midi);
  const std::size_t n = static_cast<std::size_t>(std::max(0.0, gate + release) * kSampleRate);
  Buffer out(n);
  // Plain starting values; the switch replaces those its instrument steps. Bell uses none of them,
  // as it computes its sines straight from the time.
  Oscillator a(Wave::Sine), b(Wave::Sine), c(Wave::Sine);
  switch (voice) {
    case Voice::Lead: a = Oscillator(Wave::Square, 0.25); break;
    case Voice::Bass: a = Oscillator(Wave::Triangle); b = Oscillator(Wave::Square, 0.5); break;
    case Voice::Stab: a = Oscillator(Wave::Saw); b = Oscillator(Wave::Saw, 0.5, 0.41); break;
    case Voice::Pad:
    case Voice::Tremolo:
      a = Oscillator(Wave::Saw);
      b = Oscillator(Wave::Saw, 0.5, 0.33);
      c = Oscillator(Wave::Saw, 0.5, 0.71);
      break;
    case Voice::Arp: a = Oscillator(Wave::Square, 0.5); break;
    case Voice::Bell: break;
  }
  Filter lp;
  // Sixteenths per second: four to a beat, so 140 BPM gives about 9.33. The tremolo cosine starts
  // at its peak with the note, so a note placed on the grid pulses in time with it.
  const double sixteenthHz = bpm / 60.0 * 4.0;
  // Oscillators and the filter carry state from one sample to the next, so each one in use is
  // stepped once per sample, in order.
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double lvl = env.level(t, gate);
    double v = 0.0;
    switch (voice) {
      case Voice::Lead: {
        // Vibrato of 0.12 semitone either way at 5.2 Hz. It is held back for 0.15 s and reaches
        // full depth at 0.35 s, so short notes stay straight.
        const double vib = 0.12 * std::sin(2.0 * kPi * 5.2 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        // The cutoff follows the envelope, from 3300 Hz at full level down to 700 Hz, so the note
        // darkens as it fades. Bass, Stab and Arp use the same idea.
        v = lp.step(a.step(noteHz(midi + vib)), 700.0 + 2600.0 * lvl).low * 0.7;
        break;
      }
      case Voice::Bell: {
        // A straight fade over the release, starting when the gate ends. The small floor on the
        // divisor keeps a zero release from dividing by zero.
        const double fade = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / std::max(release, 1e-6));
        v = std::sin(2.0 * kPi * hz * t) * expDecay(t, 0.35) +
            0.25 * std::sin(2.0 * kPi * hz * 3.93 * t) * expDecay(t, 0.05);
        v *= std::min(1.0, t / 0.002) * fade * 0.8;
        break;
      }
      case Voice::Bass:
        v = lp.step(0.8 * a.step(hz) + 0.25 * b.step(hz), 500.0 + 900.0 * lvl).low * 1.1;
        break;
      case Voice::Stab:
        // The slight detune makes the two saws drift against each other: at middle C, 0.6 percent
        // is about 1.6 Hz, heard as slow beating.
        v = lp.step(0.5 * a.step(hz) + 0.5 * b.step(hz * 1.006), 900.0 + 1500.0 * lvl).low * 0.6;
        break;
      case Voice::Pad:
        v = lp.step((a.step(hz) + b.step(hz * 1.005) + c.step(hz * 0.996)) / 3.0, 950.0).low * 0.7;
        break;
      case Voice::Tremolo: {
        const double trem = 0.55 + 0.45 * std::cos(2.0 * kPi * sixteenthHz * t);
        v = lp.step((a.step(hz) + b.step(hz * 1.004) + c.step(hz * 0.997)) / 3.0, 1300.0).low * trem * 0.75;
        break;
      }
      case Voice::Arp:
        v = lp.step(a.step(hz), 1200.0 + 2400.0 * lvl).low * 0.5;
        break;
    }
    // Bell already has its own decay, attack and release fade, so multiplying by the envelope as
    // well would shape it twice.
    out[i] = static_cast<float>(voice == Voice::Bell ? v : v * lvl);
  }
  return out;
}

}  // namespace

Sequencer::Sequencer(double bpm, int beatsPerBar, int bars) : bpm_(bpm), beatsPerBar_(beatsPerBar), bars_(bars) {
  // Rounded, so that a product just under a whole number does not lose a frame. At 120 BPM, 8 bars
  // of 4 beats are 16 s, or 705600 frames at 44.1 kHz.
  const std::size_t frames = static_cast<std::size_t>(std::llround(loopSeconds() * kSampleRate));
  left_.assign(frames, 0.0f);
  right_.assign(frames, 0.0f);
}

double Sequencer::loopSeconds() const { return totalBeats() * beatSeconds(); }

double Sequencer::seconds(double beat) const {
  const double frac = beat - std::floor(beat);
  // Just positions halfway through a beat are delayed; sixteenths at .25 and .75 stay put. With
  // swing 0.08 beat 1.5 becomes 1.58, or 0.79 s at 120 BPM. The time is worked out as each part is
  // added, so setSwing must come before the notes it should affect.
  if (std::fabs(frac - 0.5) < 1e-9) beat += swing_;
  return beat * beatSeconds();
}

void Sequencer::add(const Buffer& part, double atSeconds, double gain, double pan) {
  // Maps pan -1..1 to an angle of 0..90 degrees. The square root of 2 makes the centre keep the
  // plain gain on both sides, while a hard-panned part gets about 1.41 times the gain on one side
  // and nothing on the other.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  const float gl = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
  const float gr = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
  const std::size_t at = static_cast<std::size_t>(std::llround(std::max(0.0, atSeconds) * kSampleRate));
  // Both channels have the same length, so checking the left one bounds the right one too.
  for (std::size_t i = 0; i < part.size() && at + i < left_.size(); ++i) {
    left_[at + i] += part[i] * gl;
    right_[at + i] += part[i] * gr;
  }
}

void Sequencer::note(Voice voice, double beat, double beats, double midi, double gain, double pan) {
  const double start = seconds(beat);
  double gate = beats * beatSeconds();
  double release = envelopeFor(voice).release;
  // Let the note die away before the loop ends, so nothing is cut off at the seam.
  const double room = loopSeconds() - start;
  // A note that would start at or after the loop's end is dropped, not wrapped round to the
  // beginning.
  if (room <= 0.0) return;
  // The gate gives way first and the release shrinks only if it must. With 0.5 s of room, a 1 s
  // gate and a 0.08 s release become 0.42 and 0.08; with 0.05 s of room they become 0 and 0.05.
  if (gate + release > room) {
    gate = std::max(0.0, room - release);
    release = std::min(release, room - gate);
  }
  add(renderVoice(voice, midi, gate, release, bpm_), start, gain, pan);
}

void Sequencer::chord(Voice voice, double beat, double beats, std::initializer_list<int> notes, double gain,
                      double pan) {
  // Dividing by the root of the note count keeps the loudness of a chord about the same whatever
  // its size: three notes at 0.45 get about 0.26 each. The floor of 1 covers an empty list.
  const double each = gain / std::sqrt(static_cast<double>(std::max<std::size_t>(1, notes.size())));
  int k = 0;
  for (int n : notes) {
    // Spread the chord a little across the stereo field.
    const double spread = notes.size() > 1 ? 0.3 * (2.0 * k / static_cast<double>(notes.size() - 1) - 1.0) : 0.0;
    // In list order, three notes land at 0.3 left of pan, at pan and 0.3 right of it; the clamp
    // holds the outer ones within range.
    note(voice, beat, beats, n, each, std::clamp(pan + spread, -1.0, 1.0));
    ++k;
  }
}

void Sequencer::phrase(Voice voice, double beat, double stepBeats, std::string_view text, double gain, double pan,
                       int transpose) {
  // A negative number means that no note is being held. A note is played by flush only once a
  // later token, or the end of the text, has settled its length.
  int current = -1;
  double startBeat = 0.0, length = 0.0;
  auto flush = [&] {
    if (current >= 0) note(voice, startBeat, length, current + transpose, gain, pan);
    current = -1;
  };
  double at = beat;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|')) ++i;
    // Separators at the end of the text stop here and take no time.
    if (i >= text.size()) break;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|') ++j;
    const std::string_view token = text.substr(i, j - i);
    i = j;
    if (token == "-") {
      // With nothing held, a dash acts as a rest. At half-beat steps "E6 - D6" plays E6 for one
      // beat, then D6 for half a beat, starting one beat in.
      if (current >= 0) length += stepBeats;
    } else {
      flush();
      const int n = noteNumber(token);
      // A token without a note number, such as the rest ".", has ended the held note and starts
      // none, but still takes its step.
      if (n >= 0) {
        current = n;
        startBeat = at;
        length = stepBeats;
      }
    }
    at += stepBeats;
  }
  flush();
}

void Sequencer::kick(double beat, double gain) {
  Buffer b(static_cast<std::size_t>(0.32 * kSampleRate));
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = 48.0 + 110.0 * expDecay(t, 0.03);
    // The pitch glides down towards 48 Hz, so the phase is summed sample by sample; multiplying a
    // changing frequency by t would bend the sweep.
    phase += hz / kSampleRate;
    const double fadeOut = std::min(1.0, (0.32 - t) / 0.05);
    b[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * expDecay(t, 0.11) * std::min(1.0, t / 0.001) * fadeOut);
  }
  add(b, seconds(beat), gain, 0.0);
}

void Sequencer::snare(double beat, double gain) {
  // Snares, claps and hats share this counter, so no two hits use the same noise, yet the same
  // calls give the same loop each time. Adding or moving a hit changes the noise of those after
  // it.
  Noise noise(0x51u + drumSeed_++);
  Filter bp;
  Buffer b(static_cast<std::size_t>(0.22 * kSampleRate));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double body = std::sin(2.0 * kPi * 185.0 * t) * expDecay(t, 0.035);
    const double rattle = bp.step(noise.next(), 2000.0, 0.7).band * expDecay(t, 0.06);
    const double fadeOut = std::min(1.0, (0.22 - t) / 0.03);
    b[i] = static_cast<float>((0.5 * body + 1.1 * rattle) * std::min(1.0, t / 0.001) * fadeOut);
  }
  add(b, seconds(beat), gain, 0.05);
}

void Sequencer::clap(double beat, double gain) {
  Noise noise(0x77u + drumSeed_++);
  Filter bp;
  Buffer b(static_cast<std::size_t>(0.2 * kSampleRate));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Three quick slaps, then a short room tail.
    double env = 0.0;
    // Slaps start at 0, 9 and 18 ms and the tail at 20 ms. Taking the largest instead of the sum
    // keeps overlaps from piling up; it needs expDecay to give nothing for times before a start.
    for (int k = 0; k < 3; ++k) env = std::max(env, expDecay(t - k * 0.009, 0.006));
    env = std::max(env, 0.5 * expDecay(t - 0.02, 0.05));
    const double fadeOut = std::min(1.0, (0.2 - t) / 0.03);
    b[i] = static_cast<float>(bp.step(noise.next(), 1300.0, 1.0).band * env * 1.5 * fadeOut);
  }
  add(b, seconds(beat), gain, -0.05);
}

void Sequencer::hat(double beat, bool open, double gain, double pan) {
  Noise noise(0x99u + drumSeed_++);
  Filter hp;
  const double length = open ? 0.22 : 0.06;
  Buffer b(static_cast<std::size_t>(length * kSampleRate));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double fadeOut = std::min(1.0, (length - t) / 0.02);
    b[i] = static_cast<float>(hp.step(noise.next(), 7500.0).high * expDecay(t, open ? 0.07 : 0.014) * fadeOut *
                              std::min(1.0, t / 0.0005));
  }
  add(b, seconds(beat), gain, pan);
}

void Sequencer::tom(double beat, double midi, double gain, double pan) {
  Buffer b(static_cast<std::size_t>(0.35 * kSampleRate));
  double phase = 0.0;
  const double hz = noteHz(midi);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Starts half as high again as the note and settles on it quickly, with the phase summed as in
    // kick.
    phase += hz * (1.0 + 0.5 * expDecay(t, 0.02)) / kSampleRate;
    const double fadeOut = std::min(1.0, (0.35 - t) / 0.05);
    b[i] = static_cast<float>(std::sin(2.0 * kPi * phase) * expDecay(t, 0.12) * std::min(1.0, t / 0.001) * fadeOut);
  }
  add(b, seconds(beat), gain, pan);
}

Sound Sequencer::render() const {
  // The mix is copied and finish works on the copy, so render can be called again after more
  // notes. As finish sets the peak, the gains passed to notes and drums matter just relative to
  // each other.
  Sound s = stereoSound(left_, right_);
  finish(s, 0.002, 0.03);
  return s;
}

}  // namespace bake::synth

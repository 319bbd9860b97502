// Building blocks of the sound synthesiser: note names, noise, oscillators with band-limited
// edges, envelopes and a state-variable filter. Everything is deterministic, so a bake always
// gives the same sounds.
#pragma once

#include <cstdint>
#include <string_view>

namespace bake::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (A4 = 69 = 440 Hz); fractions detune.
double noteHz(double note);
// "C4" = 60, "F#3" = 54, "Bb2" = 46; -1 when the text is not a note name.
int noteNumber(std::string_view name);

// White noise in -1 .. 1 from a fixed seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x2545f491u) : state_(seed ? seed : 1u) {}
  float next();

 private:
  std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// A free-running oscillator; step() advances by one sample at the given frequency. Square and
// saw edges are smoothed (polyBLEP) so high notes do not alias into a harsh fizz.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double pulseWidth = 0.5, double phase = 0.0)
      : wave_(wave), width_(pulseWidth), phase_(phase) {}
  double step(double hz);

 private:
  Wave wave_;
  double width_;
  double phase_;
};

// Attack, decay to sustain, hold while the gate is open, release: a level 0 .. 1 at time t
// (seconds) of a note whose gate closes at `gate`. Decay and release fall exponentially.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.05;

  double level(double t, double gate) const;
  // Time after which the level is silent.
  double end(double gate) const { return gate + release; }
};

// Exponential fall with time constant tau, 1 at t = 0.
double expDecay(double t, double tau);

// Two-pole state-variable filter (trapezoidal form, stable under fast cutoff changes).
class Filter {
 public:
  struct Out {
    double low, band, high;
  };
  Out step(double x, double cutoffHz, double q = 0.707);

 private:
  void tune(double cutoffHz, double q);

  double ic1_ = 0.0, ic2_ = 0.0;
  double cutoff_ = -1.0, q_ = -1.0;
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 0.0;
};

// One-pole low-pass, for gentle smoothing.
class Smoother {
 public:
  double step(double x, double cutoffHz);

 private:
  double y_ = 0.0;
};

}  // namespace bake::synth

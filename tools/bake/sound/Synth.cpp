// The synthesiser's building blocks.
#include "tools/bake/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace bake::synth {

double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

int noteNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return -1;
  // Semitones above C, because octave numbers change at C and not at A. "Bb2" is 11 - 1 + 12 * 3 =
  // 46.
  int n = kSteps[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++n;
    ++i;
  } else if (name[i] == 'b') {
    --n;
    ++i;
  }
  // Exactly one octave digit must remain, so "C10" and "C4x" are refused. The length is tested
  // first, which keeps "C#" from reading past the end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  return n + 12 * (name[i] - '0' + 1);
}

float Noise::next() {
  // A 32-bit xorshift: a non-zero state stays non-zero, while zero would stay zero for good, hence
  // the constructor's replacement of seed 0.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

namespace {

// Correction around a step of the waveform at phase 0 (polyBLEP).
double blep(double t, double dt) {
  // Within one sample after the step the correction climbs from -1 to 0; within one sample before
  // it, from 0 to +1. Added to a jump from -1 to 1, both sides meet at 0. With dt = 0 neither
  // branch is taken, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::step(double hz) {
  const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
  const double t = phase_;
  double v = 0.0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(2.0 * kPi * t);
      break;
    case Wave::Triangle:
      v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
    case Wave::Square: {
      v = t < width_ ? 1.0 : -1.0;
      v += blep(t, dt);
      double t2 = t - width_;
      if (t2 < 0.0) t2 += 1.0;
      // The falling edge at width_ gets the opposite sign, with its phase shifted so that the edge
      // lies at 0.
      v -= blep(t2, dt);
      break;
    }
    case Wave::Saw:
      v = 2.0 * t - 1.0 - blep(t, dt);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return v;
}

double Envelope::level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  auto held = [&](double u) {
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    const double k = u - attack;
    // The time constant is a quarter of the decay, so about 1.8 % of the drop is left when the
    // decay time is over.
    return sustain + (1.0 - sustain) * (decay > 0.0 ? std::exp(-k / (decay / 4.0)) : 0.0);
  };
  if (t < gate) return held(t);
  if (release <= 0.0) return 0.0;
  const double r = t - gate;
  if (r >= release) return 0.0;
  // Falls exponentially and reaches zero exactly at the end of the release.
  const double shape = (std::exp(-4.0 * r / release) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));
  // The release starts from the level reached at the gate, so a note cut off halfway through its
  // attack falls from 0.5 without a jump.
  return held(gate) * shape;
}

double expDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

void Filter::tune(double cutoffHz, double q) {
  // The upper limit, 19845 Hz, keeps the tangent below well away from its pole at half the sample
  // rate.
  const double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
  // Coefficients follow a sweeping cutoff only when it has moved audibly (0.2 %).
  if (q == q_ && std::fabs(fc - cutoff_) <= 0.002 * cutoff_) return;
  cutoff_ = fc;
  q_ = q;
  const double g = std::tan(kPi * fc / kSampleRate);
  k_ = 1.0 / std::max(q, 0.1);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Filter::Out Filter::step(double x, double cutoffHz, double q) {
  tune(cutoffHz, q);
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The two integrator states carry the filter's memory from sample to sample, so one Filter
  // serves one signal and must be stepped in order.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

double Smoother::step(double x, double cutoffHz) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
  y_ += a * (x - y_);
  return y_;
}

}  // namespace bake::synth

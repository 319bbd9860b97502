// Finishing and measuring synthesised sounds.
#include "tools/bake/sound/SoundTools.h"

#include "tools/bake/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace bake::synth {

// Takes the buffer by value and moves it into the Sound, so a caller that hands over a temporary
// pays for no copy. The rate is fixed to the synthesiser's own, because the buffers carry no rate
// themselves.
Sound monoSound(Buffer samples) {
  Sound s;
  s.sampleRate = kSampleRate;
  s.channels = 1;
  s.samples = std::move(samples);
  return s;
}

Sound stereoSound(const Buffer& left, const Buffer& right) {
  Sound s;
  s.sampleRate = kSampleRate;
  s.channels = 2;
  // The shorter side sets the length: 5 left and 3 right samples give n = 3 and six interleaved
  // samples, L R L R L R. The surplus of the longer side is dropped.
  const std::size_t n = std::min(left.size(), right.size());
  s.samples.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    s.samples[2 * i] = left[i];
    s.samples[2 * i + 1] = right[i];
  }
  return s;
}

void removeDc(Sound& sound) {
  const std::size_t ch = static_cast<std::size_t>(std::max(sound.channels, 1));
  const std::size_t frames = sound.samples.size() / ch;
  if (frames == 0) return;
  for (std::size_t c = 0; c < ch; ++c) {
    // The total is kept in double, because a float sum over many thousands of samples would lose
    // the small offset being measured.
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) sum += sound.samples[i * ch + c];
    const float mean = static_cast<float>(sum / static_cast<double>(frames));
    for (std::size_t i = 0; i < frames; ++i) sound.samples[i * ch + c] -= mean;
  }
}

void fadeEdges(Sound& sound, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t ch = static_cast<std::size_t>(std::max(sound.channels, 1));
  const std::size_t frames = sound.samples.size() / ch;
  if (frames == 0) return;
  // Each fade is capped at the whole sound, so a long fade on a short effect stays in range. The
  // two may overlap, and the shared frames are then scaled by both gains. A fade of 0 seconds
  // gives 0 frames and skips its loop.
  const std::size_t in = std::min(frames, static_cast<std::size_t>(fadeInSeconds * sound.sampleRate));
  const std::size_t out = std::min(frames, static_cast<std::size_t>(fadeOutSeconds * sound.sampleRate));
  for (std::size_t i = 0; i < in; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t c = 0; c < ch; ++c) sound.samples[i * ch + c] *= g;
  }
  for (std::size_t k = 0; k < out; ++k) {
    // The very last frame ends at exactly zero.
    const float g = static_cast<float>(k) / static_cast<float>(out);
    const std::size_t i = frames - 1 - k;
    for (std::size_t c = 0; c < ch; ++c) sound.samples[i * ch + c] *= g;
  }
}

void normalizePeak(Sound& sound, double dbfs) {
  float peak = 0.0f;
  for (float x : sound.samples) peak = std::max(peak, std::fabs(x));
  if (peak <= 0.0f) return;
  // For -3 dBFS the target is 10^(-3/20), about 0.708, so a peak of 0.5 gives a gain of about
  // 1.42. Quiet sounds are raised as well as loud ones lowered.
  const float gain = static_cast<float>(std::pow(10.0, dbfs / 20.0)) / peak;
  for (float& x : sound.samples) x *= gain;
}

void finish(Sound& sound, double fadeInSeconds, double fadeOutSeconds) {
  // The order matters. Removing the offset after the fades would lift the edges off zero again,
  // and both steps change the peak, so the scaling comes last.
  removeDc(sound);
  fadeEdges(sound, fadeInSeconds, fadeOutSeconds);
  normalizePeak(sound, -3.0);
}

SoundStats measure(const Sound& sound) {
  SoundStats st;
  const std::size_t ch = static_cast<std::size_t>(std::max(sound.channels, 1));
  const std::size_t frames = sound.samples.size() / ch;
  if (frames == 0 || sound.sampleRate <= 0) return st;
  st.seconds = static_cast<double>(frames) / sound.sampleRate;
  double sq = 0.0;
  for (std::size_t i = 0; i < frames * ch; ++i) {
    const double x = sound.samples[i];
    st.peak = std::max(st.peak, std::fabs(x));
    sq += x * x;
  }
  const double rms = std::sqrt(sq / static_cast<double>(frames * ch));
  // The logarithm of zero is minus infinity, so digital silence reports a fixed floor of -200
  // instead.
  st.rmsDb = rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
  for (std::size_t c = 0; c < ch; ++c) {
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) sum += sound.samples[i * ch + c];
    st.dc = std::max(st.dc, std::fabs(sum / static_cast<double>(frames)));
    const double first = sound.samples[c];
    const double last = sound.samples[(frames - 1) * ch + c];
    st.firstAbs = std::max(st.firstAbs, std::fabs(first));
    st.lastAbs = std::max(st.lastAbs, std::fabs(last));
    st.seamJump = std::max(st.seamJump, std::fabs(first - last));
  }
  return st;
}

}  // namespace bake::synth

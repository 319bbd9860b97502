// Finishing and measuring synthesised sounds: buffers to Sounds, DC removal, edge fades, peak
// normalisation, and the figures (peak, loudness, offset, seam) that stand in for listening.
#pragma once

#include "tools/bake/Registry.h"

#include <vector>

namespace bake::synth {

using Buffer = std::vector<float>;

Sound monoSound(Buffer samples);
Sound stereoSound(const Buffer& left, const Buffer& right);

// Subtracts each channel's mean.
void removeDc(Sound& sound);
// Linear fades over the first and last seconds of the sound.
void fadeEdges(Sound& sound, double fadeInSeconds, double fadeOutSeconds);
// Scales so that the largest sample is at `dbfs` (e.g. -3). A silent sound stays silent.
void normalizePeak(Sound& sound, double dbfs);
// The finishing every baked sound gets: DC removed, edges faded, peak at -3 dBFS.
void finish(Sound& sound, double fadeInSeconds, double fadeOutSeconds);

struct SoundStats {
  double seconds = 0.0;
  double peak = 0.0;    // largest |sample|
  double rmsDb = -200;  // RMS over all samples, dBFS
  double dc = 0.0;      // largest |mean| of a channel
  double firstAbs = 0;  // largest |sample| of the first frame
  double lastAbs = 0;   // largest |sample| of the last frame
  double seamJump = 0;  // largest |first - last| over the channels (what a loop jumps by)
};
SoundStats measure(const Sound& sound);

}  // namespace bake::synth

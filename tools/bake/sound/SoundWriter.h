// Turns a synthesised Sound into the bytes of a sound file: 16-bit PCM WAV for the effects that
// must start without delay, MP3 (LAME) for the rest.
#pragma once

#include "tools/bake/Registry.h"

#include <string>

namespace bake {

// A RIFF/WAVE file, 16-bit PCM, the sound's rate and channels. Samples are clipped to -1 .. 1;
// a trailing incomplete frame is dropped. Empty when the sound's rate or channel count is unusable
// (a log line says why).
std::string encodeWav(const Sound& sound);

// A constant-bit-rate MP3. kbps 0 picks 96 kbit/s. The first
// frame is a LAME "Info" tag carrying the encoder delay and padding, so decoders that honour it
// (libmpg123 among them) play the sound without the encoder's lead-in and tail. Empty when LAME
// refuses the format (a log line says why).
std::string encodeMp3(const Sound& sound, int kbps = 0);

// The file for a resource path: ".wav" as WAV, ".mp3" as MP3. Empty for any other ending.
std::string encodeSoundFile(const std::string& path, const Sound& sound);

}  // namespace bake

// A small music sequencer for the game's loops: notes on a beat grid played by a few synthesised
// instruments and drums, mixed to stereo. A note that would ring past the end of the loop is
// shortened so that it has died away by then, so the loop's seam is quiet and never clicks.
#pragma once

#include "tools/bake/Registry.h"
#include "tools/bake/sound/SoundTools.h"

#include <initializer_list>
#include <string_view>

namespace bake::synth {

enum class Voice {
  Lead,     // a soft pulse wave with a little vibrato
  Bell,     // a mallet: sine with a quickly fading overtone
  Bass,     // a round triangle bass
  Stab,     // a short chord stab of two detuned saws
  Pad,      // slow detuned saws, dark
  Tremolo,  // the pad pulsing in sixteenths
  Arp,      // a short bright square pluck
};

class Sequencer {
 public:
  Sequencer(double bpm, int beatsPerBar, int bars);

  double beatSeconds() const { return 60.0 / bpm_; }
  int totalBeats() const { return beatsPerBar_ * bars_; }
  // Delays every off-beat eighth by this fraction of a beat (0 = straight).
  void setSwing(double fraction) { swing_ = fraction; }

  void note(Voice voice, double beat, double beats, double midi, double gain, double pan = 0.0);
  void chord(Voice voice, double beat, double beats, std::initializer_list<int> notes, double gain,
             double pan = 0.0);
  // A line written as text, one token per step of `stepBeats`: a note name ("C5", "F#4", "Bb3")
  // starts a note, "-" holds the one before, "." is a rest. Bars may be separated by "|".
  void phrase(Voice voice, double beat, double stepBeats, std::string_view text, double gain, double pan = 0.0,
              int transpose = 0);

  void kick(double beat, double gain);
  void snare(double beat, double gain);
  void clap(double beat, double gain);
  void hat(double beat, bool open, double gain, double pan = 0.0);
  void tom(double beat, double midi, double gain, double pan = 0.0);

  // The finished stereo loop: DC removed, the first 2 ms and last 30 ms faded, peak at -3 dBFS.
  Sound render() const;

 private:
  double seconds(double beat) const;
  // Adds a mono part at a time, panned (-1 left .. 1 right, equal power), cut at the loop end.
  void add(const Buffer& part, double atSeconds, double gain, double pan);
  double loopSeconds() const;

  double bpm_;
  int beatsPerBar_;
  int bars_;
  double swing_ = 0.0;
  unsigned drumSeed_ = 1;
  Buffer left_, right_;
};

}  // namespace bake::synth

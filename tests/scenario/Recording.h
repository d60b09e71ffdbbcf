#pragma once
#include <string>
#include <vector>

namespace scenario {

// Samples of one channel at `rate` per second.
struct Sound {
  int rate = 0;
  std::vector<float> samples;

  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
  // The samples from `from` to `to` seconds, cut to what there is.
  std::vector<float> span(double from, double to) const;
  // Root mean square over [from, to) seconds; 0 for nothing.
  double level(double from, double to) const;
  // Seconds to the first sample louder than `floor`; -1 when none is.
  double firstSound(float floor) const;
};

// What the sound device's wave writer recorded of the game's mix: a WAV
// file of 16-bit or float samples, its channels averaged to one. Throws a
// runtime_error naming the file and what is wrong with it.
Sound readRecording(const std::string& file);

// A clip of the game's content as the game decodes it, channels averaged.
Sound loadClip(const std::string& file);

// How alike `pattern` is to `text` at every start k in [0, text - pattern]:
// their normalised correlation, 1 where the text is the pattern scaled,
// about 0 where it holds something else, 0 where it is silent.
std::vector<double> likeness(const std::vector<float>& pattern, const std::vector<float>& text);

// Where a clip was heard: recording seconds at which its start lines up,
// and how alike the mix there is to the clip alone (see likeness).
struct Heard {
  double at = 0;
  double score = 0;
};

// The best place in [from, to] at which `clip` starts in the recording.
// Both must have the same rate.
Heard bestStart(const Sound& recording, const Sound& clip, double from, double to);

// Every start of `clip` in [from, to] that scores at least `score`, each
// the best within `apart` seconds of it, in time order.
std::vector<Heard> starts(const Sound& recording, const Sound& clip, double from, double to, double score,
                          double apart);

// How clearly a looping clip runs through [from, to) of the recording: the
// best likeness of that stretch to the loop at any point of its cycle.
double loopHeard(const Sound& recording, const Sound& loop, double from, double to);

}  // namespace scenario

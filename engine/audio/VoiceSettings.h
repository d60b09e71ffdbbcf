#pragma once

namespace engine {

// How loudness falls off between a source's min and max distance.
// Logarithmic: min / distance, held at its value beyond max.
// Linear: from full at min to silent at max.
enum class Rolloff { Logarithmic, Linear };

// Everything about how one voice sounds, apart from its clip and position.
struct VoiceSettings {
  float volume = 1.0f;  // 0..1
  // Playback rate: 2 plays an octave up in half the time. Values below 0
  // count as 0, which holds the sound where it stands.
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  // Music goes through the mixer's music gain, everything else through its
  // effects gain.
  bool music = false;
  // 0 = plain stereo at the listener (no distance, no panning); 1 = fully
  // positional. Values between stand in for a mix of the two by scaling the
  // source's distance from the listener (0.5: half as far).
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;    // metres: full volume up to here
  float maxDistance = 500.0f;  // metres: no further attenuation beyond here
  Rolloff rolloff = Rolloff::Logarithmic;
  float dopplerLevel = 1.0f;  // 0 = no pitch shift from motion
  // Kept for the content that sets them; this engine has no effect chain
  // for them to skip.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
};

}  // namespace engine

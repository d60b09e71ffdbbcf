#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/PoseSink.h"

namespace engine {

// The simple player: a set of named clips, one of which plays at a time.
// A clip that does not loop stops at its end; its last pose is applied by
// the next sample and after that nothing more is written, so code may move
// the objects freely once it has finished.
class LegacyAnimation {
 public:
  // A second clip under the same name replaces the first.
  void addClip(const std::string& name, std::shared_ptr<const Clip> clip, bool loop);
  bool hasClip(const std::string& name) const;
  const std::vector<std::string>& clipNames() const { return names_; }

  // Starts the clip from its beginning, also when it is already playing. An
  // unknown name is a ContentError.
  void play(const std::string& name);
  void stop();
  bool isPlaying() const;
  bool isPlaying(const std::string& name) const;
  // Name of the clip played last; "" before any and after stop.
  const std::string& current() const;
  float time() const { return time_; }

  void advance(float dt);
  void sample(PoseSink& sink);

 private:
  struct Entry {
    std::shared_ptr<const Clip> clip;
    bool loop = false;
  };
  int find(const std::string& name) const;

  std::vector<std::string> names_;
  std::vector<Entry> entries_;
  int current_ = -1;
  float time_ = 0.0f;
  bool lastPoseWritten_ = true;
};

}  // namespace engine

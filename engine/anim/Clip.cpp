/*
 * Turns a clip's JSON into checked keyframe tracks and samples them at a given time. Reading goes
 * down through the document with a JsonCursor, so a complaint is raised at the value that caused
 * it, and a Clip is returned only once its tracks and length have passed. Playing keeps no state
 * here: sample hands the time and the sink to the tracks, and the caller keeps the clock.
 */
#include "engine/anim/Clip.h"

#include <algorithm>

#include "engine/anim/JsonCursor.h"
#include "engine/content/Content.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

TrackProperty readProperty(const JsonCursor& c) {
  std::string p = c.string();
  if (p == "position") return TrackProperty::Position;
  if (p == "rotation") return TrackProperty::Rotation;
  if (p == "scale") return TrackProperty::Scale;
  if (p == "active") return TrackProperty::Active;
  c.fail("unknown property '" + p + "' (position, rotation, scale or active)");
}

Vec3 readVec3(const JsonCursor& c) {
  if (c.arraySize() != 3) c.fail("wants [x, y, z]");
  return {c.at(0).number(), c.at(1).number(), c.at(2).number()};
}

Quat readRotation(const JsonCursor& c) {
  size_t n = c.arraySize();
  if (n == 3) return fromEuler(readVec3(c));
  if (n != 4) c.fail("wants Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  // The file puts w last but the constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0, 0,
  // 0).
  Quat q(c.at(3).number(), c.at(0).number(), c.at(1).number(), c.at(2).number());
  // A zero quaternion gives no rotation to normalize; other lengths are kept as written.
  if (glm::length(q) < 1e-6f) c.fail("quaternion of length zero");
  return q;
}

void readKey(const JsonCursor& key, Track& track, float& lastTime) {
  if (key.arraySize() != 2) key.fail("wants a key [time, value]");
  float time = key.at(0).number();
  if (time < 0) key.at(0).fail("key time is negative");
  // Equal times pass, so keys at 1 and 1 are accepted while 1 followed by 0.5 is not.
  if (time < lastTime) key.at(0).fail("key time is earlier than the key before it");
  lastTime = time;
  JsonCursor v = key.at(1);
  switch (track.property()) {
    case TrackProperty::Position:
    case TrackProperty::Scale: track.addKey(time, readVec3(v)); break;
    case TrackProperty::Rotation: track.addKey(time, readRotation(v)); break;
    case TrackProperty::Active: track.addKey(time, v.boolean()); break;
  }
}

Track readTrack(const JsonCursor& c) {
  c.expectObject({"path", "prop", "keys"});
  Track track(c["path"].string(), readProperty(c["prop"]));
  JsonCursor keys = c["keys"];
  if (keys.arraySize() == 0) keys.fail("a track needs at least one key");
  float lastTime = 0;
  for (size_t i = 0; i < keys.arraySize(); ++i) readKey(keys.at(i), track, lastTime);
  return track;
}

bool sameTarget(const Track& a, const Track& b) { return a.path() == b.path() && a.property() == b.property(); }

}  // namespace

Clip Clip::fromJson(const nlohmann::json& doc, const std::string& file) {
  JsonCursor root(doc, file);
  root.expectObject({"length", "tracks"});
  Clip clip;
  JsonCursor tracks = root["tracks"];
  for (size_t i = 0; i < tracks.arraySize(); ++i) {
    Track t = readTrack(tracks.at(i));
    // Two tracks on one target would both write it in sample. "Leaf" may have a position and a
    // rotation track, but not two rotation tracks.
    for (const Track& other : clip.tracks_)
      if (sameTarget(t, other)) tracks.at(i).fail("a second track for the same path and property");
    clip.addTrack(std::move(t));
  }
  if (root.has("length")) {
    float length = root["length"].number();
    // No length is set yet, so clip.length() still gives the end of the last key: with keys up to
    // 1.0, a length of 0.5 fails and 2.0 is kept.
    if (length < clip.length()) root["length"].fail("length is shorter than the last key time");
    clip.setLength(length);
  }
  return clip;
}

std::shared_ptr<const Clip> Clip::load(Content& content, const std::string& path) {
  return content.asset<Clip>(path, [&](const std::filesystem::path&) {
    return std::make_shared<Clip>(fromJson(content.readJson(path), path));
  });
}

void Clip::addTrack(Track track) { tracks_.push_back(std::move(track)); }

float Clip::length() const {
  // A negative value means no length was set; a length of 0 counts as set.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const Track& t : tracks_) end = std::max(end, t.endTime());
  return end;
}

void Clip::sample(float time, PoseSink& sink) const {
  for (const Track& t : tracks_) t.apply(time, sink);
}

}  // namespace engine

#pragma once
// Private to engine-physics: the bodies that stand for the scene's live
// colliders. The non-trigger colliders on an object with a Rigidbody share
// one body that moves the object; every other collider has a body of its
// own that follows its object. Before each step the bodies are brought in
// line with the components and transforms; after it, moving bodies write
// their poses back.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderOverlap.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Object;
class Rigidbody;
class Scene;

class ColliderBodies {
 public:
  // Told after a body left the world, with the overlaps it was in: named
  // while both sides still had their bodies. During a sync the calls wait
  // until the bodies are all in order again.
  using DropListener = std::function<void(BodyId, std::vector<ColliderOverlap>)>;

  ColliderBodies(Scene& scene, PhysicsWorld& world, DropListener onDrop);
  ~ColliderBodies();

  void add(Collider& collider);
  // Takes the collider's body out of the world now.
  void remove(Collider& collider);

  // Brings bodies, shapes and poses in line with the scene.
  void sync();
  // Moving bodies write their poses to their objects.
  void writeBack();
  // The collider's current body; empty before the first sync after add.
  BodyId bodyOf(const Collider& collider) const;
  // A collider of the body by shape index; the body's first for -1. Null
  // for a body that is not ours.
  Collider* collider(BodyId body, int shape = -1) const;
  // Records where a character's move left its object.
  void moved(const Collider& collider);

  // Keeps the list of live Rigidbody components the colliders look in.
  void rigidbodyLive(Rigidbody& body, bool live);

  void ignore(Collider& a, Collider& b, bool ignore);
  void setMover(Object& object, bool mover);

 private:
  struct Entry;
  struct Group;
  // What of a Rigidbody its colliders' plan depends on.
  struct RigidbodyFields {
    float mass;
    bool gravity, kinematic, freeze;
    bool operator==(const RigidbodyFields&) const = default;
  };
  static RigidbodyFields fieldsOf(const Rigidbody& body);

  // What game code may change of a still collider's body: the counts of
  // shaping field writes, watched transform changes and layer changes.
  struct StillStamp {
    unsigned shapes = 0, transforms = 0, layers = 0;
    bool operator==(const StillStamp&) const = default;
  };
  static StillStamp stillStamp();
  bool planHolds();
  bool groupHolds(std::size_t i);
  bool rigidbodiesAsPlanned() const;
  void resync();
  void plan();
  Rigidbody* liveRigidbody(const Object& o) const;
  Rigidbody* carrierAbove(const Object& o) const;
  // The Rigidbody that moves a lone collider on `o`, if any.
  Rigidbody* carrierOf(const Object& o) const;
  bool isMover(const Object& object) const;
  // The group's shape keys; none when a collider is unsound (reported).
  std::optional<std::vector<ShapeKey>> shapeKeys(const Group& group);
  static bool keyHolds(const Collider& collider, const ShapeKey& key);
  // Whether every collider's key holds; forgets their old problems when so.
  bool sameShapes(const Entry& entry, const Group& group);
  std::vector<Shape> shapes(const Group& group) const;
  // Runs `build` when the collider is sound; reports a problem once.
  template <class F> bool fine(Collider& collider, F&& build);
  void update(Entry& entry, const Group& group);
  Entry* create(const Group& group);
  void drop(Entry& entry);
  std::vector<ColliderOverlap> overlapsOf(BodyId body) const;
  void applyIgnores(const Entry& created);
  Entry* entryOf(const Collider& collider) const;

  Scene& scene_;
  PhysicsWorld& world_;
  DropListener onDrop_;
  // Live colliders in the order they were enabled, and beside each whether
  // it is a character controller.
  std::vector<Collider*> colliders_;
  std::vector<bool> controllers_;
  std::vector<Rigidbody*> rigidbodies_;
  // The bodies the colliders call for, as the last sync found them.
  std::vector<Group> groups_;
  std::unordered_map<const void*, std::size_t> shared_;
  std::vector<std::unique_ptr<Entry>> entries_;
  // The entries of moving rigid bodies, in the order of entries_.
  std::vector<Entry*> dynamic_;
  std::unordered_map<const void*, Entry*> byKey_;
  std::map<BodyId, Entry*> byBody_;
  std::unordered_map<const Collider*, Entry*> byCollider_;
  // The last problem reported for a collider, so it is said once.
  std::unordered_map<const Collider*, std::string> problems_;
  bool syncing_ = false;
  unsigned pass_ = 0;
  // Whether groups_ holds until a collider, Rigidbody or mover comes or
  // goes; what else may change it is checked at each sync.
  bool planned_ = false;
  std::vector<RigidbodyFields> plannedFields_;
  // The groups that are not still, in plan order: a step may move them.
  std::vector<std::size_t> moving_;
  // The stamp the last sync saw every group at.
  StillStamp seen_;
  // The groups the last sync found changed.
  std::vector<std::size_t> changed_;
  std::vector<std::pair<BodyId, std::vector<ColliderOverlap>>> dropped_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignored_;
  std::vector<Ref<Object>> movers_;
};

}  // namespace engine

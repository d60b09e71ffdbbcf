/*
 * Keeps one physics body in line with each group of colliders. `plan` sorts the live colliders
 * into groups, and `resync` matches the groups to entries by key and creates, updates or drops
 * bodies. `sync` goes that long way only when `planHolds` finds the last plan outdated; otherwise
 * it updates just the changed groups. `sync` belongs before a step and `writeBack` after it; both
 * record transform revisions, so that a later move by code stands out. Adding or removing a
 * collider, Rigidbody or mover must clear `planned_`, since groups point straight at entries that
 * `drop` destroys.
 */
#include "engine/physics/ColliderBodies.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What one body should be, as worked out from the components. The key is the Rigidbody for
// colliders that share its body and the collider itself for a lone one, so it stays the same from
// sync to sync and finds the entry again.
struct ColliderBodies::Group {
  const void* key = nullptr;
  Object* owner = nullptr;
  // Its body as the last full sync left it.
  Entry* entry = nullptr;
  // The Rigidbody of a moving object that carries this lone collider.
  const void* carrier = nullptr;
  std::vector<Collider*> colliders;
  BodyKind kind = BodyKind::Static;
  bool trigger = false;
  bool mover = false;
  float mass = 1.0f;
  bool gravity = true;
  bool freeze = false;
};

// A body that exists, with what it was built from and last told. Entries live on the heap, so the
// raw pointers in the lookup maps stay good while `entries_` grows or shrinks.
struct ColliderBodies::Entry {
  explicit Entry(const Group& g)
      : key(g.key),
        owner(g.owner),
        carrier(g.carrier),
        colliders(g.colliders),
        kind(g.kind),
        trigger(g.trigger),
        mover(g.mover),
        mass(g.mass),
        gravity(g.gravity),
        freeze(g.freeze) {}

  const void* key;
  Object* owner;
  const void* carrier;
  std::vector<Collider*> colliders;
  BodyKind kind;
  bool trigger;
  bool mover;
  float mass;
  bool gravity;
  bool freeze;
  BodyId body;
  std::vector<ShapeKey> shapes;
  int layer = 0;
  // What the body was last told, or wrote back to the object.
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  // The transform's revision those values were read at.
  unsigned revision = 0;
  // The last sync that found the entry's group.
  unsigned pass = 0;

  // These are the settings `update` does not carry over to a live body: any difference makes
  // `resync` drop the body and create a new one. Collider order counts too, as shape keys are
  // matched by position.
  bool sameKind(const Group& g) const {
    return kind == g.kind && trigger == g.trigger && mover == g.mover && mass == g.mass && gravity == g.gravity &&
           freeze == g.freeze && carrier == g.carrier && colliders == g.colliders;
  }
};

ColliderBodies::ColliderBodies(Scene& scene, PhysicsWorld& world, DropListener onDrop)
    : scene_(scene), world_(world), onDrop_(std::move(onDrop)) {}

ColliderBodies::~ColliderBodies() = default;

void ColliderBodies::rigidbodyLive(Rigidbody& body, bool live) {
  std::erase(rigidbodies_, &body);
  if (live) rigidbodies_.push_back(&body);
  planned_ = false;
}

ColliderBodies::RigidbodyFields ColliderBodies::fieldsOf(const Rigidbody& body) {
  return {body.mass, body.useGravity, body.isKinematic, body.freezeRotation};
}

// Scenes carry few Rigidbodies, and looking through them beats asking
// every collider's object for its components at every step.
Rigidbody* ColliderBodies::liveRigidbody(const Object& o) const {
  for (Rigidbody* body : rigidbodies_)
    if (&body->object() == &o) return body;
  return nullptr;
}

Rigidbody* ColliderBodies::carrierAbove(const Object& o) const {
  for (const Object* p = o.parent(); p; p = p->parent()) {
    if (Rigidbody* body = liveRigidbody(*p)) return body;
  }
  return nullptr;
}

Rigidbody* ColliderBodies::carrierOf(const Object& o) const {
  if (rigidbodies_.empty()) return nullptr;
  Rigidbody* own = liveRigidbody(o);
  return own ? own : carrierAbove(o);
}

void ColliderBodies::add(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
  colliders_.push_back(&collider);
  // Kept in step with colliders_ by index, which spares a dynamic_cast for each collider in every
  // plan.
  controllers_.push_back(dynamic_cast<CharacterController*>(&collider) != nullptr);
  planned_ = false;
}

void ColliderBodies::remove(Collider& collider) {
  if (auto it = std::find(colliders_.begin(), colliders_.end(), &collider); it != colliders_.end()) {
    controllers_.erase(controllers_.begin() + (it - colliders_.begin()));
    colliders_.erase(it);
  }
  // groups_ may still point at the entry dropped below; the cleared flag makes the next sync plan
  // afresh before it reads a group.
  planned_ = false;
  problems_.erase(&collider);
  if (Entry* entry = entryOf(collider)) drop(*entry);
}

// Fills groups_ afresh, reusing the groups and collider lists of the last
// sync: a sync runs before every step and should not allocate.
void ColliderBodies::plan() {
  std::size_t used = 0;
  auto next = [&](const void* key, Object& owner, const void* carrier, BodyKind kind) -> Group& {
    if (used == groups_.size()) groups_.emplace_back();
    // Every field is set anew because the slot may hold a group of the last sync. groups_ may
    // reallocate in a later call, so a group is remembered by index, not by reference.
    Group& g = groups_[used++];
    g.key = key;
    g.owner = &owner;
    g.entry = nullptr;
    g.carrier = carrier;
    g.colliders.clear();
    g.kind = kind;
    g.trigger = false;
    g.mover = false;
    g.mass = 1.0f;
    g.gravity = true;
    g.freeze = false;
    return g;
  };
  shared_.clear();
  moving_.clear();
  const bool anyRigidbody = !rigidbodies_.empty();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    Object& o = c->object();
    Rigidbody* own = anyRigidbody ? liveRigidbody(o) : nullptr;
    const bool controller = controllers_[i];
    if (own && !c->isTrigger && !controller) {
      // `used` is the index the group is about to get, since `next` has not run yet. With two
      // colliders on one Rigidbody, the first opens, say, group 4, and the second finds 4 and
      // joins it.
      auto [at, fresh] = shared_.try_emplace(own, used);
      if (fresh) {
        Group& g = next(own, o, nullptr, own->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        g.mass = own->mass;
        g.gravity = own->useGravity;
        g.freeze = own->freezeRotation;
      }
      groups_[at->second].colliders.push_back(c);
      continue;
    }
    // Triggers and controllers land here even with a Rigidbody on their own object; it then counts
    // as their carrier, and their body is kinematic and follows the object.
    Rigidbody* carrier = carrierOf(o);
    const bool moving = controller || carrier;
    Group& g = next(c, o, carrier, moving ? BodyKind::Kinematic : BodyKind::Static);
    g.colliders.push_back(c);
    g.trigger = c->isTrigger;
    g.mover = moving || isMover(o);
  }
  groups_.resize(used);
  for (std::size_t i = 0; i < used; ++i) {
    const Group& g = groups_[i];
    const bool still = g.kind == BodyKind::Static && !g.mover;
    // Only watched transforms are counted in the stamp that lets `planHolds` skip still groups, so
    // a still group left unwatched could move unnoticed.
    if (still) g.owner->transform().setWatched(true);
    if (!still) moving_.push_back(i);
  }
}

bool ColliderBodies::isMover(const Object& object) const {
  return std::any_of(movers_.begin(), movers_.end(), [&](const Ref<Object>& m) { return m.get() == &object; });
}

std::optional<std::vector<ShapeKey>> ColliderBodies::shapeKeys(const Group& group) {
  std::vector<ShapeKey> keys;
  for (Collider* c : group.colliders) {
    if (!fine(*c, [&] { keys.push_back(c->shapeKey()); })) return std::nullopt;
  }
  return keys;
}

bool ColliderBodies::keyHolds(const Collider& collider, const ShapeKey& key) {
  // Equal keys make the shape the body was built from, which was sound then.
  try {
    return collider.shapeKey() == key;
  } catch (const std::exception&) {
    return false;
  }
}

bool ColliderBodies::sameShapes(const Entry& entry, const Group& group) {
  // The group has the entry's colliders (sameKind), one key each.
  for (std::size_t i = 0; i < group.colliders.size(); ++i)
    if (!keyHolds(*group.colliders[i], entry.shapes[i])) return false;
  if (!problems_.empty())
    for (Collider* c : group.colliders) problems_.erase(c);
  return true;
}

std::vector<Shape> ColliderBodies::shapes(const Group& group) const {
  // Bullet moves no triangle mesh, nor one that shares its body.
  const bool hulls = group.kind == BodyKind::Dynamic || group.colliders.size() > 1;
  std::vector<Shape> out;
  for (Collider* c : group.colliders) {
    Shape shape = c->shape();
    // The hull takes the vertices and drops the indices. A lone static or kinematic mesh keeps its
    // triangles, while the same mesh beside a second collider on one Rigidbody becomes a hull.
    if (auto* mesh = std::get_if<MeshShape>(&shape.geometry); mesh && hulls)
      shape.geometry = ConvexHullShape{mesh->vertices};
    out.push_back(std::move(shape));
  }
  return out;
}

// Two kinds of failure end up as one: a non-empty `problem()` and an exception from it or from
// `build`. A failure stays in problems_, and while any is there `planHolds` refuses the short way,
// so the next sync tries again.
template <class F> bool ColliderBodies::fine(Collider& collider, F&& build) {
  std::string problem;
  try {
    problem = collider.problem();
    if (problem.empty()) build();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (problem.empty() && problems_.empty()) return true;
  auto last = problems_.find(&collider);
  if (problem.empty()) {
    if (last != problems_.end()) problems_.erase(last);
    return true;
  }
  // Said once, not at every step.
  if (last == problems_.end() || last->second != problem) {
    scene_.reportError(&collider, "physics", problem);
    problems_[&collider] = problem;
  }
  return false;
}

void ColliderBodies::sync() {
  syncing_ = true;
  if (planHolds()) {
    for (std::size_t i : changed_) update(*groups_[i].entry, groups_[i]);
  } else {
    resync();
  }
  syncing_ = false;
  // Listeners may run game code; the bodies are in order by now.
  auto dropped = std::move(dropped_);
  // The list is moved out first, as a listener may run another sync, which would touch dropped_
  // during the loop.
  dropped_.clear();
  for (auto& [body, overlaps] : dropped) onDrop_(body, std::move(overlaps));
}

ColliderBodies::StillStamp ColliderBodies::stillStamp() {
  return {shapingEdits(), Transform::watchedChanges(), Object::layerChanges()};
}

// Whether a fresh plan would find the groups of the last one, each with
// its body and of the same kind; notes in changed_ the groups whose body
// has something to take up. Nothing else tells a still collider's body
// anything. Still groups (watched transforms, counted field and layer
// writes) are looked at only when the stamp says something was written.
bool ColliderBodies::planHolds() {
  // An open problem forces a resync, because a group without a body may be able to get one now.
  if (!planned_ || !problems_.empty() || !rigidbodiesAsPlanned()) return false;
  changed_.clear();
  const StillStamp now = stillStamp();
  if (now == seen_) {
    for (std::size_t i : moving_)
      if (!groupHolds(i)) return false;
    return true;
  }
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (!groupHolds(i)) return false;
  // Reading them made the watched transforms fresh, so the next change of
  // any of them counts again.
  seen_ = now;
  return true;
}

// False means the plan itself is out of date; a group that only moved or changed layer or shape
// goes into changed_ and stays valid.
bool ColliderBodies::groupHolds(std::size_t i) {
  const Group& g = groups_[i];
  if (!g.entry) return false;
  const Entry& entry = *g.entry;
  const bool moved = g.owner->transform().revision() != entry.revision;
  // A move may be a change of parent, and with it of the carrier.
  if (moved && g.key == g.colliders.front() && carrierOf(*g.owner) != g.carrier) return false;
  bool same = !moved && g.owner->layer() == entry.layer;
  for (std::size_t k = 0; k < g.colliders.size(); ++k) {
    const Collider& c = *g.colliders[k];
    if (c.isTrigger != g.trigger) return false;
    // Once one difference is found the remaining keys are not built, but the loop goes on, as a
    // flipped trigger flag still outdates the plan.
    same = same && keyHolds(c, entry.shapes[k]);
  }
  if (!same) changed_.push_back(i);
  return true;
}

bool ColliderBodies::rigidbodiesAsPlanned() const {
  if (rigidbodies_.size() != plannedFields_.size()) return false;
  for (std::size_t i = 0; i < rigidbodies_.size(); ++i)
    if (fieldsOf(*rigidbodies_[i]) != plannedFields_[i]) return false;
  return true;
}

void ColliderBodies::resync() {
  // Each entry whose group turns up gets this number; entries still carrying an older one have
  // lost their group.
  ++pass_;
  std::vector<Entry*> created;
  plan();
  for (Group& group : groups_) {
    auto found = byKey_.find(group.key);
    Entry* entry = found == byKey_.end() ? nullptr : found->second;
    if (entry && !entry->sameKind(group)) {
      drop(*entry);
      entry = nullptr;
    }
    if (entry) {
      update(*entry, group);
    } else {
      entry = create(group);
      if (entry) created.push_back(entry);
    }
    if (entry) entry->pass = pass_;
    group.entry = entry;
  }
  std::vector<Entry*> gone;
  for (auto& entry : entries_) {
    if (entry->pass != pass_) gone.push_back(entry.get());
  }
  for (Entry* entry : gone) drop(*entry);
  // Waits until all bodies exist, so that two colliders created in the same sync find each other's
  // body.
  for (Entry* entry : created) applyIgnores(*entry);
  plannedFields_.clear();
  for (const Rigidbody* body : rigidbodies_) plannedFields_.push_back(fieldsOf(*body));
  planned_ = true;
  // Every group's transform was read above.
  seen_ = stillStamp();
}

// Layer and shapes are settled before the revision check, since they can change while the
// transform stands still; whatever follows that check runs only after a transform change.
void ColliderBodies::update(Entry& entry, const Group& group) {
  const int layer = entry.owner->layer();
  if (layer != entry.layer) {
    world_.setLayer(entry.body, layer);
    entry.layer = layer;
  }
  // If the keys or shapes cannot be made, the body keeps its last good shapes and entry.shapes its
  // old keys, so the next sync sees the difference again.
  if (!sameShapes(entry, group)) {
    const auto keys = shapeKeys(group);
    if (keys && fine(*group.colliders.front(), [&] { world_.setShapes(entry.body, shapes(group)); }))
      entry.shapes = *keys;
  }
  const Transform& t = entry.owner->transform();
  if (t.revision() == entry.revision) return;
  entry.revision = t.revision();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  if (position != entry.position || rotation != entry.rotation) {
    world_.setPose(entry.body, position, rotation);
    entry.position = position;
    entry.rotation = rotation;
  }
  const Vec3 scale = t.lossyScale();
  if (scale != entry.scale) {
    world_.setScale(entry.body, scale);
    entry.scale = scale;
  }
}

ColliderBodies::Entry* ColliderBodies::create(const Group& group) {
  const auto keys = shapeKeys(group);
  if (!keys) return nullptr;
  auto entry = std::make_unique<Entry>(group);
  const Transform& t = group.owner->transform();
  BodyDesc desc;
  desc.position = entry->position = t.position();
  desc.rotation = entry->rotation = t.rotation();
  desc.scale = entry->scale = t.lossyScale();
  entry->revision = t.revision();
  desc.kind = group.kind;
  desc.mass = group.mass;
  desc.useGravity = group.gravity;
  desc.lockRotation = {group.freeze, group.freeze, group.freeze};
  desc.isTrigger = group.trigger;
  desc.mover = group.mover;
  desc.layer = entry->layer = group.owner->layer();
  desc.user = reinterpret_cast<std::uintptr_t>(entry.get());
  const bool ok = fine(*group.colliders.front(), [&] {
    desc.shapes = shapes(group);
    entry->body = world_.createBody(desc);
  });
  // Nothing has been registered yet, so a failed build leaves no trace in the maps and the entry
  // dies here.
  if (!ok) return nullptr;
  entry->shapes = *keys;
  Entry* made = entry.get();
  byKey_[made->key] = made;
  byBody_[made->body] = made;
  for (Collider* c : made->colliders) byCollider_[c] = made;
  if (made->kind == BodyKind::Dynamic) dynamic_.push_back(made);
  entries_.push_back(std::move(entry));
  return made;
}

void ColliderBodies::drop(Entry& entry) {
  // A copy, because `entry` is destroyed by the erase from entries_ and the listener still needs
  // the id.
  const BodyId body = entry.body;
  // Asked for before the removal and the map erases, because naming the colliders goes through
  // byBody_ for both sides.
  std::vector<ColliderOverlap> overlaps = overlapsOf(body);
  world_.remove(body);
  byKey_.erase(entry.key);
  byBody_.erase(body);
  for (Collider* c : entry.colliders) byCollider_.erase(c);
  std::erase(dynamic_, &entry);
  std::erase_if(entries_, [&](const auto& e) { return e.get() == &entry; });
  if (syncing_) {
    dropped_.emplace_back(body, std::move(overlaps));
  } else {
    onDrop_(body, std::move(overlaps));
  }
}

std::vector<ColliderOverlap> ColliderBodies::overlapsOf(BodyId body) const {
  std::vector<ColliderOverlap> out;
  for (const TriggerPair& pair : world_.overlapsOf(body)) {
    Collider* trigger = collider(pair.trigger);
    Collider* other = collider(pair.other);
    if (trigger && other) out.push_back({pair, trigger, other});
  }
  return out;
}

// A new body has a new id, so what the world was told to ignore for its predecessor has to be
// repeated.
void ColliderBodies::applyIgnores(const Entry& created) {
  auto ignorePair = [&](const Entry& other) {
    if (&other != &created) world_.ignoreCollision(created.body, other.body);
  };
  std::erase_if(ignored_, [](const auto& pair) { return !pair.first || !pair.second; });
  for (const auto& [a, b] : ignored_) {
    Entry* ea = entryOf(*a);
    Entry* eb = entryOf(*b);
    if (ea && eb && (ea == &created || eb == &created)) ignorePair(ea == &created ? *eb : *ea);
  }
  // Colliders of one object, or of one moving body, never touch each other.
  for (const auto& other : entries_) {
    const bool family = other->owner == created.owner || other->key == created.carrier ||
                        (other->carrier && other->carrier == created.key);
    if (family) ignorePair(*other);
  }
}

void ColliderBodies::writeBack() {
  // Only dynamic bodies are moved by the world; the others follow their objects. Recording the
  // revision keeps the next `sync` from sending the same pose back to the body.
  for (Entry* entry : dynamic_) {
    const BodyPose pose = world_.pose(entry->body);
    Transform& t = entry->owner->transform();
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    // What the transform reads back, so that only a move by code differs.
    entry->position = t.position();
    entry->rotation = t.rotation();
    entry->revision = t.revision();
  }
}

ColliderBodies::Entry* ColliderBodies::entryOf(const Collider& collider) const {
  auto it = byCollider_.find(&collider);
  return it == byCollider_.end() ? nullptr : it->second;
}

BodyId ColliderBodies::bodyOf(const Collider& collider) const {
  const Entry* entry = entryOf(collider);
  return entry ? entry->body : BodyId{};
}

Collider* ColliderBodies::collider(BodyId body, int shape) const {
  auto it = byBody_.find(body);
  if (it == byBody_.end()) return nullptr;
  const auto& list = it->second->colliders;
  // For three colliders, -1 gives the first and 7 the last. The list is never empty, as a group is
  // opened together with its first collider; index and collider agree because `shapes` makes one
  // shape per collider, in order.
  return list[std::size_t(std::clamp(shape, 0, int(list.size()) - 1))];
}

// The next `update` skips the pose because the revision matches, so the body must already have
// been put where the object is.
void ColliderBodies::moved(const Collider& collider) {
  if (Entry* entry = entryOf(collider)) {
    // The next sync takes this revision as seen, so it would not ask
    // whether the move followed a change of parent, and of carrier.
    if (!rigidbodies_.empty() && carrierOf(*entry->owner) != entry->carrier) planned_ = false;
    const Transform& t = entry->owner->transform();
    entry->position = t.position();
    entry->rotation = t.rotation();
    entry->revision = t.revision();
  }
}

void ColliderBodies::ignore(Collider& a, Collider& b, bool ignore) {
  std::erase_if(ignored_, [&](const auto& pair) {
    return (pair.first == &a && pair.second == &b) || (pair.first == &b && pair.second == &a);
  });
  // Recorded even while either collider has no body; `applyIgnores` passes it on once both have
  // one.
  if (ignore) ignored_.emplace_back(&a, &b);
  Entry* ea = entryOf(a);
  Entry* eb = entryOf(b);
  if (ea && eb && ea != eb) world_.ignoreCollision(ea->body, eb->body, ignore);
}

void ColliderBodies::setMover(Object& object, bool mover) {
  std::erase_if(movers_, [&](const Ref<Object>& m) { return !m || m.get() == &object; });
  if (mover) movers_.emplace_back(&object);
  // `sameKind` compares the mover flag, so the next sync replaces the body of an affected collider
  // instead of altering it.
  planned_ = false;
}

}  // namespace engine

/*
 * Flattens a cast into a fixed-size key of raw words, which picks a single slot in a table. On a
 * match the kept report is fed to the collector again; otherwise Bullet runs with a recorder
 * between it and the collector, and what passed through replaces the slot's contents. Both entry
 * points write the cast's own inputs first and the body last, and when the key cannot describe the
 * cast they call Bullet directly and leave the table alone.
 */
#include "engine/physics/bullet/CastMemo.h"

#include <cstring>

namespace engine {
namespace {

// A ray's key and a sweep's never match.
constexpr std::uint32_t kRay = 1;
constexpr std::uint32_t kSweep = 2;

class KeyWriter {
 public:
  // Callers hand over an uninitialised array and shorter keys leave a tail unwritten, so without
  // the fill equal casts could compare unequal.
  explicit KeyWriter(CastMemo::Key& key) : key_(key) { key_.fill(0); }

  // A word past the end is dropped but still counted, which lets target() refuse a key that did
  // not fit. The longest is a capsule against a compound: 35 words for the cast, 16 for the body,
  // 23 for the child and 8 for its box, 82 of the 84.
  void word(std::uint32_t value) {
    if (at_ < key_.size()) key_[at_] = value;
    ++at_;
  }
  // Bits are compared, not values: 0.0 and -0.0 give different keys, which costs a miss and never
  // a wrong match. The assertion stops a build where btScalar is a double.
  void number(btScalar value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    word(bits);
  }
  void pointer(const void* p) {
    const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
    word(std::uint32_t(bits));
    word(std::uint32_t(bits >> 32));
  }
  void vector(const btVector3& v) {
    number(v.x());
    number(v.y());
    number(v.z());
  }
  void transform(const btTransform& t) {
    for (int row = 0; row < 3; ++row) vector(t.getBasis()[row]);
    vector(t.getOrigin());
  }
  // The shape's own numbers: what its support and box are made of.
  void shape(const btConvexInternalShape& s) {
    word(std::uint32_t(s.getShapeType()));
    vector(s.getImplicitShapeDimensions());
    number(s.getMargin());
    vector(s.getLocalScaling());
  }
  // The body, when it is one box: where it stands and its measures.
  bool target(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    pointer(&object);
    pointer(shape);
    transform(object.getWorldTransform());
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      const btDbvt* tree = compound->getDynamicAabbTree();
      // With exactly one child the tree's root is that child's leaf, so the root's volume read
      // below is the child's box.
      if (compound->getNumChildShapes() != 1 || !tree || !tree->m_root) return false;
      shape = compound->getChildShape(0);
      pointer(shape);
      transform(compound->getChildTransform(0));
      vector(compound->getLocalScaling());
      // The compound finds its child by the box its tree keeps for it.
      const btDbvtVolume& leaf = tree->m_root->volume;
      vector(leaf.Mins());
      vector(leaf.Maxs());
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    this->shape(*static_cast<const btBoxShape*>(shape));
    return at_ <= key_.size();
  }

 private:
  CastMemo::Key& key_;
  std::size_t at_ = 0;
};

// Passes Bullet's results on to the collector, keeping the one it saw.
template <class Callback, class Result> struct Recorder : Callback {
  explicit Recorder(Callback& inner) : inner(inner) {
    this->m_closestHitFraction = inner.m_closestHitFraction;
    this->m_collisionFilterGroup = inner.m_collisionFilterGroup;
    this->m_collisionFilterMask = inner.m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return inner.needsCollision(proxy); }
  btScalar addSingleResult(Result& result, bool normalInWorldSpace) override {
    ++calls;
    answer.reported = true;
    answer.normalInWorldSpace = normalInWorldSpace;
    answer.hasShapeInfo = result.m_localShapeInfo != nullptr;
    // Copied by value, because the result only points at the shape info and the entry outlives the
    // cast.
    if (result.m_localShapeInfo) answer.shapeInfo = *result.m_localShapeInfo;
    answer.normal = result.m_hitNormalLocal;
    answer.fraction = result.m_hitFraction;
    keepPoint(result);
    const btScalar closest = inner.addSingleResult(result, normalInWorldSpace);
    // Bullet reads the closest fraction from the callback it was given, so the recorder must
    // follow whatever the collector has just narrowed it to.
    this->m_closestHitFraction = inner.m_closestHitFraction;
    return closest;
  }
  // The result type picks the overload: a ray result carries no hit point, so its answer keeps the
  // zero default.
  void keepPoint(const btCollisionWorld::LocalConvexResult& result) { answer.point = result.m_hitPointLocal; }
  void keepPoint(const btCollisionWorld::LocalRayResult&) {}

  Callback& inner;
  int calls = 0;
  CastMemo::Answer answer;
};

using SweepRecorder = Recorder<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult>;

struct RayRecorder : Recorder<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult> {
  explicit RayRecorder(btCollisionWorld::RayResultCallback& inner) : Recorder(inner) { m_flags = inner.m_flags; }
};

}  // namespace

CastMemo::Entry& CastMemo::slotOf(const Key& key) {
  std::uint64_t hash = 1469598103934665603ull;
  // Multiplying carries bits only upwards, so the low bits that the modulo keeps would depend on
  // just the low byte of each word; folding in the higher bits lets the rest count.
  for (std::uint32_t word : key) hash = (hash ^ word) * 1099511628211ull;
  return entries_[std::size_t(hash ^ (hash >> 29)) % kSlots];
}

template <class Recorder, class Callback, class Cast, class Replay>
void CastMemo::answer(const Key& key, Callback& result, const Cast& cast, const Replay& replay) {
  Entry& entry = slotOf(key);
  // Different keys can share a slot, so the whole key must match. A match with nothing reported is
  // a remembered miss and leaves the collector untouched.
  if (entry.used && entry.key == key) {
    if (entry.answer.reported) replay(entry.answer);
    return;
  }
  Recorder recorder(result);
  cast(recorder);
  // One box gives Bullet one chance to report; anything else is not kept.
  entry = Entry{key, recorder.calls <= 1, recorder.answer};
}

void CastMemo::sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result) {
  const auto cast = [&](btCollisionWorld::ConvexResultCallback& callback) {
    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), callback, 0);
  };
  Key key;
  KeyWriter writer(key);
  const int type = shape.getShapeType();
  if (type != CAPSULE_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return cast(result);
  writer.word(kSweep);
  writer.shape(static_cast<const btConvexInternalShape&>(shape));
  // The dimensions alone can be ambiguous: with radius and half height both 0.5 they read the same
  // whichever axis the capsule lies along.
  if (type == CAPSULE_SHAPE_PROXYTYPE)
    writer.word(std::uint32_t(static_cast<const btCapsuleShape&>(shape).getUpAxis()));
  writer.transform(from);
  writer.transform(to);
  // The limit going in decides whether a hit is reported: one at 0.6 counts when the limit is 1
  // but not when it is 0.5.
  writer.number(result.m_closestHitFraction);
  if (!writer.target(object)) return cast(result);
  answer<SweepRecorder>(key, result, cast, [&](const Answer& a) {
    btCollisionWorld::LocalShapeInfo info = a.shapeInfo;
    btCollisionWorld::LocalConvexResult again(&object, a.hasShapeInfo ? &info : nullptr, a.normal, a.point, a.fraction);
    result.addSingleResult(again, a.normalInWorldSpace);
  });
}

void CastMemo::ray(const btTransform& from, const btTransform& to, btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& result) {
  const auto cast = [&](btCollisionWorld::RayResultCallback& callback) {
    btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                                    callback);
  };
  Key key;
  KeyWriter writer(key);
  writer.word(kRay);
  writer.transform(from);
  writer.transform(to);
  writer.number(result.m_closestHitFraction);
  writer.word(std::uint32_t(result.m_flags));
  if (!writer.target(object)) return cast(result);
  answer<RayRecorder>(key, result, cast, [&](const Answer& a) {
    btCollisionWorld::LocalShapeInfo info = a.shapeInfo;
    btCollisionWorld::LocalRayResult again(&object, a.hasShapeInfo ? &info : nullptr, a.normal, a.fraction);
    result.addSingleResult(again, a.normalInWorldSpace);
  });
}

}  // namespace engine

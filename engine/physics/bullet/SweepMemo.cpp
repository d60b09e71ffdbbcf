/*
 * Answers a sweep from a small table when an identical one was made before, and otherwise runs
 * Bullet's search while recording what it reports. The inputs are packed into a fixed array of
 * words, whose hash picks a slot and whose full comparison decides whether the slot may answer.
 * What is stored is Bullet's report, not the collector's verdict, so a replay goes through the
 * collector's own tests again. A new sweep simply overwrites whatever held its slot.
 */
#include "engine/physics/bullet/SweepMemo.h"

#include <cstring>

namespace engine {
namespace {

class KeyWriter {
 public:
  // Zeroing first gives the unused tail a fixed value, so two short keys compare equal when their
  // written words do.
  explicit KeyWriter(std::array<std::uint32_t, 84>& key) : key_(key) { key_.fill(0); }

  // Counts past the end without storing, so that an overlong key is noticed by fits() instead of
  // being cut short unseen.
  void word(std::uint32_t value) {
    if (at_ < key_.size()) key_[at_] = value;
    ++at_;
  }
  // Copies the bits rather than comparing values, so 0.0 and -0.0 make different keys; that costs
  // a new search, not a wrong answer.
  void number(btScalar value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    word(bits);
  }
  void pointer(const void* p) {
    const auto bits = reinterpret_cast<std::uintptr_t>(p);
    word(std::uint32_t(bits));
    word(std::uint32_t(std::uint64_t(bits) >> 32));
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
  bool fits() const { return at_ <= key_.size(); }

 private:
  std::array<std::uint32_t, 84>& key_;
  std::size_t at_ = 0;
};

// The Bullet result a collector is handed, kept as it was passed on.
struct Recorder : btCollisionWorld::ConvexResultCallback {
  explicit Recorder(btCollisionWorld::ConvexResultCallback& inner) : inner(inner) {
    // Bullet reads these fields from the callback it is given, so the recorder must start with the
    // inner collector's limits and filters.
    m_closestHitFraction = inner.m_closestHitFraction;
    m_collisionFilterGroup = inner.m_collisionFilterGroup;
    m_collisionFilterMask = inner.m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return inner.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    ++calls;
    kept = result;
    // The copied result still points at shape info owned by the caller, so the info itself is
    // copied to outlast this call.
    if (result.m_localShapeInfo) shapeInfo = *result.m_localShapeInfo;
    worldSpace = normalInWorldSpace;
    const btScalar answer = inner.addSingleResult(result, normalInWorldSpace);
    // The inner collector may accept or refuse the hit; taking over its fraction keeps Bullet's
    // cut-off the same as without the recorder.
    m_closestHitFraction = inner.m_closestHitFraction;
    return answer;
  }

  btCollisionWorld::ConvexResultCallback& inner;
  int calls = 0;
  btCollisionWorld::LocalConvexResult kept{nullptr, nullptr, btVector3(0, 0, 0), btVector3(0, 0, 0), 0};
  btCollisionWorld::LocalShapeInfo shapeInfo{};
  bool worldSpace = false;
};

bool sweptShape(const btConvexShape& shape) {
  const int type = shape.getShapeType();
  return type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

}  // namespace

bool SweepMemo::keyOf(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const btCollisionObject& object, btScalar closest, Key& key) {
  if (!sweptShape(shape)) return false;
  const btCollisionShape* target = object.getCollisionShape();
  KeyWriter writer(key);
  writer.shape(static_cast<const btConvexInternalShape&>(shape));
  // The up axis is written for capsules only. A sphere's key can't be mistaken for a capsule's,
  // because the shape type is the first word.
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
    writer.word(std::uint32_t(static_cast<const btCapsuleShape&>(shape).getUpAxis()));
  writer.transform(from);
  writer.transform(to);
  writer.number(closest);
  // The addresses tell bodies and shapes apart, while the poses and dimensions written beside them
  // catch a change made in place.
  writer.pointer(&object);
  writer.pointer(target);
  writer.transform(object.getWorldTransform());
  const btCollisionShape* box = target;
  if (target->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(target);
    // With several children Bullet could report more than once, and the leaf box read below needs
    // a tree.
    if (compound->getNumChildShapes() != 1 || !compound->getDynamicAabbTree()) return false;
    box = compound->getChildShape(0);
    writer.pointer(box);
    writer.transform(compound->getChildTransform(0));
    writer.vector(compound->getLocalScaling());
    // The compound finds its child by the box its tree keeps for it.
    const btDbvtVolume& leaf = compound->getDynamicAabbTree()->m_root->volume;
    writer.vector(leaf.Mins());
    writer.vector(leaf.Maxs());
  }
  if (box->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  writer.shape(*static_cast<const btBoxShape*>(box));
  // The longest key is a capsule against a compound: 9 words for the capsule, 25 for the poses and
  // fraction, 16 for the body, 23 for the compound and 8 for the box, 81 of 84. A new input must
  // fit in what is left, or the array must grow.
  return writer.fits();
}

std::size_t SweepMemo::slotOf(const Key& key) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint32_t word : key) hash = (hash ^ word) * 1099511628211ull;
  // Multiplication carries bits only upwards, so the low bits that the modulo uses would miss
  // differences high in a word; the shift folds upper bits down.
  return std::size_t(hash ^ (hash >> 29)) % kSlots;
}

void SweepMemo::query(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result) {
  Key key;
  if (!keyOf(shape, from, to, object, result.m_closestHitFraction, key)) {
    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), result, 0);
    return;
  }
  Entry& entry = entries_[slotOf(key)];
  // Different keys can share a slot, so the whole key is compared, not just the hash.
  if (entry.used && entry.key == key) {
    // A sweep that met nothing is remembered too, and the collector isn't called.
    if (!entry.reported) return;
    // The result is rebuilt around the entry's own copy of the shape info and the object passed in
    // now.
    btCollisionWorld::LocalConvexResult again(&object, entry.hasShapeInfo ? &entry.shapeInfo : nullptr,
                                              entry.normal, entry.point, entry.fraction);
    result.addSingleResult(again, entry.normalInWorldSpace);
    return;
  }
  Recorder recorder(result);
  btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                      object.getWorldTransform(), recorder, 0);
  // One box gives Bullet one chance to report; anything else is not kept.
  entry.used = recorder.calls <= 1;
  entry.key = key;
  entry.reported = recorder.calls == 1;
  entry.normalInWorldSpace = recorder.worldSpace;
  entry.hasShapeInfo = recorder.kept.m_localShapeInfo != nullptr;
  entry.shapeInfo = recorder.shapeInfo;
  entry.normal = recorder.kept.m_hitNormalLocal;
  entry.point = recorder.kept.m_hitPointLocal;
  entry.fraction = recorder.kept.m_hitFraction;
}

}  // namespace engine

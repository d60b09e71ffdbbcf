#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class TypeRegistry;
}  // namespace engine

namespace game {

class GPController;

// Trigger reactions of the player, the teacher and the catch zones; what it
// does depends on the tag of the object that carries it. On the teacher it
// also runs her scenes at the destinations of her route, moves her on, and
// checks the level's result at the end of the route.
class TriggerHandler : public engine::Component {
 public:
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  // On the teacher, when she gives up a pursuit: a stop of her route that
  // she ran into while pursuing, and still stands in, counts as reached,
  // since she will not enter it again from where she stands.
  void pursuitGivenUp();

  static void registerType(engine::TypeRegistry& r);

 private:
  struct Arrival;
  static const Arrival& arrivalAt(int level, int destination);

  void noticeTask(engine::Object& other);
  void reachStop(engine::Object& other);
  void trackStop(engine::Object& other, bool inside);
  void arrive(engine::Object& destination);
  void reachFinal(engine::Object& destination);
  void failOn(engine::Object& trigger);
  void openDoor(engine::Object& door);

  void CheckResult();
  void showSuccess(int level);
  void showFailure(int level);
  void NextDestination();
  void PlayMoanSound();
  void CallLevelComplete();
  void CallLevelFail();

  engine::Sequence GoodMorning();
  engine::Sequence OpenTab();
  engine::Sequence SeeDress();
  engine::Sequence ChangeClothes();
  engine::Sequence TakeBath();

  GPController& gp() const;
  bool carriedBy(std::string_view tag) const { return object().compareTag(tag); }
  engine::NavMeshAgent& agent() const;
  engine::Animator& animator() const;
  engine::Object& levelRoot() const;
  void setView(std::string_view child, bool on) const;
  void placeAt(const engine::Object& marker);
  void placeAtMarker(std::string_view name);

  engine::Ref<engine::NavMeshAgent> nm;
  engine::Ref<engine::Animator> anim;
  // The stops of her route she stands in that she passed while pursuing.
  std::vector<engine::Ref<engine::Object>> passedStops;
};

}  // namespace game

#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

static void collect(Object& o, Canvas* canvas, std::vector<UiElement>& out) {
  if (!o.activeInHierarchy()) return;
  auto* rt = o.getComponent<RectTransform>();
  auto* g = o.getComponent<Graphic>();
  if (rt && (g || o.getComponent<Button>())) {
    Rect r = rt->screenRect();
    out.push_back({&o, canvas, r.min, r.max});
  }
  for (auto& ch : o.children()) collect(*ch, canvas, out);
}

std::vector<UiElement> Ui::elements() const {
  std::vector<Canvas*> canvases;
  scene_.forEachObject([&](Object& o) {
    auto* c = o.getComponent<Canvas>();
    bool nested = o.parent() && o.parent()->getComponentInParent<Canvas>();
    if (c && !nested && c->isActiveAndEnabled() && c->isScreenSpace()) canvases.push_back(c);
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* c : canvases)
    for (auto& ch : c->object().children()) collect(*ch, c, out);
  return out;
}

Object* Ui::hit(Vec2 p) const {
  auto all = elements();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto* g = it->object->getComponent<Graphic>();
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    if (p.x >= it->min.x && p.x <= it->max.x && p.y >= it->min.y && p.y <= it->max.y) return it->object;
  }
  return nullptr;
}

Button* Ui::buttonAt(Vec2 p) const {
  Object* o = hit(p);
  return o ? o->getComponentInParent<Button>() : nullptr;
}

bool Ui::reachable(const Button& b) const {
  if (coveredByAd_ || !b.isActiveAndEnabled() || !b.interactable()) return false;
  auto* rt = b.object().getComponent<RectTransform>();
  return rt && buttonAt(rt->screenRect().center()) == &b;
}

ClickResult Ui::click(std::string_view name) {
  if (coveredByAd_) return {false, "covered by an ad"};
  Object* o = scene_.find(name);
  if (!o) {
    bool exists = false;
    scene_.forEachObject([&](Object& x) { exists = exists || x.name() == name; });
    return {false, exists ? "inactive" : "no object named '" + std::string(name) + "'"};
  }
  auto* b = o->getComponent<Button>();
  if (!b) return {false, "not a button"};
  if (!b->enabled()) return {false, "button disabled"};
  if (!b->interactable()) return {false, "not interactable"};
  b->click();
  return {true, ""};
}

void Ui::queueClick(std::string name, std::function<void(const ClickResult&)> done) {
  pending_.push_back({std::move(name), std::move(done), 0, {}, false});
}

void Ui::queuePointer(int pointerId, Vec2 screen, bool down) {
  pending_.push_back({{}, {}, pointerId, screen, down});
}

void Ui::process() {
  auto batch = std::move(pending_);
  pending_.clear();
  for (auto& p : batch) {
    if (p.done) p.done(click(p.click));
    else pointer(p.pointer, p.at, p.down);
  }
}

void Ui::pointer(int id, Vec2 at, bool down) {
  if (down) {
    if (coveredByAd_) return;
    Button* b = buttonAt(at);
    if (b && b->isActiveAndEnabled() && b->interactable()) {
      b->setPressed(true);
      presses_.push_back({id, Ref<Component>(b)});
    }
    return;
  }
  // A click is a press and a release over the same button.
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->pointer != id) continue;
    auto* b = static_cast<Button*>(it->button.get());
    presses_.erase(it);
    if (!b) return;
    b->setPressed(false);
    if (!coveredByAd_ && buttonAt(at) == b && b->interactable() && b->isActiveAndEnabled()) b->click();
    return;
  }
}

}  // namespace engine

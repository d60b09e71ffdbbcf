/*
 * Keeps the run's list of live lights up to date as lights are enabled and disabled, and registers
 * the light's fields with a check of their values.
 */
#include "engine/core/Light.h"

#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Light::onEnable() { liveList<Light>(scene()).live(*this, true); }

void Light::onDisable() { liveList<Light>(scene()).live(*this, false); }

void Light::registerType(TypeRegistry& r) {
  r.add<Light>("Light")
      .field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .check([](Light& l) -> std::string {
        // The match is exact, including case.
        if (l.lightType != "Directional" && l.lightType != "Point" && l.lightType != "Ambient")
          return "lightType must be Directional, Point or Ambient, not '" + l.lightType + "'";
        if (l.intensity < 0.0f) return "intensity must not be negative";
        // Applies to every kind of light. Zero is refused here, though allowed for intensity.
        if (l.range <= 0.0f) return "range must be positive";
        return "";
      });
}

}  // namespace engine

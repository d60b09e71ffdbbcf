#pragma once

namespace engine {

class TypeRegistry;

// Registers the navigation components (NavMeshAgent, NavWalkable).
void registerNavTypes(TypeRegistry& r);

}  // namespace engine
